#include "services/RateManager.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/InAppReview.h"

RateManager* RateManager::rate = nullptr;

void RateManager::Awake() {
    // A copy that arrives with a reloaded menu scene is destroyed at once; it must not
    // take the place of the live one.
    if (!rate) rate = this;
}

void RateManager::OnDestroy() {
    if (rate == this) rate = nullptr;
}

void RateManager::RequestReviews() {
    qb::InAppReview* review = qb::InAppReview::Of(runtime());
    if (!review) return;
    review->RequestReviewFlow([review](std::optional<qb::InAppReview::ReviewInfo> info, int error) {
        if (error != 0 || !info) return;
        review->LaunchReviewFlow(*info);
    });
}
