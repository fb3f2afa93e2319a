// The levels the player imported from share codes, each a level file in the user data
// folder (<data>/levels/shared-<crc>.json, named by the CRC-32 of its compact text, so a
// level imported twice is kept once). They are checked as the built-in levels are, by the
// same loader: a code whose level fails is refused before anything is written, and a
// stored file that no longer loads is listed with the loader's message. A run without a
// data folder keeps its imports in memory. One per runtime, as a system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Json.h"
#include "platform/core/Template.h"

namespace qb {
class Runtime;
class TemplateLibrary;
}  // namespace qb

class ImportedLevels : public qb::EngineSystem {
  public:
    struct Level {
        std::string id;  // 8 hex digits
        std::string title;
        std::string file;  // as named in messages
        qb::Json doc;
        /// The loader's message when the stored file does not load; "" when it plays.
        std::string error;
    };

    struct Outcome {
        bool imported = false;
        /// For the player: what went wrong, or that the level is now in the list.
        std::string message;
        std::string id;
    };

    /// `folder` empty: imports live in memory for this run. `templates` are those the
    /// level files place.
    ImportedLevels(std::filesystem::path folder, const qb::TemplateLibrary* templates);
    static ImportedLevels* Of(const qb::Runtime& rt);

    /// Decodes and checks a pasted code, then stores its level; nothing changes when any
    /// step fails.
    Outcome Import(std::string_view code);
    /// Newest first.
    const std::vector<Level>& levels() const { return levels_; }
    const Level* Find(const std::string& id) const;
    /// The layout of an imported level, for the level scene.
    qb::Template TemplateOf(const Level& level) const;

    /// A level's name for lists: its description's words before a colon, shortened.
    static std::string TitleOf(const qb::Json& doc, const std::string& id);

  private:
    void Scan();

    std::filesystem::path folder_;
    const qb::TemplateLibrary* templates_;
    std::vector<Level> levels_;
};
