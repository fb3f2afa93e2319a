// The day's pick proved away from the start path. The proof plays levels in runtimes of
// their own and the game's singletons are global, so it cannot run beside the game in one
// address space: it runs in a child process forked before the game's runtime exists, and
// its pick comes back through a pipe while the window opens and the menu runs. The pick
// is the one PickChallenge makes in this process, whenever it arrives. Where a process
// cannot be forked, the proof runs right away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "daily/DailyRecord.h"

namespace content {

class DailyProof : public PendingChallenge {
  public:
    /// Starts proving the pick of `day` among `openedLevels`. Call it only while no game
    /// runtime exists and no other thread runs.
    static std::unique_ptr<DailyProof> Start(const CalendarDay& day,
                                             const std::vector<int>& openedLevels);
    /// Stops a proof still running.
    ~DailyProof() override;

    bool Ready() override;
    std::optional<Challenge> Take(std::string& error) override;

  private:
    DailyProof() = default;

    int pid_ = -1;   // the proving child, until it is reaped
    int pipe_ = -1;  // its end of the pick's text
    bool done_ = false;
    std::optional<Challenge> picked_;  // proved in this process where there is no child
};

}  // namespace content
