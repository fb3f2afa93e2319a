// What the game asks of the in-app review SDK: request a review flow, then launch it.
// On a phone this wraps the SDK; on desktop the flow opens the store page through the
// link opener, and the request fails while the network is unreachable.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/SdkCallbacks.h"

namespace qb {

class Runtime;

class InAppReview : public EngineSystem {
  public:
    struct ReviewInfo {
        std::string token;
    };
    /// Either the review information or an error code (0 means none).
    using Requested = std::function<void(std::optional<ReviewInfo> info, int errorCode)>;

    static InAppReview* Of(const Runtime& rt);
    virtual void RequestReviewFlow(Requested done) = 0;
    /// Shows the review; its outcome is not reported.
    virtual void LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class DesktopInAppReview final : public InAppReview {
  public:
    static constexpr int kNetworkError = -2;

    DesktopInAppReview(Runtime& rt, std::string storePage)
        : rt_(rt), storePage_(std::move(storePage)) {}
    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(const ReviewInfo& info) override;
    void EndFrame() override;

  private:
    Runtime& rt_;
    std::string storePage_;
    SdkCallbacks callbacks_;
};

}  // namespace qb
