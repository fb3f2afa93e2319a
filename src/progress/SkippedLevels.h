// The levels the player skipped after losing them again and again, marked in the level
// list until they are won. Stored as compact JSON under "SkippedLevels": the level
// numbers in rising order, for example [4,11].
#pragma once

#include <optional>
#include <set>
#include <string>

class SkippedLevels {
  public:
    static constexpr const char* kKey = "SkippedLevels";

    bool Contains(int level) const { return levels_.count(level) > 0; }
    void Add(int level) { levels_.insert(level); }
    /// True when the level was marked.
    bool Remove(int level) { return levels_.erase(level) > 0; }
    const std::set<int>& levels() const { return levels_; }

    std::string ToStoredJson() const;
    /// Null, with the reason in `error`, unless the text is an array of level numbers
    /// from 1.
    static std::optional<SkippedLevels> FromStoredJson(const std::string& text, std::string& error);

  private:
    std::set<int> levels_;
};
