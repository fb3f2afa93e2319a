// A character rig loaded from assets/rigs/*.json (format: docs/rigs.md): SVG parts in a
// hierarchy and named keyframed animations. Immutable once loaded and shared by every
// animator that plays it; files are cached by path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimJson.h"
#include "platform/anim/KeyCurve.h"

namespace qb {

enum class RigMaskMode { None, Inside, Outside };
enum class RigProperty { Rotation, X, Y, ScaleX, ScaleY, Alpha, Sprite };

struct RigPart {
    std::string name;
    int parent = -1;  // index into parts(), -1 for a root part
    int sprite = 0;   // index into sprites()
    float x = 0, y = 0;
    float width = 1, height = 1;
    float pivotX = 0.5f, pivotY = 0.5f;
    float rotation = 0;
    int order = 0;
    int mask = -1;  // index of the part whose shape masks this one
    RigMaskMode maskMode = RigMaskMode::None;
    bool isMask = false;  // some part names this one as its mask
};

struct RigTimeline {
    int part = 0;
    RigProperty property = RigProperty::Rotation;
    KeyCurve curve;  // sprite timelines hold indices into sprites()
};

struct RigAnimation {
    std::string name;
    float duration = 0;
    std::vector<RigTimeline> timelines;
};

class RigData {
  public:
    /// Loads a rig (cached): an absolute path, or a file name under the rig folder.
    /// Throws AnimDataError (a JsonError) naming the file, the JSON pointer and what was expected.
    static std::shared_ptr<const RigData> Load(const std::string& name);
    /// As Load, but returns null and puts the message into error.
    static std::shared_ptr<const RigData> TryLoad(const std::string& name, std::string& error);
    /// Folder that relative names are looked up in (default: assets/rigs of the source tree).
    static void SetFolder(std::string folder);
    static const std::string& folder();
    /// Forgets every cached rig; animators keep the data they hold.
    static void ClearCache();

    /// The file as shown in messages ("assets/rigs/dog_skin1.json").
    const std::string& file() const { return file_; }
    const std::vector<RigPart>& parts() const { return parts_; }
    /// Part indices, parents before children.
    const std::vector<int>& evaluationOrder() const { return evaluationOrder_; }
    /// Part indices in drawing order (by "order", then by position in the file).
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    const std::vector<std::string>& sprites() const { return sprites_; }
    const std::vector<RigAnimation>& animations() const { return animations_; }

    int FindPart(const std::string& name) const;
    const RigAnimation* FindAnimation(const std::string& name) const;

  private:
    friend class RigLoader;
    int InternSprite(const std::string& path);
    void Finish();  // orders and mask flags, after all parts are known

    std::string file_;
    std::vector<RigPart> parts_;
    std::vector<int> evaluationOrder_;
    std::vector<int> drawOrder_;
    std::vector<std::string> sprites_;
    std::vector<RigAnimation> animations_;
};

}  // namespace qb
