// Starting SDL's video for a window.
#pragma once

namespace qb {

/// SDL_InitSubSystem(SDL_INIT_VIDEO), without the X input method's compose table: the
/// game reads keys and the pointer but never text typed in, and libX11 parses the
/// locale's table (some 5700 lines) when SDL opens the method, which cost each launch about
/// 8 ms before its first frame. A table the player named in XCOMPOSEFILE is still read.
/// Returns SDL's result (0 when started).
int StartVideo();

}  // namespace qb
