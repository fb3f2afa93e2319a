/*
 * Writes skin records as compact JSON and reads them back. Reading checks each field and builds
 * new records, which are handed out only when the whole text was good.
 */
#include "progress/SkinData.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"

std::string SkinData::ToStoredJson(const std::vector<std::shared_ptr<SkinData>>& records) {
    // The ordered type keeps the keys as written below; the plain one would sort them by name.
    auto out = nlohmann::ordered_json::array();
    for (const auto& r : records) {
        // Null entries are left out, so stored positions can differ from those in the list.
        if (!r) continue;
        out.push_back({{"price", r->price},
                       {"status", static_cast<int32_t>(r->status)},
                       {"id", r->id},
                       {"name", r->name}});
    }
    return out.dump();
}

std::optional<std::vector<std::shared_ptr<SkinData>>> SkinData::FromStoredJson(
    const std::string& text, std::string& error) {
    try {
        const qb::Json doc = qb::ParseJson(text, "SkinData");
        const qb::JsonContext root("SkinData");
        std::vector<std::shared_ptr<SkinData>> records;
        const qb::Json& list = qb::AsArray(doc, root);
        for (size_t i = 0; i < list.size(); ++i) {
            const qb::JsonContext at = root.At(i);
            const qb::Json& obj = qb::AsObject(list[i], at);
            auto r = std::make_shared<SkinData>();
            r->price = qb::ReadInt(obj, "price", at);
            // The bounds stop a stray number such as 7 from being cast to a state that does not
            // exist.
            r->status = static_cast<ESkinStatus>(qb::ReadInt(obj, "status", at, 0, 3));
            r->id = qb::ReadString(obj, "id", at);
            r->name = qb::ReadString(obj, "name", at);
            records.push_back(std::move(r));
        }
        return records;
    } catch (const qb::JsonError& e) {
        // One bad field ends the loop by exception, so the records read before it are dropped too.
        error = e.what();
        return std::nullopt;
    }
}
