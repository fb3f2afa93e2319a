/*
 * Checks that the sandbox visuals fit themselves to whatever colliders the scene objects already
 * have, and that the panel can be toggled. The objects are made by hand, so the expected sprite
 * bounds follow directly from the sizes, offset and radius set here.
 */
#include <gtest/gtest.h>

#include "dev/SandboxVisuals.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"

using namespace qb;

TEST(SandboxVisuals, PicturesCoverTheCollidersAndTheButtonWorks) {
    Runtime rt;
    UiSystem* ui = rt.AddSystem(std::make_unique<UiSystem>(rt));
    auto* ground = rt.CreateObject("Ground")->AddComponent<BoxCollider2D>();
    ground->SetSize({12, 1});
    ground->SetOffset({0, -0.25f});
    auto* ball = rt.CreateObject("Ball1")->AddComponent<CircleCollider2D>();
    // The picture spans the diameter, so a radius of 0.3 must give a width of 0.6.
    ball->SetRadius(0.3f);
    rt.CreateObject("Box1");  // no collider: a unit picture
    dev::AddSandboxVisuals(rt);
    dev::AddSandboxVisuals(rt);  // a second call adds nothing

    auto* groundSprite = ground->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(groundSprite, nullptr);
    EXPECT_EQ(ground->gameObject().GetComponents<SpriteRenderer>().size(), 1u);
    const Bounds2D gb = groundSprite->bounds();
    EXPECT_NEAR(gb.size.x, 12, 1e-5);
    EXPECT_NEAR(gb.center.y, -0.25f, 1e-5) << "centred on the collider's offset";
    EXPECT_NEAR(ball->gameObject().GetComponent<SpriteRenderer>()->bounds().size.x, 0.6f, 1e-5);
    EXPECT_EQ(rt.Find("Box1")->GetComponent<SpriteRenderer>()->size, (Vec2{1, 1}));
    ASSERT_NE(Camera::main(), nullptr);

    ASSERT_NE(rt.Find("SandboxPanel"), nullptr);
    // The button has to remain tappable while the panel is gone, otherwise the second tap could
    // not bring it back.
    EXPECT_TRUE(ui->TapByName("btnPlay"));
    EXPECT_EQ(rt.Find("SandboxPanel"), nullptr) << "Play hides the panel";
    EXPECT_TRUE(ui->TapByName("btnPlay"));
    EXPECT_NE(rt.Find("SandboxPanel"), nullptr) << "and shows it again";
}
