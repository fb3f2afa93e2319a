/*
 * Picks a window's renderer kind from the setting and a probe for a graphics device, and tells
 * from a GL driver's name whether it rasterises on the CPU.
 */
#include "platform/render/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qb {

RendererChoice ChooseRenderer(const char* setting, bool hasGraphicsDevice) {
    const std::string value = setting ? setting : "";
    RendererChoice choice;
    if (value == "accelerated" || value == "software") {
        choice.kind = value == "software" ? RendererKind::Software : RendererKind::Accelerated;
        choice.forced = true;
        return choice;
    }
    // The match is case-sensitive, so "Software" lands here: it gets a note and is then treated
    // like "auto".
    if (!value.empty() && value != "auto") {
        choice.note = std::string(kRendererVariable) +
                      ": expected accelerated, software or auto (got '" + value +
                      "'); choosing by the machine";
    }
    choice.kind = hasGraphicsDevice ? RendererKind::Accelerated : RendererKind::Software;
    return choice;
}

bool HasGraphicsDevice() {
#ifdef __linux__
    // Unset, empty or starting with '0' lets the probe go on; "1" or "true" ends it here.
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && *soft != '0') {
        return false;
    }
    // With an error code, a missing or unreadable directory ends the loop instead of throwing, and
    // the answer is false.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Entries must stay lower case, since they are sought inside the lowered name.
    constexpr std::array<std::string_view, 6> kRasterisers = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"};
    return std::any_of(kRasterisers.begin(), kRasterisers.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

}  // namespace qb
