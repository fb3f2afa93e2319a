// SDL_image, opened the first time a picture is rasterised or saved instead of at launch:
// a start whose sprites all come from the raster cache never loads it, nor the image
// format libraries it brings along (PNG, JPEG, TIFF, WebP and their compressors), which
// keeps them out of the start's time and memory.
#pragma once

#include <string>

struct SDL_RWops;
struct SDL_Surface;

namespace qb::ImageLibrary {

/// IMG_LoadSizedSVG_RW: the SVG read from `source` at that size, or null with SDL's error
/// set (also when the library cannot be opened). Does not close `source`.
SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height);
/// IMG_SavePNG: 0 when written, else -1 with SDL's error set.
int SavePng(SDL_Surface* surface, const char* file);
/// The SDL_image the game was built against, as "SDL_image 2.6.3".
std::string Version();

}  // namespace qb::ImageLibrary
