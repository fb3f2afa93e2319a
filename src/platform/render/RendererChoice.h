// Which SDL renderer a window gets. A GL driver that rasterises on the CPU costs several
// times what SDL's own software renderer does and maps megabytes of driver, so such a
// machine counts as having no graphics hardware. QUELLBROOK_RENDERER overrides the guess.
#pragma once

#include <string>
#include <string_view>

namespace qb {

enum class RendererKind { Accelerated, Software };

struct RendererChoice {
    RendererKind kind = RendererKind::Software;
    bool forced = false;  // named by the setting; no second guess after creation
    std::string note;     // why a setting was ignored; empty when it was fine
};

/// The environment variable naming the renderer: "accelerated", "software" or "auto".
inline constexpr const char* kRendererVariable = "QUELLBROOK_RENDERER";

/// The choice from the setting's value (null or empty: automatic) and whether the machine
/// has a graphics device. An unknown value chooses automatically and says so in `note`.
RendererChoice ChooseRenderer(const char* setting, bool hasGraphicsDevice);

/// Whether this machine shows a graphics device GL could drive (Linux: a DRI node, and
/// LIBGL_ALWAYS_SOFTWARE unset); true elsewhere, where SDL knows better.
bool HasGraphicsDevice();

/// Whether a GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, swrast, ...).
bool IsSoftwareGl(std::string_view glRenderer);

}  // namespace qb
