/*
 * Routes posted calls to handlers that components register. Post() runs the newest handler whose
 * owner still lives, or parks the call with its level number in `waiting_`. Register() then
 * delivers the parked calls of its kind.
 */
#include "level/AttemptCalls.h"

#include <algorithm>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "progress/PrefManager.h"

// One instance per runtime, created on first use.
AttemptCalls& AttemptCalls::Of(qb::Runtime& runtime) {
    if (auto* calls = runtime.GetSystem<AttemptCalls>()) return *calls;
    return *runtime.AddSystem(std::make_unique<AttemptCalls>(runtime));
}

AttemptCalls::Entry* AttemptCalls::Answerer(AttemptCall call) {
    // The newest registration wins; one whose owner is gone no longer answers.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const auto* owner = static_cast<const qb::Component*>(runtime_.Resolve(it->owner));
        if (it->call == call && owner && !owner->destroyed()) return &*it;
    }
    return nullptr;
}

void AttemptCalls::Register(AttemptCall call, const qb::Component& owner, Handler handler) {
    entries_.push_back({call, owner.handle(), std::move(handler)});
    // Matching calls are moved out before any handler runs, so a handler that posts or registers
    // cannot disturb this loop.
    std::vector<Waiting> due;
    std::erase_if(waiting_, [&](const Waiting& w) {
        if (w.call != call) return false;
        due.push_back(w);
        return true;
    });
    for (const Waiting& w : due) {
        // A handler may remove registrations: look the answerer up for every call.
        if (Entry* entry = Answerer(call)) {
            // Copied because the handler may remove its own registration, which would destroy the
            // stored function while it runs.
            const Handler handler = entry->handler;
            handler(w.level);
        } else {
            // An earlier handler in this loop removed the last answerer, so the call waits again.
            waiting_.push_back(w);
        }
    }
}

void AttemptCalls::Remove(const qb::Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner.handle(); });
}

void AttemptCalls::Post(AttemptCall call) {
    // Read at posting time, so a call delivered later still carries the level it was posted for.
    const int level = PrefManager::CurrentLevelNumber();
    if (Entry* entry = Answerer(call)) {
        const Handler handler = entry->handler;
        handler(level);
        return;
    }
    waiting_.push_back({call, level});
}
