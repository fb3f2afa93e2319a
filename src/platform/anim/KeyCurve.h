// One keyframed value over time: [time, value] keys in ascending time, sampled linearly
// (numbers) or held until the next key (steps: sprite swaps). Shared by the rig and the
// animator.
#pragma once

#include <cstddef>
#include <vector>

namespace qb {

class KeyCurve {
  public:
    void Add(float time, float value) {
        times_.push_back(time);
        values_.push_back(value);
    }
    bool empty() const { return times_.empty(); }
    size_t size() const { return times_.size(); }
    float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }

    /// Linear between the keys around t; before the first key its value, after the last
    /// key the last value.
    float Sample(float t) const;
    /// The value of the last key at or before t (the first key's value before it).
    float Step(float t) const;

  private:
    size_t KeyAtOrBefore(float t) const;

    std::vector<float> times_;
    std::vector<float> values_;
};

}  // namespace qb
