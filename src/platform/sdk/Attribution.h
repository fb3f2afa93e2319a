// What the game asks of the attribution SDK: one ad-revenue record per impression. On a
// phone this wraps the SDK; the desktop build keeps the records and appends them to the
// ad_revenue table of the analytics sink's event table, when it has one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

struct AdRevenueRecord {
    std::string source;  // "ironsource_sdk", "admob_sdk"
    double revenue = 0.0;
    std::string currency;
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
};

class Attribution : public EngineSystem {
  public:
    static Attribution* Of(const Runtime& rt);
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

class DesktopAttribution final : public Attribution {
  public:
    explicit DesktopAttribution(Runtime& rt) : rt_(rt) {}
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    const std::vector<AdRevenueRecord>& records() const { return records_; }

  private:
    Runtime& rt_;
    std::vector<AdRevenueRecord> records_;
};

}  // namespace qb
