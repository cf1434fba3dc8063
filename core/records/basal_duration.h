#pragma once
// How long a basal rate lasts: one rule for the host import file and the open-data model.
// Walking the records from the newest, a rate lasts until the nearest later record that
// ends one, at least 0 and at most 60 days; with no such record, 0. The caller chooses the
// clock (the device's time for the host import file, the running clock for the model where
// every record has one) and which records end a rate.

#include <algorithm>
#include <cstdint>

namespace vessilo {

class BasalDurationChain {
  public:
    static constexpr std::int64_t kLongestSeconds = std::int64_t{86400} * 60;

    // Seconds from `start` to the nearest later end met so far.
    std::int64_t SecondsFrom(std::int64_t start) const {
        return haveEnd_ ? std::clamp<std::int64_t>(end_ - start, 0, kLongestSeconds) : 0;
    }
    // A record at `moment` ends the rate before it.
    void EndAt(std::int64_t moment) {
        haveEnd_ = true;
        end_ = moment;
    }

  private:
    bool haveEnd_ = false;
    std::int64_t end_ = 0;
};

}  // namespace vessilo
