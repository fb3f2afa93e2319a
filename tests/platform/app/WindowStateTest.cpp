/*
 * Checks that window geometry survives a save and load, that missing or damaged state files are
 * told apart by the error text, and which key presses count as a request to toggle fullscreen.
 */
#include "platform/app/WindowState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestTempFolder.h"
#include "platform/render/Renderer.h"

namespace {

TEST(WindowState, ComesBackAsSavedAndADamagedFileFallsBackToTheDefaults) {
    qb::test::TempFolder dir;
    // The test does not create the folder "fresh", so the first load finds no file, and the save
    // must still succeed.
    const auto file = qb::WindowState::FileIn(dir.Path() / "fresh");
    std::string error;
    EXPECT_FALSE(qb::WindowState::Load(file, error));
    EXPECT_EQ(error, "");  // a first run: nothing to say

    // In order: x, y, width, height, fullscreen. The negative y must come back unchanged, while a
    // width of 0 is refused below.
    const qb::WindowState saved{120, -40, 700, 1244, true};
    ASSERT_TRUE(saved.Save(file, error)) << error;
    const auto loaded = qb::WindowState::Load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->x, 120);
    EXPECT_EQ(loaded->y, -40);
    EXPECT_EQ(loaded->width, 700);
    EXPECT_EQ(loaded->height, 1244);
    EXPECT_TRUE(loaded->fullscreen);

    // In turn: cut-off JSON with a text width, a zero width, and no width at all.
    for (const char* damaged : {R"({"x": 1, "y": 2, "width": "big", "height": 3,)",
                                R"({"x": 1, "y": 2, "width": 0, "height": 3, "fullscreen": false})",
                                R"({"x": 1, "y": 2, "height": 3, "fullscreen": false})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file) << damaged;
        EXPECT_FALSE(qb::WindowState::Load(file, error)) << damaged;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

TEST(WindowState, F11AndAltEnterToggleFullscreenButNotTheirRepeats) {
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, 0, true},      {SDLK_RETURN, KMOD_LALT, 0, true},
        {SDLK_KP_ENTER, KMOD_RALT, 0, true}, {SDLK_RETURN, KMOD_NONE, 0, false},
        {SDLK_F11, KMOD_NONE, 1, false},     {SDLK_a, KMOD_LALT, 0, false},
    };
    for (const auto& c : cases) {
        // Zeroed first, so the fields a case does not set cannot sway the result.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        e.key.repeat = c.repeat;
        EXPECT_EQ(qb::IsFullscreenKey(e), c.toggles) << SDL_GetKeyName(c.key) << " " << c.mod;
    }
}

}  // namespace
