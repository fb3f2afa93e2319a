/*
 * Builds objects from JSON text through the component registry and reads the results back from the
 * finished components. One test loads a full description with a body, colliders and a joint; the
 * other feeds in wrong values and checks that the error names the file, the path to the field and,
 * where listed, the accepted values. No physics step is run, so the checks concern loaded settings
 * alone.
 */
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsFieldCodec.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

using namespace qb;

namespace {

class PhysicsLoadTest : public ::testing::Test {
  protected:
    // The registry starts empty for each test, and the loader needs these types in it before it
    // can build a component by name.
    void SetUp() override { RegisterPhysicsComponents(registry); }
    // The parsed document is local and ends with this call, so the object returned must not rely
    // on it.
    GameObject* Load(const std::string& text) {
        const Json doc = ParseJson(text, "bee.json");
        return ObjectLoader(registry, nullptr).Build(doc, JsonContext("bee.json"));
    }
    Runtime rt;
    ComponentRegistry registry;
};

TEST_F(PhysicsLoadTest, DesignerFilesSetBodiesCollidersAndJoints) {
    GameObject* bee = Load(R"({"name": "Bee", "layer": "Drawing", "position": [1, 2],
      "components": [
        {"type": "Rigidbody2D", "mass": 5, "gravityScale": 0, "constraints": ["FreezeRotation"],
         "collisionDetectionMode": "Continuous", "bodyType": "Dynamic", "drag": 0.5},
        {"type": "BoxCollider2D", "size": [0.4, 0.2], "isTrigger": true,
         "sharedMaterial": {"friction": 0.1, "bounciness": 0.5}},
        {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1]], [[2, 2], [3, 2], [2, 3]]]},
        {"type": "TargetJoint2D", "maxForce": 150, "frequency": 3}]})");
    EXPECT_EQ(bee->layer, Layers::NameToLayer("Drawing"));
    auto* rb = bee->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    auto* box = bee->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    // The braces are in the order friction, bounciness.
    EXPECT_EQ(box->sharedMaterial(), (PhysicsMaterial2D{0.1f, 0.5f}));
    // Each entry of the outer list is a path of its own, here two separate triangles.
    EXPECT_EQ(bee->GetComponent<PolygonCollider2D>()->pathCount(), 2);
    EXPECT_FLOAT_EQ(bee->GetComponent<TargetJoint2D>()->maxForce(), 150);
}

TEST_F(PhysicsLoadTest, FaultsNameTheFieldAndWhatWasExpected) {
    const struct {
        const char* json;
        // Needs to be just a part of the error text, so a case may give the beginning and leave
        // the list of names open.
        const char* message;
    } cases[] = {
        {R"({"components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]})",
         "bee.json: /components/0/bodyType: expected one of Dynamic, Kinematic, Static, got "
         "'Floating'"},
        {R"({"components": [{"type": "Rigidbody2D", "constraints": ["FreezeSideways"]}]})",
         "bee.json: /components/0/constraints/0: expected one of"},
        {R"({"components": [{"type": "BoxCollider2D", "size": 3}]})",
         "bee.json: /components/0/size"},
    };
    for (const auto& c : cases) {
        try {
            Load(c.json);
            // Reached when Load did not throw. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A layer mask field in a game component: names, or bits.
    LoadScope scope(nullptr, "bee.json");
    LayerMask mask;
    FieldCodec<LayerMask>::Read(ParseJson(R"(["Default", "Drawing"])", "m"),
                                JsonContext("bee.json"), scope, mask);
    EXPECT_EQ(mask, LayerMask::GetMask({"Default", "Drawing"}));
    // A name that is no layer must be refused, not skipped, or a misspelt mask would quietly match
    // less than intended.
    EXPECT_THROW(FieldCodec<LayerMask>::Read(ParseJson(R"(["Nowhere"])", "m"),
                                             JsonContext("bee.json"), scope, mask),
                 JsonError);
}

}  // namespace
