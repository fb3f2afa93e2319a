// A run of the real game with layouts of the test's own: installs the game as the
// program does, points the progress store at layouts written to a temporary folder and
// plays a level headless. The line can be finished directly (as the drawing does when
// the finger lifts) so the tests do not depend on stroke details.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestTempFolder.h"
#include "content/GameSetup.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "level/LevelLayouts.h"
#include "level/LevelRunRecord.h"
#include "level/UIController.h"
#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/LinkOpener.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

class LevelFixture : public ::testing::Test {
  protected:
    using Edit = std::function<void(int level, qb::Json& mapController, qb::Json& layout)>;

    /// One hive over one dog on a floor; 7 s, stars at 5 / 8 / 12. No bees, so the dog lives
    /// through the attack whatever the line; tests that need bees ask for them.
    static qb::Json BaseLevel() {
        return qb::ParseJson(R"({
          "description": "test layout",
          "layout": {
            "components": [
              {"type": "SpriteRenderer", "sprite": "bg/noon.svg", "size": [1, 1]},
              {"type": "MapController", "beeBoxes": [{"ref": "Hive1"}], "dogs": [{"ref": "Spot1"}],
               "numberOfBees": 0, "_timePlay": 7, "_maxLength": 12, "_length2Star": 8,
               "_length3Star": 5}
            ],
            "children": [
              {"name": "Hive1", "template": "Hive", "position": [0, 3.5]},
              {"name": "Spot1", "template": "DogSpot", "position": [0, -4.5]},
              {"name": "Floor", "position": [0, -5], "components": [
                {"type": "SpriteRenderer", "sprite": "blocks/ground_8x1.svg", "size": [8, 1]},
                {"type": "BoxCollider2D", "size": [8, 1]}]},
              {"name": "Cage", "tag": "Wall", "comment": "keeps the bees off the dog",
               "components": [{"type": "PolygonCollider2D", "paths": [
                 [[-1, -4.5], [-0.8, -4.5], [-0.8, -2.6], [-1, -2.6]],
                 [[0.8, -4.5], [1, -4.5], [1, -2.6], [0.8, -2.6]],
                 [[-1, -2.6], [1, -2.6], [1, -2.4], [-1, -2.4]]]}]}
            ]
          }
        })",
                             "base");
    }

    void SetUp() override {
        dir = temp_.Path();
        rt.headless = true;
    }

    /// Writes `count` layouts (twenty: two maps) from the base, each changed by `edit`.
    void WriteLayouts(int count = 20, const Edit& edit = {}) {
        for (int level = 1; level <= count; ++level) {
            qb::Json doc = BaseLevel();
            qb::Json& layout = doc["layout"];
            if (edit) edit(level, layout["components"][1], layout);
            std::ofstream(dir / ("level" + std::to_string(level) + ".json")) << doc.dump(1);
        }
    }

    /// Installs the game, lets `seed` prepare the store, starts `level` and runs until the
    /// preparation is over (drawing is open).
    void Start(int level, const std::function<void(qb::KeyValueStore&)>& seed = {}) {
        if (std::filesystem::is_empty(dir)) WriteLayouts();
        qb::LaunchOptions options = launch;
        options.headless = true;
        options.level = level;
        std::string error;
        ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        templates.LoadFolder(std::string(QB_SOURCE_DIR) + "/assets/templates",
                             qb::ComponentRegistry::Global());
        PrefServices* services = PrefServices::Of(rt);
        services->layouts = LevelLayouts::Load(dir, &templates);
        if (seed) {
            services->store().SetString("player_data", "1.0.0");
            seed(services->store());
        }
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        for (int i = 0; i < 600 && !Ready(); ++i)
            rt.Frame(kFrame);
        ASSERT_TRUE(Ready()) << "the level scene did not start";
    }

    bool Ready() const {
        const GameController* gc = GameController::gcon;
        return gc && gc->level > 0 && (!gc->prepare || gc->levelFailed());
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            rt.Frame(kFrame);
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs until the predicate holds (at most `seconds`); false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            rt.Frame(kFrame);
        }
        return done();
    }

    /// What the drawing does when the finger lifts on a line of this length: the grade of
    /// the final length, the line in DrewLines, the HUD starts the attack.
    void FinishLine(float length) {
        UIController::uicon->_CheckLineLength(length);
        qb::GameObject* line = rt.CreateObject("Drawing1");
        GameController::gcon->DrewLines.emplace_back(line);
        UIController::uicon->StartGame();
    }

    /// Plays to the end of the attack with a line of this length and lets the win
    /// sequence reach its panels.
    void Win(float length) {
        FinishLine(length);
        ASSERT_TRUE(RunUntil([] { return GameController::gcon->victory; })) << Describe();
        RunSeconds(1.7);
    }

    /// The level's state and the log's last lines, for a failure message.
    std::string Describe() {
        std::string out = Report()["outcome"].dump() + " " + Report()["panels"].dump();
        const auto& lines = rt.log().lines();
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i)
            out += "\n  " + lines[i].text;
        return out;
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : qb::AnalyticsSink::Of(rt)->events())
            out.push_back(e.name);
        return out;
    }
    const std::vector<std::string>& Links() const { return qb::LinkOpener::Of(rt)->opened(); }
    qb::KeyValueStore& Store() { return PrefServices::Of(rt)->store(); }
    qb::Report::Json Report() { return report.Build(rt, 0, {}); }
    qb::GameObject* Find(const std::string& name) const {
        for (qb::GameObject* go : rt.Objects()) {
            if (go->name == name) return go;
        }
        return nullptr;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    /// Command-line options of the run Start makes (headless and the level are its own).
    qb::LaunchOptions launch;
    qb::Runtime rt;
    qb::Report report;
    qb::AppHooks hooks;
    qb::TemplateLibrary templates;
    qb::test::TempFolder temp_;
    std::filesystem::path dir;
};
