// What the world and the UI rig animators share: the rig data, its tracks and pose, and
// the operations the game calls (set or queue animations, clear tracks, swap the rig
// file and reload). The subclasses only build and pose the part objects.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/anim/RigAnimationState.h"
#include "platform/anim/RigData.h"
#include "platform/anim/RigSkeleton.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class RigPlayer : public Component {
  public:
    // Designer fields.
    std::string skeletonData;      // rig file: a name under assets/rigs or an absolute path
    std::string animationName;     // played on track 0 when the rig is built ("" plays none)
    bool loop = true;              // whether animationName loops
    float timeScale = 1.0f;        // multiplies the frame's time
    bool unscaledTime = false;     // true: real time, so the rig moves while the game is paused
    Color color = Color::White();  // tint of every part, multiplied with the part's alpha

    /// Plays the animation on the track from its start, dropping what was queued. An
    /// unknown name logs "Animation not found: <name> (<rig file>)", clears the track (so
    /// the rig shows its setup pose unless another track keys it) and returns false; an
    /// empty name just clears the track.
    bool SetAnimation(int track, const std::string& name, bool loopIt);
    /// Queues the animation after the last one of the track (see RigAnimationState).
    bool AddAnimation(int track, const std::string& name, bool loopIt, float delay = 0.0f);
    void ClearTracks();
    void ClearTrack(int track);
    /// Current entry of a track, or null; do not keep the pointer across frames.
    RigTrackEntry* GetCurrent(int track) const { return state_.GetCurrent(track); }
    /// Last queued (or current) entry of a track: where a Complete callback goes.
    RigTrackEntry* GetLast(int track) const { return state_.GetLast(track); }
    /// Name of the animation playing on the track, "" when none.
    std::string CurrentAnimationName(int track = 0) const;

    /// Names the rig file for the next Reload (nothing changes until then).
    void SetSkeletonData(const std::string& rigFile) { skeletonData = rigFile; }
    /// Drops the tracks and the part objects, loads skeletonData and builds the parts
    /// anew, starts animationName on track 0 and poses the parts at once, so the new rig
    /// shows in the frame this is called in. A rig file that fails to load logs the error
    /// and leaves the object without parts.
    void Reload();

    RigSkeleton& Skeleton();
    const RigData* data() const { return skeleton_.data(); }
    bool valid() const { return skeleton_.data() != nullptr; }

    /// Runs at every completion of any track, after the entry's own Complete.
    std::function<void(int track, const std::string& animation)> onComplete;

    /// Advances the tracks by dt seconds (already scaled), runs the completion callbacks
    /// and poses the part objects. LateUpdate calls it with the frame's time.
    void Tick(double dt);

    /// On creation: loads the rig and builds the parts, unless a call before it (Reload,
    /// SetAnimation, Skeleton) already did.
    void Awake() override;
    /// Every frame after the Update hooks and the sequences: advances and poses the rig
    /// with the game's delta time. Must not be relied on by other LateUpdates for order.
    void LateUpdate() override;

  protected:
    /// Makes one part object per rig part under this object, in drawing order.
    virtual void BuildParts(const RigData& data) = 0;
    /// Destroys the part objects at once.
    virtual void DestroyParts() = 0;
    /// Copies the pose onto the part objects.
    virtual void ApplyPose(const RigSkeleton& skeleton) = 0;

  private:
    void EnsureBuilt();
    void Build();
    void Pose();
    const RigAnimation* Find(int track, const std::string& name);

    RigSkeleton skeleton_;
    RigAnimationState state_;
    bool built_ = false;
};

}  // namespace qb
