/*
 * Checks the choice between hardware and software rendering: an exact setting word forces a kind,
 * and otherwise the presence of a device decides. A second test covers telling CPU rasterisers
 * from hardware drivers by the driver's name string.
 */
#include <gtest/gtest.h>

#include "platform/render/RendererChoice.h"

namespace {

using qb::RendererKind;

TEST(RendererChoice, TheSettingWinsAndOtherwiseTheMachineDecides) {
    struct Case {
        const char* setting;
        bool device;
        RendererKind kind;
        bool forced;
        bool note;
    };
    // The note is expected only for a non-empty word that is not recognised; such a word forces
    // nothing, so "gl" without a device still gives Software.
    const Case cases[] = {
        {nullptr, true, RendererKind::Accelerated, false, false},
        {nullptr, false, RendererKind::Software, false, false},
        {"", false, RendererKind::Software, false, false},
        {"auto", true, RendererKind::Accelerated, false, false},
        {"software", true, RendererKind::Software, true, false},
        {"accelerated", false, RendererKind::Accelerated, true, false},
        {"Software", true, RendererKind::Accelerated, false, true},  // exact words only
        {"gl", false, RendererKind::Software, false, true},
    };
    for (const Case& c : cases) {
        // The unset case has a null setting, which must not be streamed as a C string.
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        const qb::RendererChoice choice = qb::ChooseRenderer(c.setting, c.device);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.forced, c.forced);
        EXPECT_EQ(!choice.note.empty(), c.note) << choice.note;
    }
    EXPECT_EQ(qb::ChooseRenderer("gl", true).note,
              "QUELLBROOK_RENDERER: expected accelerated, software or auto (got 'gl'); "
              "choosing by the machine");
}

TEST(RendererChoice, CpuRasterisersAreToldFromHardwareDrivers) {
    EXPECT_TRUE(qb::IsSoftwareGl("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(qb::IsSoftwareGl("Softpipe"));
    EXPECT_TRUE(qb::IsSoftwareGl("Mesa X11 swrast"));
    EXPECT_TRUE(qb::IsSoftwareGl("Google SwiftShader"));
    EXPECT_TRUE(qb::IsSoftwareGl("GDI Generic Software Rasterizer"));
    EXPECT_FALSE(qb::IsSoftwareGl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    // This name contains "LLVM" just as the llvmpipe one does, so that word alone must not mark a
    // driver as software.
    EXPECT_FALSE(qb::IsSoftwareGl("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(qb::IsSoftwareGl(""));
}

}  // namespace
