// Screens and widget templates as files: instances set the fields their template offers,
// children go to the template's content object, clicks call actions by name, and every
// fault names the file, the pointer and what was expected.
#include <gtest/gtest.h>

#include "TestTempFolder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

using namespace qb;

namespace {

// Starts at 0 and has two actions that do not commute: Add then Double gives 2, Double then Add
// gives 1. The final value therefore shows the order the actions ran in as well as that they ran.
class Counter : public Component {
  public:
    int value = 0;
    void Add() { value += 1; }
    void Double() { value *= 2; }
};

// "label" reaches into the child Label, while "anchor" and "onClick" name no object and so act on
// the template's root. A field takes either a single target or a list of them, and "anchor" uses
// the list form. sizeDelta is not offered as a field, so an instance keeps the 400 by 140 given
// here.
constexpr const char* kPill = R"({
  "fields": {
    "label": {"object": "Label", "component": "Text", "field": "text"},
    "anchor": [{"component": "RectTransform", "field": "anchor"}],
    "onClick": {"component": "Button", "field": "onClick"}
  },
  "components": [{"type": "RectTransform", "sizeDelta": [400, 140]},
                 {"type": "Image", "sprite": "ui/button_green.svg"}, {"type": "Button"}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]
})";

// Inner is deliberately the second child: an instance's child found under it can only have got
// there through "content", not by landing on the root or on the first child.
constexpr const char* kFrame = R"({
  "content": "Inner",
  "components": [{"type": "RectTransform"}],
  "children": [{"name": "Shade"}, {"name": "Inner", "components": [{"type": "RectTransform"}]}]
})";

class ScreenFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both registrations come before LoadFolder, which checks the templates' fields against
        // the registry; a component type used by a template has to be known by then.
        RegisterUiComponents(registry);
        registry.Register<Counter>("Counter")
            .Action("Add", &Counter::Add)
            .Action("Double", &Counter::Double);
        folder.Write("ui/Pill.json", kPill);
        folder.Write("ui/Frame.json", kFrame);
        // A template is later named by its path below this folder without the extension, so
        // ui/Pill.json becomes "ui/Pill".
        widgets.LoadFolder(folder.Path().string(), registry);
    }
    // Parses and builds one screen under the name screen.json, which is the prefix the expected
    // fault messages start with. Faults come out as a thrown JsonError; on success the result is
    // the root object.
    GameObject* Build(const std::string& json) {
        return ObjectLoader(registry, &widgets)
            .Build(ParseJson(json, "screen.json"), JsonContext("screen.json"));
    }

    // Build is never handed this runtime, yet the objects it makes are found and counted through
    // rt. Being declared first, it is also destroyed last, after the registry and the templates.
    Runtime rt;
    ComponentRegistry registry;
    test::TempFolder folder;
    TemplateLibrary widgets;
};

TEST_F(ScreenFormat, InstancesTakeTheirFieldsAndClicksCallActionsInOrder) {
    GameObject* screen = Build(R"({"name": "Screen", "children": [
      {"name": "Logic", "components": [{"type": "Counter"}]},
      {"template": "ui/Frame", "name": "Panel", "children": [
        {"template": "ui/Pill", "name": "btnGo", "label": "Go", "anchor": [0, 1],
         "onClick": [{"ref": "Logic", "call": "Add"}, {"ref": "Logic", "call": "Double"}]}]}]})");
    // The screen's JSON never mentions Inner; btnGo was written as a child of Panel and is moved
    // there by the template's "content".
    Transform* go = screen->transform().Find("Panel")->Find("Inner")->Find("btnGo");
    ASSERT_TRUE(go) << "an instance's children go to the template's content object";
    EXPECT_EQ(go->Find("Label")->gameObject().GetComponent<Text>()->text, "Go");
    const auto* rect = go->gameObject().GetComponent<RectTransform>();
    // The one "anchor" value [0, 1] is written to both anchorMin and anchorMax.
    EXPECT_EQ(rect->anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(rect->anchorMax, (Vec2{0, 1}));
    EXPECT_EQ(rect->sizeDelta, (Vec2{400, 140})) << "what the instance leaves stays";

    Counter* counter = rt.Find("Logic")->GetComponent<Counter>();
    Button* button = go->gameObject().GetComponent<Button>();
    button->Click();
    // (0 + 1) * 2 = 2; the calls in reverse order would leave 1.
    EXPECT_EQ(counter->value, 2) << "Add, then Double";
    // The counter pointer dangles after this, so its value is checked before.
    rt.DestroyImmediate(rt.Find("Logic"));
    button->Click();  // the target is gone: the click does nothing
}

TEST_F(ScreenFormat, FaultsNameFilePointerAndExpectationAndLeaveNothingBehind) {
    // Each faulty screen has to bring the object count back to this number, including those that
    // fail in a child after the parent's entry was already read.
    const size_t before = rt.objectCount();
    // Each pointer leads to the value at fault: /children/0/onClick/0/call is the "call" of the
    // first action on the first child. Faults in an instance's fields point into the screen that
    // sets them, not into the template's file.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"components": [{"type": "Image", "sprite": "ui/nope.svg"}]})",
         "screen.json: /components/0/sprite: expected a sprite in assets/sprites, no file "
         "'ui/nope.svg'"},
        {R"({"components": [{"type": "Text", "colour": "#FFFFFF"}]})",
         "screen.json: /components/0/colour: unknown field 'colour' for component Text"},
        {R"({"components": [{"type": "RectTransform", "anchorMin": [0, 1.5]}]})",
         "screen.json: /components/0/anchorMin: expected an anchor [x, y] with both between 0 "
         "and 1"},
        {R"({"components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [0, 1]}]})",
         "screen.json: /components/0/anchorMax: expected anchorMin at or below anchorMax"},
        {R"({"name": "S", "components": [{"type": "Counter"}], "children": [
            {"template": "ui/Pill", "onClick": [{"ref": "S", "call": "Fly"}]}]})",
         "screen.json: /children/0/onClick/0/call: expected an action of a component on 'S' "
         "(Add, Double), got 'Fly'"},
        {R"({"children": [{"template": "ui/Pill", "onClick": [{"ref": "Nobody", "call": "Add"}]}]})",
         "screen.json: /children/0/onClick/0/ref: expected a reference to an object, no object "
         "'Nobody'"},
        {R"({"children": [{"template": "ui/Pill", "colour": "red"}]})",
         "screen.json: /children/0/colour: unknown field 'colour' for template ui/Pill (its "
         "fields: anchor, label, onClick)"},
        {R"({"children": [{"template": "ui/Pill", "anchor": [2, 0]}]})",
         "screen.json: /children/0/anchor: expected an anchor"},
        {R"({"children": [{"name": "Plain", "label": "Go"}]})",
         "screen.json: /children/0/label: unknown field 'label'"},
    };
    // The cases share one runtime, so an object left by one would also upset the count of those
    // after it.
    for (const auto& c : cases) {
        try {
            Build(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonError& e) {
            // Only part of the message has to match, which lets a case give just its beginning,
            // such as "expected an anchor".
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(rt.objectCount(), before) << "nothing half-built stays: " << c.json;
    }
}

// The fault shows up in LoadFolder, before any screen uses the template.
TEST_F(ScreenFormat, ATemplateWhoseFieldsMissTheirTargetFailsToLoad) {
    // In turn: the template has no object Label, its root has a RectTransform but that has no
    // field 'width', and "content" names an object that is not there.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"fields": {"label": {"object": "Label", "component": "Text", "field": "text"}}})",
         "Bad.json: /fields/label: expected a Text with the field 'text' on 'Label'"},
        {R"({"fields": {"size": {"component": "RectTransform", "field": "width"}},
             "components": [{"type": "RectTransform"}]})",
         "Bad.json: /fields/size: expected a RectTransform with the field 'width' on its root"},
        {R"({"content": "Inner"})", "Bad.json: /content: expected an object of the template"},
    };
    for (const auto& c : cases) {
        // A fresh folder and library for each case, so a bad file from the case before cannot be
        // the one that throws.
        test::TempFolder bad;
        bad.Write("Bad.json", c.json);
        TemplateLibrary library;
        try {
            library.LoadFolder(bad.Path().string(), registry);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
