// The menus' components on a progress store of a memory key/value store, with their
// entry templates built in code: only the objects the components touch.
#pragma once

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "menus/UILevel.h"
#include "menus/UIMap.h"
#include "menus/UISkin.h"
#include "platform/anim/TweenSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PrefFixture.h"

// Adds sound, tweens and two small scenes to the runtime of PrefFixture. A test calls CreateStore
// first, builds its components with the static helpers or the entry templates, then steps time
// with Run. The helpers create objects in the current runtime, so a fixture must be alive when
// they are called.
class MenuFixture : public PrefFixture {
  public:
    explicit MenuFixture(int layouts = 30) : PrefFixture(layouts) {
        auto device = std::make_unique<qb::RecordingAudioDevice>();
        // Taken before the device is moved into AudioOutput, which owns it from then on. The
        // pointer is good for as long as the runtime keeps that system.
        recorder = device.get();
        qb::ClipLibrary clips;
        clips.LoadFolder();
        rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), std::move(clips)));
        qb::TweenSystem::Install(rt);
        // Scenes with next to nothing in them: a test can see which scene became active without
        // loading a level or a screen file.
        rt.scenes().Register("GamePlay", [](qb::Runtime& r) { r.CreateObject("GamePlayRoot"); });
        rt.scenes().Register("LoadingScene", [](qb::Runtime&) {});
    }

    /// The store on the run's root with a sound service; progress seeded when given.
    PrefManager* CreateStore(const std::string& levelStar = "", int gold = 0) {
        // Seeding comes before Create, so the store finds the progress when it starts. With an
        // empty levelStar nothing is seeded and gold is ignored.
        if (!levelStar.empty()) Seed(levelStar, gold);
        PrefManager* p = Create();
        // The store has to outlive the scene switches that follow, beginning with its own.
        rt.DontDestroyOnLoad(&p->gameObject());
        p->gameObject().AddComponent<AudioManager>();
        Run(2);  // the store's own switch to the menu scene lands
        return p;
    }
    // Steps of a fixed 1/60 s, so 60 frames make one second whatever the speed of the machine.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            rt.Frame(1.0f / 60);
    }
    // Counts the plays recorded since the fixture was made. The comparison adds 1 for a match and
    // 0 otherwise, so a clip that never played gives 0.
    size_t SoundsNamed(const std::string& clip) const {
        size_t n = 0;
        for (const auto& r : recorder->Records())
            n += r.clip == clip;
        return n;
    }

    // Static, because the templates below call it from lambdas that have no fixture at hand.
    static qb::GameObject* Child(qb::GameObject& parent, const std::string& name) {
        qb::GameObject* go = qb::Runtime::Current()->CreateObject(name, &parent.transform());
        go->AddComponent<qb::RectTransform>();
        return go;
    }
    // Returns the new component, not its object, so the result can be assigned straight to a
    // component's field.
    template <class T>
    static T* ChildWith(qb::GameObject& parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }

    // The lambda runs when an entry is made from the template, and builds a new set of objects
    // under the name it is given. It captures nothing, so the template holds no pointer to a
    // fixture.
    static qb::Template MapEntry() {
        return qb::Template("MapEntry", [](const std::string& name) {
            qb::GameObject* go = qb::Runtime::Current()->CreateObject(name);
            go->AddComponent<qb::RectTransform>();
            auto* map = go->AddComponent<UIMap>();
            map->btnMap = ChildWith<qb::Button>(*go, "btnMap");
            map->txtMapTitle = ChildWith<qb::Text>(*go, "txtMapTitle");
            map->txtStarUnlock = ChildWith<qb::Text>(*go, "txtStarUnlock");
            map->goUnlock = Child(*go, "goUnlock");
            map->pnlStar = Child(*go, "pnlStar");
            // The count and the fill are children of pnlStar, not of the entry, so they go in and
            // out of sight with that panel.
            map->txtCurrentStar = ChildWith<qb::Text>(*map->pnlStar, "txtCurrentStar");
            map->starFill = ChildWith<qb::Image>(*map->pnlStar, "StarFill");
            map->picture = go->AddComponent<qb::Image>();
            map->pictures = {"dawn", "noon", "dusk"};
            return go;
        });
    }
    // The sprite names are short and all different, so a test can tell from an image's sprite
    // which of the states was applied.
    static qb::Template LevelEntry() {
        return qb::Template("LevelEntry", [](const std::string& name) {
            qb::GameObject* go = qb::Runtime::Current()->CreateObject(name);
            go->AddComponent<qb::RectTransform>();
            auto* level = go->AddComponent<UILevel>();
            // The order matters: stars[0] is the object star0, and so on up to star2.
            for (int i = 0; i < 3; ++i)
                level->stars.emplace_back(ChildWith<qb::Image>(*go, "star" + std::to_string(i)));
            level->icStarOpen = "open";
            level->icStarClose = "close";
            level->icLineOn1 = "on1";
            level->icLineOn2 = "on2";
            level->icLineOff1 = "off1";
            level->icLineOff2 = "off2";
            level->line1 = ChildWith<qb::Image>(*go, "line1");
            level->line2 = ChildWith<qb::Image>(*go, "line2");
            level->line3 = ChildWith<qb::Image>(*go, "line3");
            level->line4 = ChildWith<qb::Image>(*go, "line4");
            level->goUnlock = Child(*go, "goUnlock");
            level->btnSelectLevel = ChildWith<qb::Button>(*go, "btnSelectLevel");
            level->txtLevel = ChildWith<qb::Text>(*go, "txtLevel");
            return go;
        });
    }
    static qb::Template SkinEntry() {
        return qb::Template("SkinEntry", [](const std::string& name) {
            qb::GameObject* go = qb::Runtime::Current()->CreateObject(name);
            go->AddComponent<qb::RectTransform>();
            auto* skin = go->AddComponent<UISkin>();
            // Made by hand rather than with ChildWith, since this object carries an Image and a
            // Button together.
            qb::GameObject* status = Child(*go, "btnSkinStatus");
            status->AddComponent<qb::Image>();
            skin->btnSkinStatus = status->AddComponent<qb::Button>();
            skin->btnSkinPrice = ChildWith<qb::Button>(*go, "btnSkinPrice");
            // The price text sits on the price button and the use text on the status button, so
            // each text hides with its own button.
            skin->txtPrice = ChildWith<qb::Text>(skin->btnSkinPrice->gameObject(), "txtPrice");
            skin->txtName = ChildWith<qb::Text>(*go, "txtName");
            skin->txtUseStatus = ChildWith<qb::Text>(*status, "txtUseStatus");
            skin->imgSkin = ChildWith<qb::Image>(*go, "imgSkin");
            // The frame is an image on the entry's root, apart from the skin's picture, which is a
            // child.
            skin->Frame = go->AddComponent<qb::Image>();
            skin->Use = "frame_use";
            skin->Used = "frame_used";
            skin->blueBtn = "blue";
            skin->greenBtn = "green";
            return go;
        });
    }

    // Not owned; see the constructor.
    qb::RecordingAudioDevice* recorder = nullptr;
};
