/*
 * Turns JSON into live object trees and keeps the named templates those trees may instance. Build
 * and BuildAll open a build scope and a LoadScope, pass each object to the recursive BuildTree,
 * and resolve the scope once all its roots exist. BuildTree creates a plain object or spawns a
 * template, whose builder runs a loader of its own, then applies the JSON on top. Failures travel
 * as exceptions, and the catch blocks on the way destroy partly built objects. LoadFolder
 * registers a folder's templates before test-building them. Building needs a current Runtime.
 */
#include "platform/core/ObjectLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

namespace qb {

namespace {

// One lookup shared by every loader. As a function-local static it is constructed on first use, so
// SetLayerLookup may be called even during static initialisation.
std::function<int(const std::string&)>& LayerLookup() {
    static std::function<int(const std::string&)> lookup;
    return lookup;
}

// Takes a layer as a name or as a number from 0 to 31. A negative result from the lookup means an
// unknown name; with no lookup set the result is -1 too, so every name is refused.
int ReadLayer(const Json& v, const JsonContext& ctx) {
    if (v.is_string()) {
        const int layer = LayerLookup() ? LayerLookup()(v.get<std::string>()) : -1;
        if (layer < 0) ctx.Fail("expected a layer name, got '" + v.get<std::string>() + "'");
        return layer;
    }
    return AsInt(v, ctx, 0, 31);
}

// Builds inside a build scope, so creation hooks wait until the whole load succeeded.
class BuildScope {
  public:
    explicit BuildScope(Runtime& rt) : rt_(rt) { rt_.BeginBuild(); }
    // Closing the scope in the destructor keeps BeginBuild and EndBuild paired when a load throws.
    ~BuildScope() { rt_.EndBuild(); }

  private:
    Runtime& rt_;
};

// Depth and object count of the load under way on this thread. Templates spawn through
// loaders of their own, so the count spans every loader of one outermost build.
thread_local int loadDepth = 0;
thread_local int objectsLoaded = 0;

class DepthGuard {
  public:
    explicit DepthGuard(const JsonContext& ctx) {
        if (loadDepth == 0) objectsLoaded = 0;
        // Also ends templates that contain themselves. An instance takes two levels, one for the
        // entry naming the template and one for the template's own root, so a template directly
        // holding itself is stopped after about 32 rounds.
        if (loadDepth >= ObjectLoader::kMaxDepth) {
            ctx.Fail("expected objects nested at most " + std::to_string(ObjectLoader::kMaxDepth) +
                     " deep (children and templates)");
        }
        // Counts BuildTree calls, so a template instance adds two here as well: its entry and the
        // template's root.
        if (++objectsLoaded > ObjectLoader::kMaxObjects) {
            ctx.Fail("expected at most " + std::to_string(ObjectLoader::kMaxObjects) +
                     " objects in one load");
        }
        // Raised only after both checks have passed: a constructor that throws gets no destructor
        // call, so raising it earlier would leave the depth one too high for later loads on this
        // thread.
        ++loadDepth;
    }
    ~DepthGuard() { --loadDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Ten turns either way; larger angles are typing slips and lose precision.
constexpr float kMaxRotation = 3600.0f;
// A scale of 0 collapses shapes Box2D cannot take; beyond these a level is unplayable.
constexpr float kMinScale = 0.001f;
constexpr float kMaxScale = 1000.0f;

float ReadScaleFactor(const Json& v, const JsonContext& ctx) {
    const float k = AsFloat(v, ctx, -kMaxScale, kMaxScale);
    // The range above lets negative factors through, which mirror the object, so the gap around
    // zero is tested on the absolute value: -2 passes, while 0.0005 and -0.0005 are both refused.
    if (std::fabs(k) < kMinScale) {
        ctx.Fail("expected a scale from 0.001 to 1000 either way (not 0), got " + v.dump());
    }
    return k;
}

}  // namespace

void ObjectLoader::SetLayerLookup(std::function<int(const std::string&)> lookup) {
    LayerLookup() = std::move(lookup);
}

GameObject* ObjectLoader::Build(const Json& object, const JsonContext& ctx, Transform* parent) {
    Runtime& rt = *Runtime::Current();
    // Declared before the LoadScope so that it is destroyed last. The catch block below runs
    // earlier still, so a failed tree is gone before EndBuild can release any creation hooks.
    BuildScope build(rt);
    LoadScope scope(templates_, ctx.File(), &registry_);
    GameObject* root = nullptr;
    try {
        root = BuildTree(object, ctx, parent, scope);
        scope.AddRoot(root);
        scope.Resolve();
    } catch (...) {
        // Root is set only when Resolve or AddRoot failed. If BuildTree threw, it is still null
        // and BuildTree has done its own clean-up.
        if (root) rt.DestroyImmediate(root);
        throw;
    }
    return root;
}

std::vector<GameObject*> ObjectLoader::BuildAll(const Json& objects, const JsonContext& ctx,
                                                Transform* parent) {
    Runtime& rt = *Runtime::Current();
    BuildScope build(rt);
    // One scope spans the whole array and is resolved after the loop, when the roots of all
    // entries have been added, instead of once for each entry.
    LoadScope scope(templates_, ctx.File(), &registry_);
    std::vector<Ref<GameObject>> built;
    try {
        const Json& arr = AsArray(objects, ctx);
        for (size_t i = 0; i < arr.size(); ++i) {
            GameObject* go = BuildTree(arr[i], ctx.At(i), parent, scope);
            built.emplace_back(go);
            scope.AddRoot(go);
        }
        scope.Resolve();
    } catch (...) {
        // If the third entry fails, the first two are complete and are removed here; the third was
        // BuildTree's to clean up. Weak references are used so that an object already gone reads
        // as null and not as a dangling pointer.
        for (auto& ref : built)
            rt.DestroyImmediate(ref.get());
        throw;
    }
    std::vector<GameObject*> out;
    // The result follows the order of the JSON array.
    for (auto& ref : built)
        out.push_back(ref.get());
    return out;
}

// Builds one object and, by recursion, its children, all within the caller's scope; only templates
// open a scope of their own. Names and keys are checked before anything is created. After that,
// each level destroys its own object on failure and rethrows, so the failure unwinds up to the
// root.
GameObject* ObjectLoader::BuildTree(const Json& object, const JsonContext& ctx, Transform* parent,
                                    LoadScope& scope) {
    DepthGuard depth(ctx);
    AsObject(object, ctx);
    Runtime& rt = *Runtime::Current();
    const Template* instanceOf = nullptr;
    if (HasField(object, "template", ctx)) {
        const std::string name = ReadString(object, "template", ctx);
        instanceOf = templates_ ? templates_->Find(name) : nullptr;
        if (!instanceOf)
            ctx.At("template").Fail("expected the name of a template, got '" + name + "'");
    }
    // Any key that is not a built-in one must be a field the template declares, and a plain object
    // has none. Doing this before the spawn means a misspelt key costs no clean-up, and
    // SetTemplateFields can rely on each key being present.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (IsObjectKey(it.key())) continue;
        if (!instanceOf) ctx.At(it.key()).Fail("unknown field '" + it.key() + "'");
        if (!instanceOf->fields().count(it.key())) {
            std::string names;
            for (const auto& [field, targets] : instanceOf->fields())
                names += (names.empty() ? "" : ", ") + field;
            ctx.At(it.key()).Fail("unknown field '" + it.key() + "' for template " +
                                  instanceOf->name() + " (" +
                                  (names.empty() ? "it has none" : "its fields: " + names) + ")");
        }
    }
    GameObject* go = nullptr;
    if (instanceOf) {
        // Runs the template's builder, which for templates loaded from a folder logs the detailed
        // JsonError and returns null. The failure raised below then points at the place where the
        // template was used.
        go = instanceOf->Spawn(parent);
        if (!go)
            ctx.At("template")
                .Fail("expected a template that builds, '" + instanceOf->name() + "' failed");
        // Without a name of its own, an instance keeps the one the template gave it.
        if (HasField(object, "name", ctx)) go->name = ReadString(object, "name", ctx);
    } else {
        go = rt.CreateObject(ReadStringOr(object, "name", ctx, "GameObject"), parent);
    }
    Ref<GameObject> ref(go);
    try {
        // From here on, only the keys present in the JSON are applied, so an instance keeps the
        // template's tag, layer and transform wherever it does not override them.
        if (HasField(object, "tag", ctx)) go->tag = ReadString(object, "tag", ctx);
        if (HasField(object, "layer", ctx)) go->layer = ReadLayer(object["layer"], ctx.At("layer"));
        Transform& t = go->transform();
        if (HasField(object, "position", ctx)) {
            Vec3 p;
            FieldCodec<Vec3>::Read(object["position"], ctx.At("position"), scope, p);
            t.SetLocalPosition(p);
        }
        if (HasField(object, "rotation", ctx))
            t.SetLocalRotation(ReadFloat(object, "rotation", ctx, -kMaxRotation, kMaxRotation));
        if (HasField(object, "scale", ctx)) {
            const Json& s = object["scale"];
            const JsonContext sctx = ctx.At("scale");
            // A single number scales x and y alike and leaves z at 1: 2 gives (2, 2, 1). An array
            // may leave out z, which is then 1 as well: [2, 3] gives (2, 3, 1).
            if (s.is_number()) {
                const float k = ReadScaleFactor(s, sctx);
                t.SetLocalScale({k, k, 1});
            } else {
                const Json& arr = AsArray(s, sctx);
                if (arr.size() != 2 && arr.size() != 3) sctx.Fail("expected [x, y] or [x, y, z]");
                const float kx = ReadScaleFactor(arr[0], sctx.At(size_t{0}));
                const float ky = ReadScaleFactor(arr[1], sctx.At(size_t{1}));
                const float kz = arr.size() == 3 ? ReadScaleFactor(arr[2], sctx.At(size_t{2})) : 1;
                t.SetLocalScale({kx, ky, kz});
            }
        }
        // Set before the components are added, so those of an inactive object are created on one
        // that is already inactive.
        if (HasField(object, "active", ctx)) go->SetActive(ReadBool(object, "active", ctx));
        if (HasField(object, "components", ctx)) {
            AddComponents(*go, object["components"], ctx.At("components"), scope);
        }
        if (HasField(object, "children", ctx)) {
            // Children of an instance go below the object the template names as its content, for
            // example a board inside a frame; an empty content path means the template's root.
            GameObject* holder = go;
            if (instanceOf) {
                holder = FindBelow(*go, instanceOf->contentPath());
                if (!holder) ctx.At("children").Fail("expected the template's content object");
            }
            const JsonContext cctx = ctx.At("children");
            const Json& children = AsArray(object["children"], cctx);
            for (size_t i = 0; i < children.size(); ++i) {
                BuildTree(children[i], cctx.At(i), &holder->transform(), scope);
            }
        }
        // Comes last, so a field value given by the instance overrides what the template's own
        // JSON set on that component.
        if (instanceOf) SetTemplateFields(*go, *instanceOf, object, ctx, scope);
    } catch (...) {
        // A failing child has already destroyed itself by now; this removes the object of this
        // level together with the children that were finished.
        rt.DestroyImmediate(ref.get());
        throw;
    }
    return go;
}

void ObjectLoader::SetTemplateFields(GameObject& go, const Template& t, const Json& object,
                                     const JsonContext& ctx, LoadScope& scope) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (IsObjectKey(it.key())) continue;
        // One field may drive several components: each of its targets receives the same JSON value
        // through its own setter. The at() call cannot miss, because BuildTree has refused
        // undeclared keys.
        for (const TemplateFieldTarget& target : t.fields().at(it.key())) {
            const ComponentType::Setter* setter = nullptr;
            Component* c = FindTarget(go, target, &setter);
            // LoadFolder tests this beforehand only when asked to check, so a template loaded
            // unchecked or added from code can still fail here.
            if (!c) {
                ctx.At(it.key()).Fail("expected template " + t.name() + " to hold " +
                                      DescribeTarget(target));
            }
            (*setter)(*c, it.value(), ctx.At(it.key()), scope);
        }
    }
}

// Needs three things: a registered component type, an object at the target's path, and a component
// of that type on it which knows the field. Test the returned component and not the setter, since
// the setter may be filled in even when the object lacks the component.
Component* ObjectLoader::FindTarget(GameObject& root, const TemplateFieldTarget& target,
                                    const ComponentType::Setter** setter) const {
    const ComponentType* type = registry_.Find(target.component);
    GameObject* go = FindBelow(root, target.object);
    if (!type || !go || !type->find) return nullptr;
    *setter = type->FindField(target.field);
    return *setter ? type->find(*go) : nullptr;
}

// Wording shared by the load-time check and the instance error: Icon, Image and sprite give "a
// Image with the field 'sprite' on 'Icon'".
std::string ObjectLoader::DescribeTarget(const TemplateFieldTarget& target) {
    return "a " + target.component + " with the field '" + target.field + "' on " +
           (target.object.empty() ? std::string("its root") : "'" + target.object + "'");
}

bool ObjectLoader::IsObjectKey(const std::string& key) {
    // The keys BuildTree handles itself; "comment" is accepted and ignored. A new built-in key
    // must be added here too, or it is refused as an unknown field. A template field with one of
    // these names would not be set, because SetTemplateFields skips them.
    static const char* const kKeys[] = {"name",       "template", "tag",      "layer",
                                        "active",     "position", "rotation", "scale",
                                        "components", "children", "comment"};
    for (const char* k : kKeys) {
        if (key == k) return true;
    }
    return false;
}

GameObject* ObjectLoader::FindBelow(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    size_t start = 0;
    // Walks one path segment at a time. For "Panel/Icon" the first slash is at 5, so "Panel" is
    // looked up and start becomes 6; then "Icon" is looked up and start becomes 10, the path's
    // length, which ends the loop. An empty path skips the loop and returns root; a missing
    // segment makes at null and stops the walk.
    while (at && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* child = at->transform().Find(part);
        at = child ? &child->gameObject() : nullptr;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

// Adds the components in array order, checking each entry in full before creating its component.
// Should a later entry fail, the earlier components are already on the object, and BuildTree's
// catch block removes them with it.
void ObjectLoader::AddComponents(GameObject& go, const Json& list, const JsonContext& ctx,
                                 LoadScope& scope) {
    const Json& arr = AsArray(list, ctx);
    for (size_t i = 0; i < arr.size(); ++i) {
        const JsonContext cctx = ctx.At(i);
        const Json& spec = AsObject(arr[i], cctx);
        const std::string typeName = ReadString(spec, "type", cctx);
        const ComponentType* type = registry_.Find(typeName);
        if (!type) cctx.At("type").Fail("expected a known component type, got '" + typeName + "'");
        // Check every field name first, so a typo fails before anything is set.
        auto common = [](const std::string& key) {
            // These keys are dealt with in this function and have no setter in the component type.
            return key == "type" || key == "comment" || key == "enabled";
        };
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            if (common(it.key())) continue;
            if (!type->FindField(it.key())) {
                cctx.At(it.key()).Fail("unknown field '" + it.key() + "' for component " +
                                       typeName);
            }
        }
        for (const auto& [field, what] : type->required) {
            // An explicit null counts as missing, so a required field cannot be satisfied by
            // writing null.
            if (!spec.contains(field) || spec[field].is_null()) {
                cctx.At(field).Fail("expected " + what + " (field '" + field + "' of " + typeName +
                                    ")");
            }
        }
        Component* c = type->create(go);
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            if (common(it.key())) continue;
            (*type->FindField(it.key()))(*c, it.value(), cctx.At(it.key()), scope);
        }
        // Applied after the field setters, so a component is fully configured before it is
        // switched on or off.
        if (HasField(spec, "enabled", cctx)) c->SetEnabled(ReadBool(spec, "enabled", cctx));
    }
}

// The pointer stays valid while other templates are added, since std::map does not move its
// elements. Adding one of the same name replaces the contents behind it.
const Template* TemplateLibrary::Find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> out;
    // The map is ordered by name, so the list comes out sorted.
    for (const auto& [name, t] : templates_)
        out.push_back(name);
    return out;
}

namespace {

// The "fields" and "content" of a template file, taken out of the object it describes.
void ReadTemplateInterface(Json& doc, const JsonContext& ctx, Template& t) {
    // Anything but an object is left alone here and refused when BuildTree first tries to build
    // it.
    if (!doc.is_object()) return;
    if (doc.contains("content")) {
        t.SetContentPath(ReadString(doc, "content", ctx));
        // Both keys are erased once read, because BuildTree would refuse them as unknown fields.
        // The builder shares this document, so it sees the trimmed version.
        doc.erase("content");
    }
    if (!doc.contains("fields")) return;
    const JsonContext fctx = ctx.At("fields");
    Template::Fields fields;
    for (auto it = ReadObject(doc, "fields", ctx).begin(); it != doc["fields"].end(); ++it) {
        const JsonContext vctx = fctx.At(it.key());
        const Json& value = it.value();
        // A lone target object is treated as a list of one, so the loop below handles both forms.
        const bool single = value.is_object();
        if (!single) AsArray(value, vctx);
        std::vector<TemplateFieldTarget>& targets = fields[it.key()];
        for (size_t i = 0; i < (single ? 1 : value.size()); ++i) {
            const Json& spec = single ? value : value[i];
            const JsonContext sctx = single ? vctx : vctx.At(i);
            AsObject(spec, sctx);
            CheckFields(spec, sctx, {"object", "component", "field", "comment"});
            targets.push_back({ReadStringOr(spec, "object", sctx, ""),
                               ReadString(spec, "component", sctx),
                               ReadString(spec, "field", sctx)});
        }
        // Only an empty array gets here without a target; such a field would accept a value and do
        // nothing with it.
        if (targets.empty()) vctx.Fail("expected at least one target");
    }
    doc.erase("fields");
    t.SetFields(std::move(fields));
}

// Every field target of the template names a component the built tree carries.
void CheckTemplateInterface(const Template& t, GameObject& built, const ObjectLoader& loader,
                            const JsonContext& ctx) {
    for (const auto& [name, targets] : t.fields()) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const ComponentType::Setter* setter = nullptr;
            if (!loader.FindTarget(built, targets[i], &setter)) {
                ctx.At("fields").At(name).Fail("expected " +
                                               ObjectLoader::DescribeTarget(targets[i]));
            }
        }
    }
    // Checked at load time, as otherwise a wrong path would show only when some instance is given
    // children.
    if (!ObjectLoader::FindBelow(built, t.contentPath()))
        ctx.At("content").Fail("expected an object of the template, no '" + t.contentPath() + "'");
}

}  // namespace

// Works in three passes: collect the files, register each as a template, then build each once if
// check is set. The builders keep raw pointers to the registry and to the lookup library, so both
// must stay at the same address for as long as a template can spawn. A throw leaves the templates
// registered so far in the library.
void TemplateLibrary::LoadFolder(const std::string& folder, const ComponentRegistry& registry,
                                 const TemplateLibrary* lookup, bool check) {
    namespace fs = std::filesystem;
    // A missing folder is not an error; it simply adds no templates.
    if (!fs::is_directory(folder)) return;
    if (!lookup) lookup = this;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting makes the first reported fault the same on
    // every run, and the check below pairs files[i] with loaded[i] by index.
    std::sort(files.begin(), files.end());
    // Register every name first, so templates may refer to each other.
    std::vector<std::pair<std::string, std::shared_ptr<Json>>> loaded;
    for (const auto& path : files) {
        // Held jointly by the builder and the loaded list, so the document lives as long as the
        // template that builds from it.
        auto doc = std::make_shared<Json>(LoadJsonFile(path));
        // Lexically: the path came from walking the folder (fs::relative resolves both).
        std::string name = path.lexically_relative(folder).replace_extension().generic_string();
        const std::string file = path.string();
        const ComponentRegistry* reg = &registry;
        Template t(name, [doc, file, reg, lookup](const std::string& templateName) -> GameObject* {
            try {
                GameObject* go = ObjectLoader(*reg, lookup).Build(*doc, JsonContext(file));
                // Replaces the default "GameObject", or the name of an inner template when this
                // file is itself just an instance of another one.
                if (go && !doc->contains("name")) go->name = templateName;
                return go;
            } catch (const JsonError& e) {
                // Spawning reports a bad file through the log and a null result; exceptions other
                // than JsonError pass through to the caller.
                Runtime::Current()->log().Error(e.what());
                return nullptr;
            }
        });
        ReadTemplateInterface(*doc, JsonContext(file), t);
        Add(std::move(t));
        loaded.emplace_back(std::move(name), doc);
    }
    if (!check) return;
    // Validate each by building it inside a build scope and destroying it before any
    // creation hook runs.
    Runtime& rt = *Runtime::Current();
    for (size_t i = 0; i < loaded.size(); ++i) {
        // Build opens and closes a scope of its own. This outer one keeps hooks waiting after
        // Build returns, until the object has been checked and destroyed.
        rt.BeginBuild();
        try {
            const JsonContext ctx(files[i].string());
            const ObjectLoader loader(registry, lookup);
            // Calls the loader directly and not the template's builder, so a JsonError in the file
            // reaches the caller instead of being logged and turned into null.
            GameObject* go = ObjectLoader(registry, lookup).Build(*loaded[i].second, ctx);
            Ref<GameObject> built(go);
            try {
                CheckTemplateInterface(*Find(loaded[i].first), *go, loader, ctx);
            } catch (...) {
                rt.DestroyImmediate(built.get());
                throw;
            }
            rt.DestroyImmediate(go);
        } catch (...) {
            // EndBuild is needed on the failing path too, or the runtime would stay in its build
            // state. The object has been destroyed by then.
            rt.EndBuild();
            throw;
        }
        rt.EndBuild();
    }
}

}  // namespace qb
