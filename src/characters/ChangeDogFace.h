// Dresses the dogs for their states: the worn skin's rig and face, the state's animation,
// the eye sockets and pupils while a bee is near, the poison-death puff; and the dog on
// the win panel in the worn skin. One per level scene, reached through `gcon.changeFace`.
#pragma once

#include <string>
#include <vector>

#include "characters/StateDog.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {
class RigAnimator;
class UiRigAnimator;
}  // namespace qb
class DogController;

class ChangeDogFace : public qb::Component {
  public:
    // One entry per skin, index = skin id - 1.
    std::vector<std::string> dogSkins;  // rig files
    std::vector<std::string> dogs;      // face sprites
    std::vector<std::string> eyeHole;   // eye-socket sprites (also the socket mask)
    std::vector<std::string> eyeL;      // left pupils
    std::vector<std::string> eyeR;      // right pupils

    // The face layout every skin shares, in the dog's eye space: where the socket sits, how
    // far the pupils' rest points lie left and right of its middle, and how far the face
    // sprite moves from where the dog template put it.
    qb::Vec2 eyeHolePosition{};
    float eyeRestOffset = 0.0f;
    qb::Vec2 faceOffset{};
    // Skins (by id) whose left pupil is a whole eye of its own that looks out of the face:
    // it is drawn outside the socket mask and its rest point is scaled by wholeLeftEyeScale.
    std::vector<int> wholeLeftEyeSkins;
    float wholeLeftEyeScale = 1.0f;

    /// True when the skin's left pupil is a whole eye (see wholeLeftEyeSkins).
    bool HasWholeLeftEye(int skin) const;

    /// Shows the state on the dog. A repeat of the state already shown does nothing,
    /// unless it is the first change (which also puts the skin's face sprite on).
    void ChangeDFace(DogController* dog, StateDog state, bool firstChange);
    /// The win panel's dog in the worn skin, playing "win".
    void ChangeWinSkin(qb::UiRigAnimator* dog);

    /// Reloads a world rig with its current data and a new starting animation; the new
    /// pose shows in the same frame.
    static void ReloadDataAssetAnim(qb::RigAnimator* skelData, const std::string& animationName);
    /// The same for a rig on the UI.
    static void ReloadDataAssetGraphic(qb::UiRigAnimator* skelData,
                                       const std::string& animationName);

    /// The body animation of a state ("" for none).
    static std::string AnimationOf(StateDog state);

  private:
    /// Index of the worn skin in the arrays (the first skin for an unknown id).
    size_t SkinIndex() const;
    static const std::string& At(const std::vector<std::string>& list, size_t index);
};
