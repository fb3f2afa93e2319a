/*
 * Validates sprites, rigs and animators, collecting all errors instead of stopping at the first,
 * and keeps a one-line note that lets later starts skip the work. CheckedAssets hashes the program
 * file and the checked folders when constructed, compares the result with the note, and writes it
 * back when Passed is called. The hash depends on order, so file lists are sorted before they are
 * fed in. It covers more folders than CheckAssets reads, because the note stands for the other
 * start-up checks as well.
 */
#include "content/AssetCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/RigData.h"
#include "platform/core/AtomicFile.h"
#include "platform/render/SvgInfo.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// The folders the start-up checks read, and the kind of file they read in each.
constexpr std::pair<const char*, const char*> kCheckedFolders[] = {{"sprites", ".svg"},
                                                                   {"rigs", ".json"},
                                                                   {"animators", ".json"},
                                                                   {"templates", ".json"},
                                                                   {"ui", ".json"}};

std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& ext) {
    std::vector<fs::path> out;
    // A missing folder gives an empty list, so it produces no errors by itself.
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the error messages in the same order from run
    // to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The same as plain strings in byte order, for the fingerprint that every start with a
// note takes: comparing paths part by part cost more than listing the files.
std::vector<std::string> FileNamesWithExtension(const fs::path& folder, std::string_view ext) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms don't throw: a folder that is missing or can't be read simply ends the
    // loop.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string& name = it->path().native();
        // The suffix is compared first, so only names that match need the file type looked up.
        if (name.ends_with(ext) && it->is_regular_file(ec)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Display(const fs::path& assetsDir, const fs::path& file) {
    return "assets/" + fs::relative(file, assetsDir).generic_string();
}

void CheckSprites(const fs::path& assetsDir, std::vector<std::string>& errors) {
    for (const fs::path& svg : FilesWithExtension(assetsDir / "sprites", ".svg")) {
        std::ifstream in(svg, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        qb::SvgInfo info;
        std::string error;
        // The stream is false here when the file could not be opened; otherwise the message comes
        // from the parser.
        if (!in || !qb::ParseSvgInfo(text.str(), info, error)) {
            errors.push_back(Display(assetsDir, svg) + ": " + (in ? error : "could not open"));
        }
    }
}

void CheckRigs(const fs::path& assetsDir, std::vector<std::string>& errors) {
    const fs::path sprites = assetsDir / "sprites";
    for (const fs::path& rigFile : FilesWithExtension(assetsDir / "rigs", ".json")) {
        std::string error;
        auto rig = qb::RigData::TryLoad(rigFile.string(), error);
        if (!rig) {
            errors.push_back(error);
            // A rig that failed to load has no sprite list to go through.
            continue;
        }
        // Sprites that parts show at rest or swap to in an animation.
        for (const std::string& sprite : rig->sprites()) {
            if (!sprite.empty() && !fs::exists(sprites / sprite)) {
                errors.push_back(Display(assetsDir, rigFile) +
                                 ": expected existing sprites, no file assets/sprites/" + sprite);
            }
        }
    }
}

void CheckAnimators(const fs::path& assetsDir, std::vector<std::string>& errors) {
    for (const fs::path& file : FilesWithExtension(assetsDir / "animators", ".json")) {
        std::string error;
        if (!qb::AnimatorController::TryLoad(file.string(), error)) errors.push_back(error);
    }
}

// 64-bit FNV-1a, fed piece by piece.
struct Fnv {
    uint64_t hash = 14695981039346656037ull;
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, a negative char would be sign-extended and flip the upper 56 bits
            // as well.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        hash ^= 0xff;  // a separator, so "ab"+"c" differs from "a"+"bc"
        hash *= 1099511628211ull;
    }
    std::string Hex() const {
        // Sixteen hex digits and the terminating zero; the padding keeps leading zeros, so the
        // length is constant.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
    // One stat per file: a start with a note fingerprints every checked file.
    void AddFile(const std::string& file) {
        struct stat st {};
        const bool ok = ::stat(file.c_str(), &st) == 0;
        Add(file);
        // A 120-byte file changed at second 5, nanosecond 7 adds "120:5.7". If stat fails, the
        // name still counts, with "0:0" in place of size and time.
        Add(ok ? std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                     std::to_string(st.st_mtim.tv_nsec)
               : "0:0");
    }
};

fs::path ProgramFile() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, and the constructor then leaves the program out of
    // the fingerprint.
    return ec ? fs::path() : self;
}

}  // namespace

std::vector<std::string> CheckAssets(const fs::path& assetsDir) {
    std::vector<std::string> errors;
    CheckSprites(assetsDir, errors);
    CheckRigs(assetsDir, errors);
    CheckAnimators(assetsDir, errors);
    return errors;
}

CheckedAssets::CheckedAssets(const fs::path& assetsDir, fs::path noteFile)
    : noteFile_(std::move(noteFile)) {
    // needsCheck_ keeps its initial true, and Passed will write nothing.
    if (noteFile_.empty()) return;
    Fnv fnv;
    // A new build may check more than the one that wrote the note.
    if (const fs::path self = ProgramFile(); !self.empty()) fnv.AddFile(self.string());
    for (const auto& [folder, ext] : kCheckedFolders)
        for (const std::string& file : FileNamesWithExtension(assetsDir / folder, ext))
            fnv.AddFile(file);
    fingerprint_ = fnv.Hex();
    std::string note;
    if (std::ifstream in(noteFile_); in) std::getline(in, note);
    // A missing note leaves the string empty, which never equals the 16-digit fingerprint, so the
    // checks run. getline drops the newline that Passed adds.
    needsCheck_ = note != fingerprint_;
}

fs::path CheckedAssetsNote(const fs::path& dataFolder, const fs::path& cacheFolder,
                           const fs::path& assetsDir) {
    if (!dataFolder.empty()) return dataFolder / "checked-assets.txt";
    if (cacheFolder.empty()) return {};
    Fnv fnv;
    std::error_code ec;
    // Different spellings of the same folder should lead to one note; if the path can't be
    // resolved, it is used as given.
    const fs::path assets = fs::weakly_canonical(assetsDir, ec);
    fnv.Add((ec ? assetsDir : assets).generic_string());
    // Only the program's path goes into the name. A rebuild in place therefore reuses the same
    // note file, and the fingerprint inside it no longer matches.
    fnv.Add(ProgramFile().generic_string());
    return cacheFolder / ("checked-assets-" + fnv.Hex() + ".txt");
}

void CheckedAssets::Passed() const {
    // Nothing is written when the note already matches.
    if (noteFile_.empty() || !needsCheck_) return;
    std::string unwritten;
    // The fingerprint dates from construction, so a file edited since then causes a mismatch on
    // the next start. The write error is dropped on purpose: the cost is one more check.
    qb::WriteFileAtomically(noteFile_, fingerprint_ + "\n", unwritten);
}

}  // namespace content
