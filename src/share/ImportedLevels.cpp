/*
 * Keeps the list of imported levels and mirrors it to files when there is a folder. The
 * constructor fills the list once through Scan; after that only Import adds to it. Import decodes
 * the code, checks the level, looks for a duplicate, writes the file and only then touches the
 * list, so a failure at any step leaves the list as it was.
 */
#include "share/ImportedLevels.h"

#include <algorithm>
#include <cstdio>

#include "level/LevelLayouts.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Deflate.h"
#include "platform/core/Runtime.h"
#include "share/ShareCode.h"

namespace {

constexpr const char* kFilePrefix = "shared-";
constexpr size_t kTitleChars = 30;

// The id depends only on the level's compact text, so equal levels get equal ids. The buffer holds
// eight digits, padded with zeros on the left, and the terminator: 0x1a2b becomes "00001a2b".
std::string IdOf(const qb::Json& doc) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", qb::Crc32(ShareCode::CanonicalText(doc)));
    return hex;
}

}  // namespace

ImportedLevels::ImportedLevels(std::filesystem::path folder, const qb::TemplateLibrary* templates)
    : folder_(std::move(folder)), templates_(templates) {
    Scan();
}

ImportedLevels* ImportedLevels::Of(const qb::Runtime& rt) {
    return rt.GetSystem<ImportedLevels>();
}

std::string ImportedLevels::TitleOf(const qb::Json& doc, const std::string& id) {
    std::string title;
    if (const auto it = doc.find("description"); it != doc.end() && it->is_string())
        title = it->get<std::string>().substr(0, it->get<std::string>().find(':'));
    // Shown in the list: no line breaks or other control characters from outside.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (title.size() > kTitleChars) {
        // Sizes are in bytes: 27 kept bytes and three dots make 30. If a three-byte character
        // fills bytes 26 to 28, title[27] is a continuation byte, so the cut moves back to 26 and
        // the whole character is dropped.
        size_t cut = kTitleChars - 3;
        // Never in the middle of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title = title.substr(0, cut) + "...";
    }
    // Also catches a title that held nothing but control characters, since those are spaces by
    // now.
    if (title.find_first_not_of(' ') == std::string::npos)
        title = "Shared level " + id.substr(0, 4);
    return title;
}

void ImportedLevels::Scan() {
    if (folder_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return;
    std::vector<std::pair<std::filesystem::file_time_type, Level>> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind(kFilePrefix, 0) != 0 ||
            entry.path().extension() != ".json") {
            continue;
        }
        Level level;
        // The id is taken from the file name and not computed again from the content.
        level.id = entry.path().stem().string().substr(std::string_view(kFilePrefix).size());
        level.file = entry.path().string();
        // A file that fails is not skipped: its message goes into `error` and the level is still
        // listed.
        try {
            level.doc = qb::LoadJsonFile(entry.path());
            level.error = LevelLayouts::Check(level.doc, level.file, templates_);
        } catch (const qb::JsonError& e) {
            level.error = e.what();
        }
        level.title = TitleOf(level.doc.is_object() ? level.doc : qb::Json::object(), level.id);
        found.emplace_back(entry.last_write_time(ec), std::move(level));
    }
    // Newest first; files with the same time are ordered by id, so the order does not depend on
    // how the directory is read.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.id < b.second.id;
    });
    for (auto& [time, level] : found)
        levels_.push_back(std::move(level));
}

ImportedLevels::Outcome ImportedLevels::Import(std::string_view code) {
    Outcome outcome;
    std::string error;
    const auto doc = ShareCode::Decode(code, error);
    if (!doc) {
        outcome.message = error;
        return outcome;
    }
    if (const std::string why = LevelLayouts::Check(*doc, "share code", templates_); !why.empty()) {
        outcome.message = "This level cannot be played: " + why;
        return outcome;
    }
    // Set before the save, so a failed write also returns an id; callers must go by `imported`.
    outcome.id = IdOf(*doc);
    if (Find(outcome.id)) {
        outcome.imported = true;
        outcome.message = "You have this level already.";
        return outcome;
    }
    Level level;
    level.id = outcome.id;
    level.title = TitleOf(*doc, level.id);
    level.doc = *doc;
    level.file = "share code";
    if (!folder_.empty()) {
        const std::filesystem::path path = folder_ / (kFilePrefix + level.id + ".json");
        if (!qb::WriteFileAtomically(path, doc->dump(2) + "\n", error)) {
            outcome.message = "The level could not be saved: " + error;
            return outcome;
        }
        level.file = path.string();
    }
    // Inserting at the front keeps the newest first, but it invalidates every pointer from Find
    // and every reference into levels() obtained earlier.
    levels_.insert(levels_.begin(), std::move(level));
    outcome.imported = true;
    outcome.message = "Imported \"" + levels_.front().title + "\".";
    return outcome;
}

// The pointer leads into `levels_` and holds only until the next level is added.
const ImportedLevels::Level* ImportedLevels::Find(const std::string& id) const {
    for (const Level& level : levels_)
        if (level.id == id) return &level;
    return nullptr;
}

qb::Template ImportedLevels::TemplateOf(const Level& level) const {
    return LevelLayouts::FromDocument(level.doc, level.file, "Shared" + level.id, templates_);
}
