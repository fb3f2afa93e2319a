/*
 * Turns JSON scene descriptions into live object trees and checks both the result and the
 * refusals. The fixture supplies the runtime the objects live in, a registry that binds JSON keys
 * to members of a test component, and a template library; a temporary ObjectLoader gets the last
 * two. Text passes through ParseJson, then BuildAll for an array of objects or Build for a single
 * one. Results are read back through component fields, while faults are judged by the JsonError
 * text and by rt.objectCount() being zero afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"

using namespace qb;

namespace {

// SetUp lists the names in this same order, so "Cut" at index 1 becomes Mode::Cut. Reordering one
// list means reordering the other.
enum class Mode { Follow, Cut, None };

// Carries a member for each kind of field bound in SetUp: number, string, enum, object reference,
// component reference, list of references and template.
class Designer : public Component {
  public:
    float width = 0;
    std::string tags;
    Mode mode = Mode::Follow;
    Ref<GameObject> store;
    Ref<Designer> peer;
    std::vector<Ref<GameObject>> hives;
    Template bee;
    // Starts at a value that is neither width's default nor the one in the JSON: -1 means Awake
    // did not run, 0 that it ran before the fields were set, 0.25 that it ran after.
    float widthSeenInAwake = -1;
    void Awake() override { widthSeenInAwake = width; }
};

class ObjectLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.Register<Designer>("Designer")
            .Field("width", &Designer::width)
            .Field("tags", &Designer::tags)
            .Enum("mode", &Designer::mode, {"Follow", "Cut", "None"})
            .Field("store", &Designer::store)
            .Field("peer", &Designer::peer)
            .Field("hives", &Designer::hives)
            .Field("bee", &Designer::bee);
        // "Bee" is the one template known at this point, so the name "Wasp" in the fault table has
        // nothing to resolve to.
        templates.Add(Template(
            "Bee", [](const std::string& n) { return Runtime::Current()->CreateObject(n); }));
    }
    // Declared first and so destroyed last, after the registry and the templates. gtest makes a
    // new fixture for each test, so object counts start from zero.
    Runtime rt;
    ComponentRegistry registry;
    TemplateLibrary templates;
};

// Manager comes first but refers to objects under the second root, so references must resolve over
// the whole document, not just over what is already built. Both a bare name ("Hive1") and a path
// ("Level/Hive2") are used.
TEST_F(ObjectLoaderTest, BuildsTreesWithFieldsReferencesAndTemplates) {
    const Json doc = ParseJson(R"([
      {"name": "Manager", "position": [1, 2], "rotation": 30, "scale": 2,
       "components": [{"type": "Designer", "width": 0.25, "mode": "Cut", "tags": "Dogs,Spikes",
                       "store": {"ref": "Level/Lines"}, "peer": {"ref": "Other"},
                       "hives": [{"ref": "Hive1"}, {"ref": "Level/Hive2"}], "bee": "Bee"}]},
      {"name": "Level", "children": [{"name": "Lines"}, {"name": "Hive1"}, {"name": "Hive2"},
                                      {"name": "Other", "active": false,
                                       "components": [{"type": "Designer"}]}]}
    ])",
                               "scene.json");
    // The loader is gone after this statement, so the built objects must work without it.
    auto roots = ObjectLoader(registry, &templates).BuildAll(doc, JsonContext("scene.json"));
    ASSERT_EQ(roots.size(), 2u);
    auto* d = roots[0]->GetComponent<Designer>();
    EXPECT_FLOAT_EQ(d->widthSeenInAwake, 0.25f) << "creation hooks see the designer fields";
    EXPECT_EQ(d->mode, Mode::Cut);
    EXPECT_EQ(d->store->name, "Lines");
    // The JSON names an object, but the member holds a component: the Designer on Other is looked
    // up. That works although Other is inactive, which hides it from rt.Find below.
    ASSERT_TRUE(d->peer);
    EXPECT_EQ(d->peer->gameObject().name, "Other");
    ASSERT_EQ(d->hives.size(), 2u);
    EXPECT_EQ(d->hives[1]->name, "Hive2");
    EXPECT_EQ(d->bee.name(), "Bee");
    EXPECT_NEAR(roots[0]->transform().lossyScale().x, 2, 1e-6);
    EXPECT_FALSE(rt.Find("Other")) << "inactive objects stay inactive";
}

TEST_F(ObjectLoaderTest, FaultsNameFilePointerAndExpectationAndLeaveNothingBehind) {
    const struct {
        const char* json;
        // Searched for inside the error text, so an entry may omit the file name or stop early.
        // The path leads into the JSON: /0/components/0/width is the width key of the first
        // component of the first object.
        const char* message;
    } cases[] = {
        {R"([{"name": "A", "colour": 1}])", "level.json: /0/colour: unknown field 'colour'"},
        {R"([{"name": "A", "components": [{"type": "Nope"}]}])",
         "level.json: /0/components/0/type: expected a known component type, got 'Nope'"},
        {R"([{"name": "A", "components": [{"type": "Designer", "widht": 1}]}])",
         "/0/components/0/widht: unknown field 'widht' for component Designer"},
        {R"([{"name": "A", "components": [{"type": "Designer", "width": "wide"}]}])",
         "level.json: /0/components/0/width: expected a number"},
        {R"([{"name": "A", "components": [{"type": "Designer", "mode": "Sideways"}]}])",
         "/0/components/0/mode: expected one of Follow, Cut, None, got 'Sideways'"},
        {R"([{"name": "A", "components": [{"type": "Designer", "store": {"ref": "Ghost"}}]}])",
         "/0/components/0/store: expected a reference to an object, no object 'Ghost'"},
        {R"([{"name": "A", "components": [{"type": "Designer", "peer": {"ref": "B"}}]}, {"name": "B"}])",
         "/0/components/0/peer: expected the referenced object to carry the component"},
        {R"([{"name": "A", "components": [{"type": "Designer", "bee": "Wasp"}]}])",
         "/0/components/0/bee: expected the name of a template, got 'Wasp'"},
        {R"([{"name": "A"}, {"name": "B", "position": [1]}])", "level.json: /1/position"},
        // Values that would overflow the physics and the renderer further on.
        {R"([{"name": "A", "position": [1e37, 0]}])",
         "level.json: /0/position/0: expected a number from -1e+06 to 1e+06, got 1e+37"},
        {R"([{"name": "A", "components": [{"type": "Designer", "width": 1e30}]}])",
         "/0/components/0/width: expected a number from -1e+06 to 1e+06"},
        {R"([{"name": "A", "rotation": 1e37}])", "/0/rotation: expected a number from -3600"},
        {R"([{"name": "A", "scale": 0}])", "/0/scale: expected a scale from 0.001 to 1000"},
        {R"([{"name": "A", "scale": [1, 1e30]}])", "/0/scale/1: expected a number from -1000"},
        {R"([{"name": "A", "components": [{"type": "Designer", "store": {"ref": "B"}}]},
             {"name": "B"}, {"name": "C", "children": [{"name": "B"}]}])",
         "/0/components/0/store: expected a reference to one object, 2 objects are named 'B'"},
    };
    for (const auto& c : cases) {
        try {
            ObjectLoader(registry, &templates)
                .BuildAll(ParseJson(c.json, "level.json"), JsonContext("level.json"));
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The cases share one runtime, so a leftover would also spoil the ones after it. Where the
        // fault sits in B, the valid A before it must not stay either.
        EXPECT_EQ(rt.objectCount(), 0u) << "nothing half-built stays: " << c.json;
    }
}

// Trees deep enough to exhaust the stack, or templates that spawn themselves, are
// refused at a depth no real file reaches.
TEST_F(ObjectLoaderTest, NestingIsBoundedForChildrenAndTemplates) {
    Json deep = Json::object();
    Json* at = &deep;
    for (int i = 0; i < 20000; ++i) {
        (*at)["children"] = Json::array({Json::object()});
        // Steps into the child just added. Outer levels are not changed again, so the pointer
        // stays valid while the next level is hung below it.
        at = &(*at)["children"][0];
    }
    try {
        ObjectLoader(registry, &templates).Build(deep, JsonContext("deep.json"));
        ADD_FAILURE() << "no error for 20000 levels";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("expected objects nested at most 64 deep"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(rt.objectCount(), 0u);

    const Json loop = ParseJson(R"({"template": "Loop"})", "loop.json");
    const ComponentRegistry& reg = registry;
    // Building this template builds JSON that names the same template, so it recurses until the
    // depth limit. The factory turns the error into null, so the JsonError expected below has to
    // be raised again outside it. It holds the local loop by reference and must not run after this
    // test returns.
    templates.Add(Template("Loop", [&](const std::string&) -> GameObject* {
        try {
            return ObjectLoader(reg, &templates).Build(loop, JsonContext("loop.json"));
        } catch (const JsonError&) {
            return nullptr;
        }
    }));
    EXPECT_THROW(ObjectLoader(registry, &templates).Build(loop, JsonContext("loop.json")),
                 JsonError);
    EXPECT_EQ(rt.objectCount(), 0u);
}

}  // namespace
