#include "platform/core/SceneManager.h"

#include "platform/core/Runtime.h"

namespace qb {

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    Runtime* rt = Runtime::Current();
    if (!Has(name)) {
        rt->log().Error("Scene '" + name + "' is not known");
        return load;
    }
    pending_ = load;  // a newer request replaces an older one still waiting
    pendingSinceFrame_ = rt->clock().frameCount;
    return load;
}

void SceneManager::Process(Runtime& rt) {
    if (!pending_ || rt.clock().frameCount <= pendingSinceFrame_) {
        if (pending_) pending_->progress = 0.5f;
        return;
    }
    auto load = std::move(pending_);
    pending_.reset();
    LoadNow(rt, load->sceneName);
    load->progress = 1.0f;
    load->isDone = true;
}

void SceneManager::LoadNow(Runtime& rt, const std::string& name) {
    unloading_ = true;
    // Handles, not pointers: destroying one root frees its subtree (and whatever its
    // OnDestroy hooks destroy), so later entries may be gone before their turn.
    std::vector<Handle> objects;
    for (GameObject* go : rt.Objects())
        objects.push_back(go->handle());
    for (Handle h : objects) {
        auto* go = static_cast<GameObject*>(rt.Resolve(h));
        if (go && !go->transform().parent() && !go->persistent()) rt.DestroyImmediate(go);
    }
    unloading_ = false;
    active_ = name;
    building_ = name;
    history_.push_back(name);
    rt.BeginBuild();
    builders_.at(name)(rt);
    building_.clear();
    rt.EndBuild();
}

}  // namespace qb
