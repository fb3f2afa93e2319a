#include "platform/anim/TweenSystem.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace qb {

TweenSystem* TweenSystem::Install(Runtime& runtime) {
    if (auto* s = runtime.GetSystem<TweenSystem>()) return s;
    return runtime.AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem* TweenSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::AfterInput() {
    const Clock& c = Runtime::Current()->clock();
    Advance(c.deltaTime, c.unscaledDeltaTime);
}

void TweenSystem::Advance(double gameDelta, double realDelta) {
    ++advancing_;
    // Tweens added by call-backs during this pass wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& t = *tweens_[i];
        if (t.Advance(t.unscaledTime ? realDelta : gameDelta)) Finish(t);
    }
    --advancing_;
    Sweep();
}

void TweenSystem::Finish(TweenCore& tween) {
    // Move the call-back out first: it fires once even if it kills its own tween.
    auto callback = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    if (callback) callback();
}

void TweenSystem::Sweep() {
    if (advancing_ > 0) return;  // pointers into the list are in use further up
    std::erase_if(tweens_, [](const std::unique_ptr<TweenCore>& t) { return t->finished(); });
}

uint64_t TweenSystem::Add(std::unique_ptr<TweenCore> tween) {
    tween->id = nextId_++;
    const uint64_t id = tween->id;
    tweens_.push_back(std::move(tween));
    return id;
}

TweenCore* TweenSystem::Find(uint64_t id) const {
    for (const auto& t : tweens_) {
        if (t->id == id) return t->finished() ? nullptr : t.get();
    }
    return nullptr;
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    ++advancing_;
    if (TweenCore* t = Find(id); t && t->Kill(complete)) Finish(*t);
    --advancing_;
    Sweep();
}

int TweenSystem::KillAll(const GameObject* target, bool complete) {
    if (!target) return 0;
    ++advancing_;
    std::vector<TweenCore*> hits;
    for (const auto& t : tweens_) {
        if (!t->finished() && t->hasOwner && t->owner.get() == target) hits.push_back(t.get());
    }
    // Call-backs may add tweens (the list can grow) but removal waits for the sweep.
    for (TweenCore* t : hits) {
        if (t->Kill(complete)) Finish(*t);
    }
    --advancing_;
    Sweep();
    return static_cast<int>(hits.size());
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& t) { return !t->finished(); }));
}

}  // namespace qb
