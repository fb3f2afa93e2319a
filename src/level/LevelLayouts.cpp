#include "level/LevelLayouts.h"
#include "platform/core/AssetPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string_view>

#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

std::string& LastErrorText() {
    static std::string text;
    return text;
}

// Index of the MapController in the layout root's component list, or -1.
int MapControllerIndex(const qb::Json& layout) {
    if (!layout.is_object() || !layout.contains("components") || !layout["components"].is_array()) {
        return -1;
    }
    const qb::Json& list = layout["components"];
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const qb::Json& c = list[i];
        if (c.is_object() && c.contains("type") && c["type"] == "MapController") {
            if (found >= 0) return -2;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// A level is a screen or two across; these bounds leave room for anything a designer
// may place off screen and stop levels that would take minutes to build or step.
constexpr float kWorldExtent = 100.0f;
constexpr int kMaxLayoutObjects = 500;
constexpr size_t kMaxLayoutOutlinePoints = 5000;
// Ordinary bees are spread over one to seven hives; more gives a level without bees.
constexpr int kMaxHives = 7;

struct LayoutTally {
    int objects = 0;
    size_t outlinePoints = 0;
};

// Finite numbers only; anything else is left for the field readers to report.
bool ReadNumber(const qb::Json& obj, const char* key, float& out) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    out = it->get<float>();
    return std::isfinite(out);
}

// Walks the layout's file before it is built: every object placed within the world, a
// bounded number of objects and outline points. Positions follow the parents' position,
// rotation and scale as the transforms will.
void CheckExtent(const qb::Json& node, const qb::JsonContext& ctx, qb::Vec2 origin, float angle,
                 qb::Vec2 scale, int depth, LayoutTally& tally) {
    if (!node.is_object() || depth > qb::ObjectLoader::kMaxDepth) return;
    if (++tally.objects > kMaxLayoutObjects) {
        ctx.Fail("expected at most " + std::to_string(kMaxLayoutObjects) + " objects in a layout");
    }
    qb::Vec2 local{};
    if (const auto it = node.find("position"); it != node.end() && it->is_array() &&
                                               it->size() >= 2 && (*it)[0].is_number() &&
                                               (*it)[1].is_number()) {
        local = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const qb::Vec2 scaled{local.x * scale.x, local.y * scale.y};
    const qb::Vec2 at{origin.x + c * scaled.x - s * scaled.y,
                      origin.y + s * scaled.x + c * scaled.y};
    if (!(std::fabs(at.x) <= kWorldExtent) || !(std::fabs(at.y) <= kWorldExtent)) {
        char where[96];
        std::snprintf(where, sizeof where, "(%g, %g)", at.x, at.y);
        ctx.At("position")
            .Fail("expected a place within " + std::to_string(int(kWorldExtent)) +
                  " m of the level's centre, the object lands at " + where);
    }
    float rotation = 0.0f;
    ReadNumber(node, "rotation", rotation);
    qb::Vec2 childScale = scale;
    if (const auto it = node.find("scale"); it != node.end()) {
        if (it->is_number()) {
            childScale = childScale * it->get<float>();
        } else if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() &&
                   (*it)[1].is_number()) {
            childScale = {childScale.x * (*it)[0].get<float>(),
                          childScale.y * (*it)[1].get<float>()};
        }
    }
    if (const auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const qb::Json& component : *it) {
            if (!component.is_object()) continue;
            for (const char* key : {"points", "paths"}) {
                const auto list = component.find(key);
                if (list == component.end() || !list->is_array()) continue;
                tally.outlinePoints += list->size();
                for (const qb::Json& path : *list)
                    if (path.is_array() && std::string_view(key) == "paths")
                        tally.outlinePoints += path.size();
            }
        }
        if (tally.outlinePoints > kMaxLayoutOutlinePoints) {
            ctx.At("components")
                .Fail("expected at most " + std::to_string(kMaxLayoutOutlinePoints) +
                      " outline points in a layout");
        }
    }
    if (const auto it = node.find("children"); it != node.end() && it->is_array()) {
        const qb::JsonContext children = ctx.At("children");
        for (size_t i = 0; i < it->size(); ++i) {
            CheckExtent((*it)[i], children.At(i), at, angle + rotation * 3.14159265f / 180.0f,
                        childScale, depth + 1, tally);
        }
    }
}

// What the game takes from a hive: its picture, whose mirroring the bees follow, and its
// polygon collider, switched off when the attack starts.
std::string NotAHive(const qb::GameObject& go) {
    if (!go.GetComponent<qb::SpriteRenderer>()) return "'" + go.name + "' has no sprite";
    if (!go.GetComponent<qb::PolygonCollider2D>())
        return "'" + go.name + "' has no polygon collider";
    return {};
}

// Rules the field readers cannot see: the layout needs one to seven hives and a dog,
// star lengths that grade (3 stars < 2 stars < limit), and a hive with a child for each
// special bee.
void CheckLayout(const MapController& map, const qb::JsonContext& component) {
    size_t firstHive = map.beeBoxes.size();
    int hives = 0;
    for (size_t i = 0; i < map.beeBoxes.size(); ++i) {
        if (!map.beeBoxes[i]) continue;
        if (firstHive == map.beeBoxes.size()) firstHive = i;
        ++hives;
        if (const std::string why = NotAHive(*map.beeBoxes[i]); !why.empty()) {
            component.At("beeBoxes")
                .At(i)
                .Fail("expected a hive (an object with a sprite and a polygon collider), " + why);
        }
    }
    if (firstHive == map.beeBoxes.size()) {
        component.At("beeBoxes").Fail("expected at least one hive");
    }
    if (hives > kMaxHives) {
        component.At("beeBoxes")
            .Fail("expected at most " + std::to_string(kMaxHives) +
                  " hives (bees are spread over one to seven), got " + std::to_string(hives));
    }
    bool anyDog = false;
    for (const auto& spot : map.dogs)
        anyDog = anyDog || static_cast<bool>(spot);
    if (!anyDog) component.At("dogs").Fail("expected at least one dog spot");
    if (!(map._length3Star > 0.0f)) {
        component.At("_length3Star").Fail("expected a length above 0");
    }
    if (!(map._length2Star > map._length3Star)) {
        component.At("_length2Star").Fail("expected a length above _length3Star");
    }
    if (!map.hardMode && !(map._maxLength > map._length2Star)) {
        component.At("_maxLength").Fail("expected a length above _length2Star (or hardMode)");
    }
    // The k-th special bee set (in the order Shot, Red, King) waits on the k-th hive's
    // first child; those beyond the last hive stay out (a level of one hive keeps the
    // first one set).
    const int specials = int{map.shootBee} + int{map.largeBee} + int{map.kingBee};
    const char* const nth[] = {"first", "second", "third"};
    int k = 0;
    for (size_t i = 0; i < map.beeBoxes.size() && k < specials; ++i) {
        if (!map.beeBoxes[i]) continue;
        if (map.beeBoxes[i]->transform().childCount() == 0) {
            component.At("beeBoxes")
                .At(i)
                .Fail(std::string("expected the ") + nth[k] +
                      " hive to have a child object to hold the special bee");
        }
        ++k;
    }
}

// Files of the game's own assets are named from the source folder (assets/levels/...),
// as the other designer files are; others keep their full path.
std::string DisplayName(const std::filesystem::path& path) {
    return qb::AssetDisplayName(path);
}

}  // namespace

std::vector<std::filesystem::path> LevelLayouts::Files(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    // The numbers of the files named level<N>.json (N from 1, no leading zero), read off
    // the folder's one listing.
    std::set<int> numbers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        constexpr std::string_view kPrefix = "level", kSuffix = ".json";
        if (file.size() <= kPrefix.size() + kSuffix.size() || !file.starts_with(kPrefix) ||
            !file.ends_with(kSuffix))
            continue;
        const std::string_view digits = std::string_view(file).substr(
            kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
        if (digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (entry.is_regular_file()) numbers.insert(std::stoi(std::string(digits)));
    }
    const int highest = numbers.empty() ? 0 : *numbers.rbegin();
    for (int n = 1; n <= highest; ++n) {
        const fs::path path = folder / ("level" + std::to_string(n) + ".json");
        if (!numbers.count(n)) {
            throw qb::JsonError::ForFile(
                DisplayName(folder / ("level" + std::to_string(highest) + ".json")),
                "expected level files numbered from 1 without gaps, level" + std::to_string(n) +
                    ".json is missing");
        }
        files.push_back(path);
    }
    return files;
}

qb::GameObject* LevelLayouts::Build(const qb::Json& doc, const std::string& file,
                                    const qb::TemplateLibrary* templates, qb::Transform* parent) {
    const qb::JsonContext root(file);
    qb::AsObject(doc, root);
    qb::CheckFields(doc, root, {"description", "layout", "comment"});
    if (qb::HasField(doc, "description", root)) qb::ReadString(doc, "description", root);
    const qb::Json& layout = qb::ReadObject(doc, "layout", root);
    const qb::JsonContext ctx = root.At("layout");
    const int index = MapControllerIndex(layout);
    if (index == -1) ctx.At("components").Fail("expected a MapController component on the layout");
    if (index == -2) ctx.At("components").Fail("expected one MapController component, found more");

    LayoutTally tally;
    CheckExtent(layout, ctx, {0, 0}, 0.0f, {1, 1}, 0, tally);

    qb::Runtime& rt = *qb::Runtime::Current();
    rt.BeginBuild();
    qb::GameObject* go = nullptr;
    try {
        go =
            qb::ObjectLoader(qb::ComponentRegistry::Global(), templates).Build(layout, ctx, parent);
        const MapController* map = go->GetComponent<MapController>();
        CheckLayout(*map, ctx.At("components").At(static_cast<size_t>(index)));
    } catch (...) {
        if (go) rt.DestroyImmediate(go);
        rt.EndBuild();
        throw;
    }
    rt.EndBuild();
    return go;
}

namespace {

// One level file's text, read when its level is first built: a start reads no level.
// `parseError` is the file's own fault when it did not parse, reported each time the
// level is played.
struct LevelSource {
    std::filesystem::path path;  // empty: `doc` was given
    std::string file;
    std::shared_ptr<const qb::Json> doc;
    std::string parseError;

    const qb::Json* Read() {
        if (!doc && parseError.empty()) {
            file = DisplayName(path);  // named as the file is read: a start names none
            try {
                doc = std::make_shared<const qb::Json>(qb::LoadJsonFile(path));
            } catch (const qb::JsonError& e) {
                parseError = file + ": " + e.Message();
            }
        }
        return doc.get();
    }
};

qb::Template LevelTemplate(std::shared_ptr<LevelSource> source, const std::string& name,
                           const qb::TemplateLibrary* templates) {
    return qb::Template(
        name, [source, templates](const std::string& templateName) -> qb::GameObject* {
            const qb::Json* doc = source->Read();
            if (!doc) {
                LastErrorText() = source->parseError;
                qb::LogError(source->parseError);
                return nullptr;
            }
            try {
                qb::GameObject* go = LevelLayouts::Build(*doc, source->file, templates, nullptr);
                if (!(*doc)["layout"].contains("name")) go->name = templateName;
                return go;
            } catch (const qb::JsonError& e) {
                LastErrorText() = e.what();
                qb::LogError(e.what());
                return nullptr;
            }
        });
}

}  // namespace

qb::Template LevelLayouts::FromDocument(const qb::Json& doc, const std::string& file,
                                        const std::string& name,
                                        const qb::TemplateLibrary* templates) {
    auto source = std::make_shared<LevelSource>();
    source->file = file;
    source->doc = std::make_shared<const qb::Json>(doc);
    return LevelTemplate(std::move(source), name, templates);
}

std::vector<qb::Template> LevelLayouts::Load(const std::filesystem::path& folder,
                                             const qb::TemplateLibrary* templates) {
    std::vector<qb::Template> out;
    for (const auto& path : Files(folder)) {
        auto source = std::make_shared<LevelSource>();
        source->path = path;
        const std::string name = "Level" + path.stem().string().substr(5);
        out.push_back(LevelTemplate(std::move(source), name, templates));
    }
    return out;
}

std::string LevelLayouts::CheckFile(const std::filesystem::path& path,
                                    const qb::TemplateLibrary* templates) {
    qb::Json doc;
    try {
        doc = qb::LoadJsonFile(path);
    } catch (const qb::JsonError& e) {
        return qb::JsonError::ForFile(DisplayName(path), e.Message()).what();
    }
    return Check(doc, DisplayName(path), templates);
}

std::string LevelLayouts::Check(const qb::Json& doc, const std::string& file,
                                const qb::TemplateLibrary* templates) {
    qb::Runtime& rt = *qb::Runtime::Current();
    // Inside an outer build scope nothing wakes: the copy is checked and destroyed
    // before any creation hook could run.
    rt.BeginBuild();
    std::string error;
    try {
        rt.DestroyImmediate(Build(doc, file, templates, nullptr));
    } catch (const qb::JsonError& e) {
        error = e.what();
    }
    rt.EndBuild();
    return error;
}

std::vector<std::string> LevelLayouts::Validate(const std::filesystem::path& folder,
                                                const qb::TemplateLibrary* templates) {
    std::vector<std::string> errors;
    std::vector<std::filesystem::path> files;
    try {
        files = Files(folder);
    } catch (const qb::JsonError& e) {
        errors.push_back(e.what());
        return errors;
    }
    for (const auto& path : files)
        if (std::string error = CheckFile(path, templates); !error.empty())
            errors.push_back(std::move(error));
    return errors;
}

const std::string& LevelLayouts::LastError() {
    return LastErrorText();
}
