// Named scenes built by registered builders, loaded asynchronously: a load requested in
// one frame completes at the end of a later frame, replacing every non-persistent object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class Runtime;

/// Progress of one scene load; poll isDone.
struct SceneLoad {
    std::string sceneName;
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
  public:
    using Builder = std::function<void(Runtime&)>;

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }
    /// Requests a load; it happens at the end of the next frame. An unknown name logs an
    /// error and returns a load that never completes.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    /// Loads at once (used for the launch scene, before the first frame).
    void LoadScene(Runtime& rt, const std::string& name) { LoadNow(rt, name); }
    const std::string& activeScene() const { return active_; }
    /// Every scene loaded so far, in order.
    const std::vector<std::string>& history() const { return history_; }
    /// True while a load destroys the previous scene's objects (systems use it to skip
    /// call-backs into objects that are about to go anyway).
    bool unloading() const { return unloading_; }

  private:
    friend class Runtime;
    /// Runtime, end of frame: performs a load requested in an earlier frame.
    void Process(Runtime& rt);
    void LoadNow(Runtime& rt, const std::string& name);

    std::map<std::string, Builder> builders_;
    std::shared_ptr<SceneLoad> pending_;
    int64_t pendingSinceFrame_ = 0;
    std::string active_;
    std::string building_;
    std::vector<std::string> history_;
    bool unloading_ = false;
};

}  // namespace qb
