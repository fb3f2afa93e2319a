/*
 * Gives scene objects and components their handles, calls their hooks, advances the clock and
 * frees them again. Objects are owned by slot index, while the queues and pass lists hold handles,
 * which read empty once their target is gone. A component enters through OnComponentAttached, is
 * awoken at once, at the end of a build scope or on activation, gets Start from RunStarts and then
 * joins the per-frame passes. Frame drives this in a fixed order, and deferred destroy calls wait
 * in two queues until FlushDestroyed. Hooks may create or destroy things midway, so many loops
 * copy handles and resolve each one just before use.
 */
#include "platform/core/Runtime.h"

#include <algorithm>

namespace qb {

namespace {
Runtime* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;  // avoid a spiral after a long stall
// Caps the real delta before timeScale is applied: a 0.5 s stall at timeScale 2 advances game time
// by 0.2 s, while the unscaled clocks still get the full 0.5 s.
constexpr float kMaxFrameDelta = 0.1f;
}  // namespace

// Systems may be added while a hook of another runs (physics is created on first use), so
// the loops over systems_ go by index.

Object* ResolveHandle(Handle h) {
    return g_current ? g_current->Resolve(h) : nullptr;
}

Runtime* Runtime::Current() {
    return g_current;
}

Runtime::Runtime(uint64_t seed) : random_(seed) {
    slots_.push_back({});  // index 0 stays unused so a zero handle is always empty
    // Kept as long as slots_, so one index fits both. Entries of slots taken by components stay
    // null, since their GameObject owns them.
    owned_.emplace_back();
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    // Must come before the scheduler and the systems are cleared, because destroying an object
    // stops its sequences and notifies every system. Hooks that use Current() also still need this
    // runtime in place, so g_current is put back last.
    DestroyAll();
    scheduler_.Clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

void Runtime::DestroyAll() {
    // Roots in reverse creation order, so late objects go before what they may refer to.
    for (;;) {
        // Gathered anew each round, since the hooks of the root just destroyed may have created or
        // destroyed others. Roots made as A, B, C go as C, B, A.
        std::vector<GameObject*> roots;
        for (Handle h : order_) {
            auto* go = static_cast<GameObject*>(Resolve(h));
            if (go && !go->transform().parent()) roots.push_back(go);
        }
        if (roots.empty()) break;
        DestroyImmediate(roots.back());
    }
}

void Runtime::Register(Object& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // The slot freed last is reused first. If slot 3 was freed at generation 7 and is stamped
        // 12 here, an old handle {3, 7} no longer matches and resolves to null.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        owned_.emplace_back();
    }
    // Each object stamps its slot with the next number of a run-wide count, so a handle is
    // never reused and packed handles order by creation: objects made in the same order
    // compare (and have their contacts delivered) in the same order in every run, however
    // the slots were freed and reused before.
    slots_[index].generation = ++lastGeneration_;
    slots_[index].object = &object;
    object.handle_ = {index, slots_[index].generation};
    object.runtime_ = this;
}

void Runtime::Unregister(Object& object) {
    const Handle h = object.handle_;
    if (h.IsNull() || h.index >= slots_.size()) return;
    Slot& slot = slots_[h.index];
    // Makes a second call harmless: the first one zeroed the generation, so the index cannot enter
    // freeSlots_ twice and be given to two objects.
    if (slot.generation != h.generation) return;
    slot.object = nullptr;
    slot.generation = 0;  // no handle matches a free slot
    freeSlots_.push_back(h.index);
}

void Runtime::ForgetType(const Component& c) {
    // typeid reads the dynamic type, the same key OnComponentAttached used, so this has to run
    // while the component is still whole.
    if (auto it = byType_.find(std::type_index(typeid(c))); it != byType_.end()) {
        std::erase(it->second, c.handle());
    }
}

// Components of derived types are filed under their own type and are missing here, which is why
// FindObjectsOfType takes this path only for final types. The reference is to the live list, which
// changes as components come and go.
const std::vector<Handle>& Runtime::ComponentsOfExactType(const std::type_info& type) const {
    static const std::vector<Handle> kNone;
    const auto it = byType_.find(std::type_index(type));
    return it != byType_.end() ? it->second : kNone;
}

Object* Runtime::Resolve(Handle h) const {
    if (h.IsNull() || h.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

GameObject* Runtime::CreateObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    // Registration comes before anything else because the handle's index decides where the object
    // is owned, and SetParent below should already find a live handle.
    Register(*go);
    go->sceneName_ = scenes_.building_.empty() ? scenes_.active_ : scenes_.building_;
    owned_[go->handle().index] = std::move(owned);
    order_.push_back(go->handle());
    // Shared by all runtimes and never reset, so only the order of serials means something, not
    // their values. FindObjectsOfType sorts by it.
    static uint64_t nextSerial = 1;
    go->creationSerial_ = nextSerial++;
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void Runtime::OnComponentAttached(Component& c) {
    ++componentsAttached_;
    Register(c);
    // A component joins all three lists whichever hooks it has; ForEachComponent drops it from a
    // list once the matching emptyHooks_ bit is set.
    for (auto& list : passLists_)
        list.push_back(c.handle());
    byType_[std::type_index(typeid(c))].push_back(c.handle());
    unstarted_.push_back(c.handle());
    // Inside a build scope Awake waits, so it sees fields set after the component was attached.
    // Outside one, it runs before this call returns. A component on an inactive object is left for
    // OnActiveChanged.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c.handle());
    } else if (c.gameObject().activeInHierarchy()) {
        Awaken(c);
    }
}

void Runtime::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the hook, so that activity changes or a nested EndBuild inside Awake cannot run
    // it a second time.
    c.awoken_ = true;
    const Ref<Component> ref(&c);
    c.Awake();
    // Awake may destroy or disable its own component, or have triggered OnEnable already, so all
    // of this is checked afresh. enabledHooked_ is set before the call: if OnEnable disables the
    // component, OnEnabledChanged then still pairs it with an OnDisable.
    if (ref && c.isActiveAndEnabled() && !c.enabledHooked_) {
        c.enabledHooked_ = true;
        c.OnEnable();
    }
}

void Runtime::EndBuild() {
    if (buildDepth_ == 0) {
        // Ignoring it keeps the hooks of the next build from running before its fields are set.
        log_.Error(
            "EndBuild without BeginBuild: ignored. Open the scope with BeginBuild "
            "before building, and close each one exactly once.");
        return;
    }
    // Only the outermost scope runs hooks: with two scopes open, the first EndBuild goes from 2 to
    // 1 and returns, the second reaches 0 and continues.
    if (--buildDepth_ > 0) return;
    // Awake may build more (templates spawned in Awake); those join this pass.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        auto* c = static_cast<Component*>(Resolve(pendingAwake_[i]));
        // Components on inactive objects are dropped from the list here and get Awake when their
        // object is activated.
        if (c && c->gameObject().activeInHierarchy()) Awaken(*c);
    }
    pendingAwake_.clear();
}

void Runtime::OnActiveChanged(GameObject& object, bool wasActive) {
    const bool nowActive = object.activeInHierarchy();
    // A change of an object's own flag under an inactive parent alters nothing in the hierarchy,
    // so no hook runs.
    if (wasActive == nowActive) return;
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (GameObject* go : tree) {
        // Hooks may add or remove components of this object, which would invalidate an iterator
        // over components_.
        std::vector<Handle> snapshot;
        for (auto& c : go->components_)
            snapshot.push_back(c->handle());
        for (Handle h : snapshot) {
            auto* c = static_cast<Component*>(Resolve(h));
            if (!c) continue;
            if (nowActive) {
                if (!c->awoken_) {
                    if (buildDepth_ == 0) Awaken(*c);
                } else if (c->enabled_ && !c->enabledHooked_) {
                    c->enabledHooked_ = true;
                    c->OnEnable();
                }
            } else {
                // Deactivating an object ends its components' sequences, and activating it again
                // does not resume them. Merely disabling a component, in OnEnabledChanged, leaves
                // them running.
                scheduler_.StopOwnedBy(c->handle());
                if (c->enabledHooked_) {
                    c->enabledHooked_ = false;
                    c->OnDisable();
                }
            }
        }
    }
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnHierarchyChanged(object);
}

void Runtime::OnEnabledChanged(Component& c) {
    // Before Awake there is nothing to pair; Awaken looks at the enabled state itself.
    if (!c.awoken_) return;
    const bool should = c.isActiveAndEnabled();
    if (should && !c.enabledHooked_) {
        c.enabledHooked_ = true;
        c.OnEnable();
    } else if (!should && c.enabledHooked_) {
        c.enabledHooked_ = false;
        c.OnDisable();
    }
}

void Runtime::OnParentChanged(GameObject& object) {
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnHierarchyChanged(object);
}

void Runtime::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    // Parents come before their children, which DestroySubtree relies on. A with children B
    // (holding D) and C gives A, B, D, C, so the reverse order C, D, B, A frees leaves first.
    out.push_back(&object);
    for (Transform* child : object.transform().children())
        CollectSubtree(child->gameObject(), out);
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(*object, tree);
    // Marking the whole subtree turns a later Destroy of a child into a no-op, as the queued root
    // takes it along.
    for (GameObject* go : tree)
        go->destroyPending_ = true;
    pendingDestroy_.push_back(object->handle());
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // destroyed_ stays false until the flush, so the component keeps its hooks for the rest of the
    // frame and may be queued twice; the second handle then resolves to null and is ignored.
    pendingComponentDestroy_.push_back(component->handle());
}

void Runtime::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject& go = c->gameObject();
    scheduler_.StopOwnedBy(c->handle());
    if (c->enabledHooked_) {
        c->enabledHooked_ = false;
        c->OnDisable();
    }
    // Set before OnDestroy, so a destroy call from inside that hook returns at once. A component
    // that never had Awake gets no OnDestroy.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    ForgetType(*c);
    Unregister(*c);
    // Searched for only after the hooks, which may have changed components_. Erasing frees the
    // component, so c is not touched afterwards and its type entry and slot had to be given up
    // first.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it != go.components_.end()) go.components_.erase(it);
    go.hookSummaryStale_ = true;
}

void Runtime::DestroyImmediate(GameObject* object) {
    if (!object || Resolve(object->handle()) != object) return;
    DestroySubtree(*object);
}

void Runtime::DestroySubtree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* go : tree)
        go->destroyPending_ = true;
    // Hooks first, while the whole tree still exists.
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            scheduler_.StopOwnedBy(c->handle());
            if (c->enabledHooked_) {
                c->enabledHooked_ = false;
                c->OnDisable();
            }
        }
    }
    // Systems hear of each object between its OnDisable and OnDestroy hooks, while its handle
    // still resolves.
    for (GameObject* go : tree) {
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->OnObjectDestroyed(*go);
    }
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Then free, leaves first.
    if (Transform* parent = root.transform().parent_) {
        std::erase(parent->children_, &root.transform());
        // Takes the subtree's watched transforms out of the parent's count: a subtree holding 2
        // passes -2.
        if (root.transform().watchedInSubtree_ > 0)
            parent->AddWatched(-root.transform().watchedInSubtree_);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->components_) {
            ForgetType(*c);
            Unregister(*c);
        }
        // Copied because the slot index is needed after Unregister, to release the owner.
        const Handle h = go->handle();
        std::erase(order_, h);
        Unregister(*go);
        // The children were freed earlier in this loop, so these pointers are already dead and
        // must not be followed while the object is torn down.
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        owned_[h.index].reset();
    }
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        log_.Error("DontDestroyOnLoad only works for root objects: " + object->name);
        return;
    }
    // Marking the root is enough, since a scene load destroys only roots without this flag and
    // children go with their root.
    object->persistent_ = true;
}

GameObject* Runtime::Find(const std::string& name) const {
    for (Handle h : order_) {
        auto* go = static_cast<GameObject*>(Resolve(h));
        // Objects queued by Destroy still match until the flush at the end of the frame.
        if (go && go->name == name && go->activeInHierarchy()) return go;
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(const std::string& tag) const {
    for (Handle h : order_) {
        auto* go = static_cast<GameObject*>(Resolve(h));
        if (go && go->tag == tag && go->activeInHierarchy()) return go;
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (Handle h : order_) {
        auto* go = static_cast<GameObject*>(Resolve(h));
        if (go && go->tag == tag && go->activeInHierarchy()) out.push_back(go);
    }
    return out;
}

std::vector<GameObject*> Runtime::Objects() const {
    // The pointers are good only until something is destroyed; a caller that destroys while
    // walking should keep handles, as SceneManager::LoadNow does.
    std::vector<GameObject*> out;
    out.reserve(order_.size());
    for (Handle h : order_) {
        if (auto* go = static_cast<GameObject*>(Resolve(h))) out.push_back(go);
    }
    return out;
}

void Runtime::ForEachComponent(Pass pass, void (*fn)(Component&)) {
    // Indexed by Pass, so the order must match that enum.
    static constexpr uint16_t kEmptyBit[] = {Component::kNoFixedUpdate, Component::kNoUpdate,
                                             Component::kNoLateUpdate};
    const uint16_t empty = kEmptyBit[static_cast<int>(pass)];
    std::vector<Handle>& list = passLists_[static_cast<size_t>(pass)];
    // The snapshot lives in a member so that a pass allocates nothing.
    snapshot_.assign(list.begin(), list.end());
    bool prune = false;
    for (Handle h : snapshot_) {
        auto* c = static_cast<Component*>(Resolve(h));
        if (!c || c->destroyed_ || (c->emptyHooks_ & empty)) {
            prune = true;
            continue;
        }
        // These conditions can change later, so the component is skipped but stays listed, unlike
        // those above, which leave for good.
        if (!c->awoken_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        fn(*c);
        // The hook may have destroyed its component at once: look it up again.
        c = static_cast<Component*>(Resolve(h));
        prune |= !c || (c->emptyHooks_ & empty) != 0;
    }
    if (prune) {
        // Removal waits until the pass is over and keeps the remaining order, so creation order
        // holds.
        std::erase_if(list, [&](Handle h) {
            auto* c = static_cast<Component*>(Resolve(h));
            return !c || c->destroyed_ || (c->emptyHooks_ & empty);
        });
    }
}

void Runtime::RunStarts() {
    // Only components that have not started are visited; those still waiting (inactive
    // or not yet awake) stay on the list.
    if (unstarted_.empty()) return;
    // Swapping lets both vectors keep their capacity from frame to frame.
    startSnapshot_.swap(unstarted_);
    unstarted_.clear();
    for (Handle h : startSnapshot_) {
        auto* c = static_cast<Component*>(Resolve(h));
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            unstarted_.push_back(h);
            continue;
        }
        // Set before the hook, so Start runs once at most even if it throws or re-enters.
        c->started_ = true;
        c->Start();
    }
    // Components added while starting others joined unstarted_ and wait for the next frame.
    startSnapshot_.clear();
}

void Runtime::FlushDestroyed() {
    // Destroy calls made by OnDestroy hooks are flushed in the same pass.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Taken out of the member first, so that hooks can queue more without disturbing the walk;
        // the outer loop picks those up.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Handle h : comps)
            DestroyImmediate(static_cast<Component*>(Resolve(h)));
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Handle h : objs)
            DestroyImmediate(static_cast<GameObject*>(Resolve(h)));
    }
}

void Runtime::Frame(float realDeltaSeconds) {
    // Time never runs backwards: a negative delta counts as zero.
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    clock_.unscaledDeltaTime = realDeltaSeconds;
    clock_.deltaTime = std::min(realDeltaSeconds, kMaxFrameDelta) * clock_.timeScale;
    clock_.realtimeSinceStartup += realDeltaSeconds;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    // 1. Input was fed by the caller; the UI claims presses on its elements.
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->AfterInput();

    // 2. Fixed physics steps.
    accumulator_ += clock_.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 s,
    // 0.05 s of lag gives two steps and leaves 0.01 s for the next frame.
    while (accumulator_ + 1e-7 >= clock_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
        accumulator_ -= clock_.fixedDeltaTime;
        ++steps;
        clock_.inFixedStep = true;
        clock_.fixedTime += clock_.fixedDeltaTime;
        ++clock_.physicsStepCount;
        ForEachComponent(Pass::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->PhysicsStep(clock_.fixedDeltaTime);
        // Comes after the systems have stepped, so sequences waiting for physics see the results
        // of this step.
        scheduler_.ResumePhysicsWaiters();
        clock_.inFixedStep = false;
    }
    // Lag left at the cap is thrown away instead of carried over: with 0.02 s steps and 0.2 s of
    // lag, eight steps cover 0.16 s and the other 0.04 s is lost.
    if (steps == kMaxPhysicsStepsPerFrame) accumulator_ = 0.0;

    // 3. First-frame hooks, then frame hooks.
    RunStarts();
    ForEachComponent(Pass::Update, [](Component& c) { c.Update(); });

    // 4. Sequences and work posted from other threads.
    scheduler_.ResumeFrameWaiters();
    // Timed waiters go second, so a sequence resumed by the line above that then waits for zero
    // seconds runs again in this same frame.
    scheduler_.ResumeTimed();
    dispatcher_.Drain();

    // 5. Late hooks, removal of destroyed objects, pending scene load, drawing.
    ForEachComponent(Pass::LateUpdate, [](Component& c) { c.LateUpdate(); });
    FlushDestroyed();
    // Runs after the flush and before EndFrame, so systems end the frame with the new scene in
    // place. Its components have had Awake by then, but get Start in the next frame.
    scenes_.Process(*this);
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->EndFrame();
}

void Runtime::RunFrames(int count, float fps) {
    for (int i = 0; i < count; ++i) {
        input_.BeginFrame();
        // fps must be above zero. Below 10 the game delta hits the cap: 5 fps gives 0.2 s of real
        // time but 0.1 s before scaling.
        Frame(1.0f / fps);
    }
}

}  // namespace qb
