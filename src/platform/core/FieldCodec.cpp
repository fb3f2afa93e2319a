/*
 * Turns JSON values into designer fields and reports bad ones through the context, which must not
 * return from Fail, as the code after it relies on the check. Plain values and templates are
 * written at once. References are only checked for shape while reading; finding the object is
 * deferred to LoadScope::Resolve, which has to run after every root was added.
 */
#include "platform/core/FieldCodec.h"

#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"

namespace qb {

namespace {

// Depth first with a parent before its children, so the first match in that order is returned.
GameObject* FindInTree(GameObject* root, const std::string& name) {
    if (root->name == name) return root;
    for (Transform* c : root->transform().children()) {
        if (GameObject* found = FindInTree(&c->gameObject(), name)) return found;
    }
    return nullptr;
}

// The first name must be the root's own. For "A/B/C" the root must be A, then the loop looks up B
// under A and C under B; after the last slash the substring runs to the end of the path.
GameObject* WalkPath(GameObject* root, const std::string& path) {
    size_t start = 0;
    size_t slash = path.find('/');
    if (root->name != path.substr(0, slash)) return nullptr;
    GameObject* at = root;
    while (slash != std::string::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        Transform* child = at->transform().Find(path.substr(start, slash - start));
        if (!child) return nullptr;
        at = &child->gameObject();
    }
    return at;
}

int CountInTree(GameObject* root, const std::string& name) {
    int n = root->name == name ? 1 : 0;
    for (Transform* c : root->transform().children())
        n += CountInTree(&c->gameObject(), name);
    return n;
}

}  // namespace

int LoadScope::CountNamed(const std::string& name) const {
    int n = 0;
    for (GameObject* root : roots_)
        n += CountInTree(root, name);
    return n;
}

GameObject* LoadScope::FindByPath(const std::string& path) const {
    for (GameObject* root : roots_) {
        if (GameObject* go = WalkPath(root, path)) return go;
    }
    // Only a bare name is searched for below the roots and then in the whole scene; a path with a
    // slash has to start at a root of this load.
    if (path.find('/') == std::string::npos) {
        for (GameObject* root : roots_) {
            if (GameObject* go = FindInTree(root, path)) return go;
        }
        return Runtime::Current()->Find(path);
    }
    return nullptr;
}

void LoadScope::Resolve() {
    // A fix-up must not call Defer, since growing the vector would invalidate this loop.
    for (auto& fix : fixups_)
        fix();
    fixups_.clear();
}

int ReadEnumIndex(const Json& v, const JsonContext& ctx, const std::vector<std::string>& names) {
    std::string list;
    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + n;
    if (v.is_string()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == v.get<std::string>()) return static_cast<int>(i);
        }
        ctx.Fail("expected one of " + list + ", got '" + v.get<std::string>() + "'");
    }
    // Numbers are held to the valid indices: with three names, 0 to 2.
    return AsInt(v, ctx, 0, static_cast<int>(names.size()) - 1);
}

void FieldCodec<Vec3>::Read(const Json& v, const JsonContext& ctx, LoadScope&, Vec3& out) {
    const Json& arr = AsArray(v, ctx);
    if (arr.size() != 2 && arr.size() != 3) ctx.Fail("expected [x, y] or [x, y, z]");
    const float lim = kDesignerNumberLimit;
    out = {AsFloat(arr[0], ctx.At(size_t{0}), -lim, lim),
           AsFloat(arr[1], ctx.At(size_t{1}), -lim, lim),
           arr.size() == 3 ? AsFloat(arr[2], ctx.At(size_t{2}), -lim, lim) : 0.0f};
}

void FieldCodec<Template>::Read(const Json& v, const JsonContext& ctx, LoadScope& scope,
                                Template& out) {
    std::string name;
    if (v.is_string()) {
        name = v.get<std::string>();
    } else if (v.is_object() && v.size() == 1 && v.contains("template")) {
        name = AsString(v["template"], ctx.At("template"));
    } else {
        ctx.Fail("expected a template name");
    }
    const Template* t = scope.templates() ? scope.templates()->Find(name) : nullptr;
    if (!t) ctx.Fail("expected the name of a template, got '" + name + "'");
    out = *t;
}

void ReadRef(const Json& v, const JsonContext& ctx, LoadScope& scope,
             std::function<bool(GameObject*)> assign, const char* expectedComponent) {
    if (v.is_null()) {
        // No lookup is needed for null, so the field is cleared right away.
        assign(nullptr);
        return;
    }
    if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string()) {
        ctx.Fail("expected {\"ref\": \"name or path\"} or null");
    }
    const std::string path = v["ref"].get<std::string>();
    // The closure keeps a reference to the scope, which holds the closure itself, and assign may
    // refer to the field being set. That field must therefore stay at its address until Resolve;
    // the vector codec resizes its list before reading the elements for this reason to hold.
    scope.Defer([path, ctx, &scope, assign, expectedComponent] {
        GameObject* go = scope.FindByPath(path);
        if (!go) ctx.Fail("expected a reference to an object, no object '" + path + "'");
        // A bare name shared by two objects of the file may mean either: which one is
        // found would depend on the order of the file, so say so instead.
        if (path.find('/') == std::string::npos) {
            // The count covers this load only, so a name found just in the scene gives 0 and
            // passes, while two objects named "Bee" in the load give 2 and fail.
            const int named = scope.CountNamed(path);
            if (named > 1) {
                ctx.Fail("expected a reference to one object, " + std::to_string(named) +
                         " objects are named '" + path + "' (give them names of their own)");
            }
        }
        // expectedComponent is null for plain object references, whose assign must therefore
        // return true every time.
        if (!assign(go)) {
            ctx.Fail(std::string("expected ") + expectedComponent + ", '" + path +
                     "' has no such component");
        }
    });
}

}  // namespace qb
