// SDL and SDL_ttf, opened when the program first calls one of their functions instead of
// when it starts: a headless run, which draws nothing and plays nothing, never loads them
// nor the sixty-odd libraries they bring (X11, Wayland, PulseAudio, ALSA, ...), which cost
// a process about 10 ms before main.
//
// Include this header instead of <SDL.h> and <SDL_ttf.h>. Each function the program calls
// has a line at the end naming it: the name then stands for the function's address,
// looked up once per place it is called from. The program does not link SDL, so a
// function called without a line here fails the link with "undefined reference to
// `SDL_...'": add its line.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

namespace qb {

/// The address of the SDL (SDL_...) or SDL_ttf (TTF_...) function of that name, opening
/// the library on first use. A library or function that cannot be found ends the program
/// with a message naming it: the caller cannot go on without the function.
void* SdlSymbol(const char* name);

}  // namespace qb

// clang-format off
#define QB_SDL_FUNCTION(name)                                                        \
    ([]() -> decltype(&::name) {                                                     \
        static const auto function = reinterpret_cast<decltype(&::name)>(::qb::SdlSymbol(#name)); \
        return function;                                                             \
    }())

#define SDL_CloseAudioDevice QB_SDL_FUNCTION(SDL_CloseAudioDevice)
#define SDL_ConvertSurfaceFormat QB_SDL_FUNCTION(SDL_ConvertSurfaceFormat)
#define SDL_CreateRGBSurfaceWithFormat QB_SDL_FUNCTION(SDL_CreateRGBSurfaceWithFormat)
#define SDL_CreateRGBSurfaceWithFormatFrom QB_SDL_FUNCTION(SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateRenderer QB_SDL_FUNCTION(SDL_CreateRenderer)
#define SDL_CreateSoftwareRenderer QB_SDL_FUNCTION(SDL_CreateSoftwareRenderer)
#define SDL_CreateTexture QB_SDL_FUNCTION(SDL_CreateTexture)
#define SDL_CreateTextureFromSurface QB_SDL_FUNCTION(SDL_CreateTextureFromSurface)
#define SDL_CreateWindow QB_SDL_FUNCTION(SDL_CreateWindow)
#define SDL_Delay QB_SDL_FUNCTION(SDL_Delay)
#define SDL_DestroyRenderer QB_SDL_FUNCTION(SDL_DestroyRenderer)
#define SDL_DestroyTexture QB_SDL_FUNCTION(SDL_DestroyTexture)
#define SDL_DestroyWindow QB_SDL_FUNCTION(SDL_DestroyWindow)
#define SDL_FreeSurface QB_SDL_FUNCTION(SDL_FreeSurface)
#define SDL_GL_GetProcAddress QB_SDL_FUNCTION(SDL_GL_GetProcAddress)
#define SDL_GetBasePath QB_SDL_FUNCTION(SDL_GetBasePath)
#define SDL_GetClipboardText QB_SDL_FUNCTION(SDL_GetClipboardText)
#define SDL_GetCurrentVideoDriver QB_SDL_FUNCTION(SDL_GetCurrentVideoDriver)
#define SDL_GetDisplayBounds QB_SDL_FUNCTION(SDL_GetDisplayBounds)
#define SDL_GetDisplayUsableBounds QB_SDL_FUNCTION(SDL_GetDisplayUsableBounds)
#define SDL_GetError QB_SDL_FUNCTION(SDL_GetError)
#define SDL_GetKeyName QB_SDL_FUNCTION(SDL_GetKeyName)
#define SDL_GetNumVideoDisplays QB_SDL_FUNCTION(SDL_GetNumVideoDisplays)
#define SDL_GetPerformanceCounter QB_SDL_FUNCTION(SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency QB_SDL_FUNCTION(SDL_GetPerformanceFrequency)
#define SDL_GetPrefPath QB_SDL_FUNCTION(SDL_GetPrefPath)
#define SDL_GetRenderTarget QB_SDL_FUNCTION(SDL_GetRenderTarget)
#define SDL_GetRendererInfo QB_SDL_FUNCTION(SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize QB_SDL_FUNCTION(SDL_GetRendererOutputSize)
#define SDL_GetTextureAlphaMod QB_SDL_FUNCTION(SDL_GetTextureAlphaMod)
#define SDL_GetTextureBlendMode QB_SDL_FUNCTION(SDL_GetTextureBlendMode)
#define SDL_GetTextureColorMod QB_SDL_FUNCTION(SDL_GetTextureColorMod)
#define SDL_GetWindowFlags QB_SDL_FUNCTION(SDL_GetWindowFlags)
#define SDL_GetWindowFromID QB_SDL_FUNCTION(SDL_GetWindowFromID)
#define SDL_GetWindowID QB_SDL_FUNCTION(SDL_GetWindowID)
#define SDL_GetWindowPixelFormat QB_SDL_FUNCTION(SDL_GetWindowPixelFormat)
#define SDL_GetWindowPosition QB_SDL_FUNCTION(SDL_GetWindowPosition)
#define SDL_GetWindowSize QB_SDL_FUNCTION(SDL_GetWindowSize)
#define SDL_HasClipboardText QB_SDL_FUNCTION(SDL_HasClipboardText)
#define SDL_Init QB_SDL_FUNCTION(SDL_Init)
#define SDL_InitSubSystem QB_SDL_FUNCTION(SDL_InitSubSystem)
#define SDL_LoadFunction QB_SDL_FUNCTION(SDL_LoadFunction)
#define SDL_LoadObject QB_SDL_FUNCTION(SDL_LoadObject)
#define SDL_LockAudioDevice QB_SDL_FUNCTION(SDL_LockAudioDevice)
#define SDL_LockSurface QB_SDL_FUNCTION(SDL_LockSurface)
#define SDL_LockTexture QB_SDL_FUNCTION(SDL_LockTexture)
#define SDL_LogWarn QB_SDL_FUNCTION(SDL_LogWarn)
#define SDL_OpenAudioDevice QB_SDL_FUNCTION(SDL_OpenAudioDevice)
#define SDL_PauseAudioDevice QB_SDL_FUNCTION(SDL_PauseAudioDevice)
#define SDL_PixelFormatEnumToMasks QB_SDL_FUNCTION(SDL_PixelFormatEnumToMasks)
#define SDL_PollEvent QB_SDL_FUNCTION(SDL_PollEvent)
#define SDL_QueryTexture QB_SDL_FUNCTION(SDL_QueryTexture)
#define SDL_Quit QB_SDL_FUNCTION(SDL_Quit)
#define SDL_QuitSubSystem QB_SDL_FUNCTION(SDL_QuitSubSystem)
#define SDL_RWFromConstMem QB_SDL_FUNCTION(SDL_RWFromConstMem)
#define SDL_RWclose QB_SDL_FUNCTION(SDL_RWclose)
#define SDL_RenderClear QB_SDL_FUNCTION(SDL_RenderClear)
#define SDL_RenderCopy QB_SDL_FUNCTION(SDL_RenderCopy)
#define SDL_RenderCopyExF QB_SDL_FUNCTION(SDL_RenderCopyExF)
#define SDL_RenderCopyF QB_SDL_FUNCTION(SDL_RenderCopyF)
#define SDL_RenderFillRect QB_SDL_FUNCTION(SDL_RenderFillRect)
#define SDL_RenderFillRectF QB_SDL_FUNCTION(SDL_RenderFillRectF)
#define SDL_RenderFlush QB_SDL_FUNCTION(SDL_RenderFlush)
#define SDL_RenderGeometryRaw QB_SDL_FUNCTION(SDL_RenderGeometryRaw)
#define SDL_RenderGetViewport QB_SDL_FUNCTION(SDL_RenderGetViewport)
#define SDL_RenderGetWindow QB_SDL_FUNCTION(SDL_RenderGetWindow)
#define SDL_RenderPresent QB_SDL_FUNCTION(SDL_RenderPresent)
#define SDL_RenderReadPixels QB_SDL_FUNCTION(SDL_RenderReadPixels)
#define SDL_RenderSetClipRect QB_SDL_FUNCTION(SDL_RenderSetClipRect)
#define SDL_RenderSetViewport QB_SDL_FUNCTION(SDL_RenderSetViewport)
#define SDL_SetClipboardText QB_SDL_FUNCTION(SDL_SetClipboardText)
#define SDL_SetError QB_SDL_FUNCTION(SDL_SetError)
#define SDL_SetHint QB_SDL_FUNCTION(SDL_SetHint)
#define SDL_SetRenderDrawBlendMode QB_SDL_FUNCTION(SDL_SetRenderDrawBlendMode)
#define SDL_SetRenderDrawColor QB_SDL_FUNCTION(SDL_SetRenderDrawColor)
#define SDL_SetRenderTarget QB_SDL_FUNCTION(SDL_SetRenderTarget)
#define SDL_SetTextureAlphaMod QB_SDL_FUNCTION(SDL_SetTextureAlphaMod)
#define SDL_SetTextureBlendMode QB_SDL_FUNCTION(SDL_SetTextureBlendMode)
#define SDL_SetTextureColorMod QB_SDL_FUNCTION(SDL_SetTextureColorMod)
#define SDL_SetTextureScaleMode QB_SDL_FUNCTION(SDL_SetTextureScaleMode)
#define SDL_SetWindowFullscreen QB_SDL_FUNCTION(SDL_SetWindowFullscreen)
#define SDL_SetWindowIcon QB_SDL_FUNCTION(SDL_SetWindowIcon)
#define SDL_SetWindowMinimumSize QB_SDL_FUNCTION(SDL_SetWindowMinimumSize)
#define SDL_SetWindowSize QB_SDL_FUNCTION(SDL_SetWindowSize)
#define SDL_SoftStretchLinear QB_SDL_FUNCTION(SDL_SoftStretchLinear)
#define SDL_UnlockAudioDevice QB_SDL_FUNCTION(SDL_UnlockAudioDevice)
#define SDL_UnlockSurface QB_SDL_FUNCTION(SDL_UnlockSurface)
#define SDL_UnlockTexture QB_SDL_FUNCTION(SDL_UnlockTexture)
#define SDL_UpdateTexture QB_SDL_FUNCTION(SDL_UpdateTexture)
#define SDL_free QB_SDL_FUNCTION(SDL_free)
#define SDL_getenv QB_SDL_FUNCTION(SDL_getenv)
#define TTF_CloseFont QB_SDL_FUNCTION(TTF_CloseFont)
#define TTF_Init QB_SDL_FUNCTION(TTF_Init)
#define TTF_Linked_Version QB_SDL_FUNCTION(TTF_Linked_Version)
#define TTF_OpenFontRW QB_SDL_FUNCTION(TTF_OpenFontRW)
#define TTF_Quit QB_SDL_FUNCTION(TTF_Quit)
#define TTF_RenderUTF8_Blended QB_SDL_FUNCTION(TTF_RenderUTF8_Blended)
#define TTF_RenderUTF8_Blended_Wrapped QB_SDL_FUNCTION(TTF_RenderUTF8_Blended_Wrapped)
#define TTF_SetFontOutline QB_SDL_FUNCTION(TTF_SetFontOutline)
#define TTF_SetFontWrappedAlign QB_SDL_FUNCTION(TTF_SetFontWrappedAlign)
#define TTF_SizeUTF8 QB_SDL_FUNCTION(TTF_SizeUTF8)
// clang-format on
