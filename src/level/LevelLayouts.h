// The level layouts in assets/levels: one JSON file per level (level1.json, level2.json,
// ...), each the object tree of one layout with a MapController on its root. Layouts are
// validated as they are built; a layout that fails leaves nothing behind and says why
// (file, JSON pointer, what was expected). docs/levels.md describes the format.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Template.h"

namespace qb {
class GameObject;
class TemplateLibrary;
class Transform;
}  // namespace qb

class LevelLayouts {
  public:
    /// The level files of a folder, level1.json upwards until the first missing number.
    /// Throws JsonError for a level file beyond a gap (level3.json without level2.json).
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& folder);
    /// One template per level file, in level order, each reading its file when first
    /// spawned. A file that does not parse or build gives a template whose Spawn returns
    /// null and sets LastError().
    static std::vector<qb::Template> Load(const std::filesystem::path& folder,
                                          const qb::TemplateLibrary* templates);
    /// Builds one level file's layout under the parent and checks it; throws JsonError and
    /// leaves nothing behind on any fault. Creation hooks wait for the caller's build scope.
    static qb::GameObject* Build(const qb::Json& doc, const std::string& file,
                                 const qb::TemplateLibrary* templates, qb::Transform* parent);
    /// A template that builds this level file (named `file` in messages); as Load's.
    static qb::Template FromDocument(const qb::Json& doc, const std::string& file,
                                     const std::string& name, const qb::TemplateLibrary* templates);
    /// Builds and discards one level file without running a creation hook; the loader's
    /// message when it fails, "" when it is sound.
    static std::string Check(const qb::Json& doc, const std::string& file,
                             const qb::TemplateLibrary* templates);
    /// Check of one level file, read from `path`.
    static std::string CheckFile(const std::filesystem::path& path,
                                 const qb::TemplateLibrary* templates);
    /// Builds and discards every layout of the folder without running a creation hook;
    /// returns one message per faulty file (empty when all are sound).
    static std::vector<std::string> Validate(const std::filesystem::path& folder,
                                             const qb::TemplateLibrary* templates);
    /// Why the last layout that failed to spawn failed.
    static const std::string& LastError();
};
