// The states of an Animator, loaded from assets/animators/<name>.json (format:
// docs/animators.md): short clips keying the object's own transform, colour and sprite.
// Immutable once loaded; cached by file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimJson.h"
#include "platform/anim/KeyCurve.h"

namespace qb {

enum class AnimatorProperty { X, Y, Rotation, ScaleX, ScaleY, Scale, Alpha, Color, Sprite };

struct AnimatorTrack {
    AnimatorProperty property = AnimatorProperty::X;
    KeyCurve curve;               // numbers, or sprite indices; red for colour tracks
    KeyCurve green, blue, alpha;  // colour tracks only
};

/// A named moment of a state; the animator tells its listeners when its time passes.
struct AnimatorEvent {
    float time = 0;
    std::string name;
};

struct AnimatorState {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::string next;  // state to play when a non-looping state ends; "" holds the last frame
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;  // in time order
    bool Keys(AnimatorProperty p) const;
};

class AnimatorController {
  public:
    /// A controller name ("checker" for assets/animators/checker.json) or an absolute path.
    /// Throws AnimDataError (a JsonError) naming the file, the JSON pointer and what was expected.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    static std::shared_ptr<const AnimatorController> TryLoad(const std::string& name,
                                                             std::string& error);
    static void SetFolder(std::string folder);
    static void ClearCache();

    const std::string& file() const { return file_; }
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<std::string>& sprites() const { return sprites_; }
    const AnimatorState* Find(const std::string& state) const;

  private:
    void Read(const nlohmann::json& root, const AnimJson& in);
    void ReadState(const std::string& name, const nlohmann::json& v, const std::string& ptr,
                   const AnimJson& in);
    void ReadTrack(const nlohmann::json& v, const std::string& ptr, const AnimJson& in,
                   AnimatorState& state);

    std::string file_;
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<std::string> sprites_;
};

}  // namespace qb
