// What the renderer needs to know about an SVG file before rasterising it: that it is
// well-formed XML with an <svg> root, and its natural size (hence aspect).
#pragma once

#include <string>
#include <string_view>

namespace qb {

struct SvgInfo {
    float width = 0.0f;  // natural size in SVG user units (pixels at 96 dpi)
    float height = 0.0f;
    float Aspect() const { return height > 0.0f ? width / height : 1.0f; }
};

/// Reads the root's width and height (absolute lengths) or, failing those, its viewBox.
/// The rasteriser accepts truncated and broken files silently, so the whole document's
/// tag structure is checked here. On failure returns false and says what is wrong in
/// `error` ("line 3: expected </g>, found </svg>"), without the file name.
bool ParseSvgInfo(std::string_view text, SvgInfo& out, std::string& error);

}  // namespace qb
