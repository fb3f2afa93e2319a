#include "content/AssetCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/RigData.h"
#include "platform/render/SvgInfo.h"

namespace content {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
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

}  // namespace

std::vector<std::string> CheckAssets(const fs::path& assetsDir) {
    std::vector<std::string> errors;
    CheckSprites(assetsDir, errors);
    CheckRigs(assetsDir, errors);
    CheckAnimators(assetsDir, errors);
    return errors;
}

}  // namespace content
