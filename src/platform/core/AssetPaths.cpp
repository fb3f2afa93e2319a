/*
 * Finds the assets folder, remembers it for the process and names files relative to it. The first
 * call to AssetsDir searches the candidates and keeps the result, while SetAssetsDir replaces it
 * at any time. Paths pass through Absolute before they are stored or compared, so different
 * spellings of one folder match.
 */
#include "platform/core/AssetPaths.h"

#include "platform/core/SdlLibrary.h"

#include <optional>

namespace qb {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& Chosen() {
    static std::optional<fs::path> chosen;
    return chosen;
}

fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    // The weak form accepts paths whose last parts do not exist yet. On an error the path is only
    // tidied and may stay relative.
    fs::path out = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : out;
}

}  // namespace

fs::path ExecutableDir() {
    // Linux says where the program is without SDL, so a headless run need not load it.
    std::error_code ec;
    if (const fs::path self = fs::read_symlink("/proc/self/exe", ec); !ec)
        return Absolute(self.parent_path());
    // SDL_GetBasePath needs no initialised subsystem and knows each platform's way.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        // SDL hands over ownership of the string, and the path has already copied it.
        SDL_free(base);
        return Absolute(dir);
    }
    return fs::current_path(ec);
}

std::vector<fs::path> CandidateAssetsDirs() {
    const fs::path exe = ExecutableDir();
    return {exe / "assets", Absolute(exe / QB_DATA_FROM_BIN / "assets")};
}

const fs::path& AssetsDir() {
    std::optional<fs::path>& chosen = Chosen();
    if (!chosen) {
        const std::vector<fs::path> candidates = CandidateAssetsDirs();
        chosen = Absolute(candidates.front());
        for (const fs::path& c : candidates) {
            std::error_code ec;
            if (fs::is_directory(c, ec)) {
                chosen = Absolute(c);
                break;
            }
        }
    }
    // The reference is to the stored path itself, so a later SetAssetsDir changes what earlier
    // callers see through it.
    return *chosen;
}

void SetAssetsDir(const fs::path& folder) {
    Chosen() = Absolute(folder);
}

std::string AssetDisplayName(const fs::path& file) {
    // Relative to the folder holding assets/: in a source tree that names test data as
    // the repository does too (tests/...).
    const fs::path rel = Absolute(file).lexically_relative(AssetsDir().parent_path());
    // A leading ".." means the file lies outside that folder; an empty result means no relative
    // path exists, as between two drives.
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.string();
}

std::string MissingAssetPart(const fs::path& folder) {
    static const char* const kRequired[] = {"scenes/LoadingScene.json",
                                            "scenes/GamePlay.json",
                                            "settings/settings.json",
                                            "levels/level1.json",
                                            "templates",
                                            "sprites",
                                            "sounds",
                                            "rigs",
                                            "animators"};
    std::error_code ec;
    // Checked first, so a missing folder is not reported as a missing scene file.
    if (!fs::is_directory(folder, ec)) return "the folder itself";
    for (const char* part : kRequired) {
        if (!fs::exists(folder / part, ec)) return part;
    }
    return "";
}

}  // namespace qb
