/*
 * Answers review requests through a delayed callback queue. RequestReviewFlow posts the answer,
 * and EndFrame must run for it to arrive, since only Deliver runs posted work.
 */
#include "platform/sdk/InAppReview.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/NetworkReachability.h"

namespace qb {

InAppReview* InAppReview::Of(const Runtime& rt) {
    return rt.GetSystem<InAppReview>();
}

void DesktopInAppReview::RequestReviewFlow(Requested done) {
    // Sampled at the request, so a network change during the 0.2 seconds does not alter the
    // answer.
    const bool online = NetworkReachability::Reachable(rt_);
    callbacks_.Post(0.2, [online, done = std::move(done)] {
        if (!done) return;
        if (online) {
            done(ReviewInfo{"desktop-review"}, 0);
        } else {
            done(std::nullopt, kNetworkError);
        }
    });
}

void DesktopInAppReview::LaunchReviewFlow(const ReviewInfo& /*info*/) {
    if (LinkOpener* opener = LinkOpener::Of(rt_)) opener->Open(storePage_);
}

void DesktopInAppReview::EndFrame() {
    callbacks_.Deliver(rt_.clock().realtimeSinceStartup);
}

}  // namespace qb
