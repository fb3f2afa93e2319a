// The scripted input of a headless run: pointer, key and UI-tap events by frame number,
// loaded from JSON and fed into qb::Input (and the UI) before each frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace qb {

class Input;

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Tap };
    int frame = 0;
    Kind kind = Kind::PointerMove;
    bool hasPosition = false;
    bool worldSpace = false;  // position in world units (else pixels of a 1080x1920 screen)
    Vec2 position{};
    std::string name;  // key name or tapped object name
};

class InputScript {
  public:
    /// Loads and validates a script file; on failure returns nullopt with an error that
    /// names the file, the JSON pointer and what was expected.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& source,
                                            std::string& error);

    using WorldToScreen = std::function<Vec2(Vec2 world)>;
    using WorldToWorld = std::function<Vec2(Vec2 world)>;
    using Tapper = std::function<bool(const std::string& objectName)>;
    /// Feeds the events of this frame, in file order. Screen positions are scaled from the
    /// 1080x1920 reference to the current screen size. A world position goes in as the
    /// pixel `toScreen` gives and, exactly, as the world point `toWorld` gives (the point
    /// itself when unset).
    void Apply(int frame, Input& input, Vec2 screenSize, const WorldToScreen& toScreen,
               const Tapper& tap, const WorldToWorld& toWorld = nullptr) const;
    /// Where the scripted pointer rests before its first event: the top-left corner of the
    /// largest 9:16 area centred on the screen, the reference screen's own corner. The view
    /// is fitted around that area, so the level sees the pointer at the same place on every
    /// screen shape, and the drawing's pointer body has flown the same way when the stroke
    /// starts.
    static Vec2 RestingPointer(Vec2 screenSize);
    const std::vector<InputEvent>& events() const { return events_; }
    int lastFrame() const;

  private:
    std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
};

}  // namespace qb
