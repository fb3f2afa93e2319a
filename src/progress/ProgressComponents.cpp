/*
 * Tells the component registry how to fill the progress store from scene JSON. Plain fields are
 * bound straight to members, while `skins` goes through a custom reader that checks and converts
 * each array entry before it is appended. The JSON context travels along with the value, so a
 * failure can name the entry and field it came from.
 */
#include "progress/ProgressComponents.h"

#include <charconv>

#include "platform/core/ComponentRegistry.h"
#include "progress/PrefManager.h"

namespace {

// {"icon": "dog/skin1/portrait.svg", "price": 0, "status": "Used", "id": "1", "name": "Biscuit"}
SkinData ReadSkin(const qb::Json& v, const qb::JsonContext& ctx) {
    const qb::Json& obj = qb::AsObject(v, ctx);
    qb::CheckFields(obj, ctx, {"icon", "price", "status", "id", "name"});
    SkinData skin;
    skin.icon = qb::ReadStringOr(obj, "icon", ctx, "");
    skin.price = qb::ReadInt(obj, "price", ctx, 0);
    // The position in this list becomes the enum value, so the order matters: "None" gives 0 and
    // "Lock" gives 3.
    skin.status = static_cast<ESkinStatus>(qb::ReadEnumIndex(
        qb::Field(obj, "status", ctx), ctx.At("status"), {"None", "Used", "Unlock", "Lock"}));
    skin.id = qb::ReadString(obj, "id", ctx);
    int number = 0;
    const char* end = skin.id.data() + skin.id.size();
    const auto [stop, ec] = std::from_chars(skin.id.data(), end, number);
    // Accepts only the plain decimal form: "07" parses to 7 but prints back as "7", "1a" stops
    // before the end and "" has no digits, so all three fail.
    if (ec != std::errc() || stop != end || std::to_string(number) != skin.id) {
        ctx.At("id").Fail("expected a skin id in decimal text, got '" + skin.id + "'");
    }
    skin.name = qb::ReadString(obj, "name", ctx);
    return skin;
}

}  // namespace

void RegisterProgressComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<PrefManager>("PrefManager")
        .Custom("skins",
                [](PrefManager& p, const qb::Json& v, const qb::JsonContext& ctx, qb::LoadScope&) {
                    const qb::Json& list = qb::AsArray(v, ctx);
                    // Loading replaces the list instead of adding to it.
                    p.skins.clear();
                    for (size_t i = 0; i < list.size(); ++i)
                        p.skins.push_back(ReadSkin(list[i], ctx.At(i)));
                })
        .Field("skinDefaultData", &PrefManager::skinDefaultData)
        .Field("hackFullMap", &PrefManager::hackFullMap)
        .Field("PlayerData", &PrefManager::PlayerData)
        .Field("VersionApp", &PrefManager::VersionApp)
        .Field("emailCSKH", &PrefManager::emailCSKH)
        .Field("linkIOSStore", &PrefManager::linkIOSStore)
        .Field("loadingPop", &PrefManager::loadingPop)
        .Field("shopPop", &PrefManager::shopPop)
        .Field("Maps", &PrefManager::Maps);
}
