// The runtime: owns every scene object, runs the frame order (docs/frame-order.md) and
// holds the engine services (clock, chance, log, input, sequences, scenes, subsystems).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"

namespace qb {

class Runtime {
  public:
    explicit Runtime(uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime the game talks to (the most recently created one still alive).
    static Runtime* Current();

    // --- objects ---------------------------------------------------------------------
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Deferred: the object (and its subtree) is removed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// At once: hooks run and handles read empty before this returns.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// The object's tree survives scene loads (only root objects can be marked).
    void DontDestroyOnLoad(GameObject* object);

    /// First active object with this name, in creation order.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// In creation order of their objects. For a final type only that type's own
    /// components are visited, not every object.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Every live object in creation order.
    std::vector<GameObject*> Objects() const;
    size_t objectCount() const { return order_.size(); }

    Object* Resolve(Handle h) const;
    /// True while the destructor destroys every object.
    bool shuttingDown() const { return shuttingDown_; }

    /// While a build scope is open, creation hooks wait; closing the outermost scope runs
    /// them for everything built inside, in creation order.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // --- the frame -------------------------------------------------------------------
    /// Runs one frame of the given real duration (feed input before calling).
    void Frame(float realDeltaSeconds);
    /// Runs frames at the given rate.
    void RunFrames(int count, float fps = 60.0f);

    // --- services --------------------------------------------------------------------
    Clock& clock() { return clock_; }
    /// Game seconds not yet simulated by a physics step. A replayed attempt starts with
    /// the lag its recording started with, so its steps fall on the same frames.
    double fixedStepLag() const { return accumulator_; }
    void SetFixedStepLag(double seconds) { accumulator_ = seconds; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Input& input() { return input_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    bool headless = true;  // virtual real time; no window, no sound device
    /// Asks the run loop to end after the current frame (the player chose to quit).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system);
    template <class T>
    T* GetSystem() const;

    // --- used by GameObject / Component ------------------------------------------------
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& object, bool wasActive);
    void OnEnabledChanged(Component& c);
    void OnParentChanged(GameObject& object);
    /// Components attached so far: a change means some object may have gained a hook.
    uint64_t componentsAttached() const { return componentsAttached_; }
    /// Where changes of watched transforms go (set by the system that watches them).
    TransformWatcher* transformWatcher() const { return transformWatcher_; }
    void SetTransformWatcher(TransformWatcher* watcher) { transformWatcher_ = watcher; }

  private:
    void Register(Object& object);
    void Unregister(Object& object);
    void Awaken(Component& c);
    enum class Pass { FixedUpdate, Update, LateUpdate };
    /// Runs one per-frame hook on every started, active and enabled component that has it.
    void ForEachComponent(Pass pass, void (*fn)(Component&));
    void RunStarts();
    void FlushDestroyed();
    void DestroySubtree(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void DestroyAll();

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t lastGeneration_ = 0;                     // the stamp of the newest object
    std::vector<std::unique_ptr<GameObject>> owned_;  // by slot index
    std::vector<Handle> order_;                       // objects in creation order
    std::vector<Handle> unstarted_;                   // components whose Start has not run
    std::vector<Handle> snapshot_;                    // reused by the component passes
    // Per pass, the components in creation order that may have its hook; those found
    // without it (and the destroyed) leave the list after a pass.
    std::array<std::vector<Handle>, 3> passLists_;
    // Components by their exact type, in attach order, kept as they come and go.
    std::unordered_map<std::type_index, std::vector<Handle>> byType_;
    const std::vector<Handle>& ComponentsOfExactType(const std::type_info& type) const;
    void ForgetType(const Component& c);
    std::vector<Handle> startSnapshot_;
    std::vector<Handle> pendingAwake_;
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> pendingComponentDestroy_;
    int buildDepth_ = 0;
    uint64_t componentsAttached_ = 0;
    TransformWatcher* transformWatcher_ = nullptr;
    bool shuttingDown_ = false;
    bool quitRequested_ = false;
    double accumulator_ = 0.0;

    Clock clock_;
    Random random_;
    Log log_;
    Input input_;
    Dispatcher dispatcher_;
    Scheduler scheduler_{clock_};
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    Runtime* previous_ = nullptr;
};

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : Objects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (std::is_final_v<T>) {
        for (Handle h : ComponentsOfExactType(typeid(T))) {
            auto* t = static_cast<T*>(Resolve(h));
            if (!t || t->destroyed()) continue;
            if (!includeInactive && !t->gameObject().activeInHierarchy()) continue;
            out.push_back(t);
        }
        // Attach order, made creation order of the objects (attach order within one).
        std::stable_sort(out.begin(), out.end(), [](const T* a, const T* b) {
            return a->gameObject().creationSerial_ < b->gameObject().creationSerial_;
        });
        return out;
    }
    for (GameObject* go : Objects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}

template <class T>
T* Runtime::AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
}

template <class T>
T* Runtime::GetSystem() const {
    for (const auto& s : systems_) {
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
}

// Short forms for game code, all on the current runtime.
inline void LogInfo(std::string text) {
    Runtime::Current()->log().Info(std::move(text));
}
inline void LogError(std::string text) {
    Runtime::Current()->log().Error(std::move(text));
}
inline void Destroy(GameObject* object) {
    Runtime::Current()->Destroy(object);
}
inline GameObject* FindObject(const std::string& name) {
    return Runtime::Current()->Find(name);
}
inline const Clock& Time() {
    return Runtime::Current()->clock();
}

}  // namespace qb
