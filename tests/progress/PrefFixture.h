// A progress store on a memory key/value store, built the way a scene builds it: the
// designer fields are set before its creation hook runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/DesktopJavaBridge.h"
#include "platform/storage/MemoryStore.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

class PrefFixture {
  public:
    explicit PrefFixture(int layouts = 20) {
        auto store = std::make_unique<qb::MemoryStore>();
        memory = store.get();
        auto bridge = std::make_unique<qb::DesktopJavaBridge>(rt.dispatcher());
        toasts = bridge.get();
        auto s = std::make_unique<PrefServices>(std::move(store), std::move(bridge));
        for (int i = 1; i <= layouts; ++i)
            s->layouts.emplace_back("Layout" + std::to_string(i), [](const std::string& n) {
                return qb::Runtime::Current()->CreateObject(n);
            });
        s->today = [] { return LocalDate{2024, 3, 7}; };
        services = rt.AddSystem(std::move(s));
    }

    static std::vector<SkinData> Catalogue() {
        return {{"dog/skin1/portrait.svg", 0, ESkinStatus::Lock, "1", "Biscuit"},
                {"dog/skin2/portrait.svg", 60, ESkinStatus::Lock, "2", "Domino"},
                {"dog/skin3/portrait.svg", 100, ESkinStatus::Unlock, "3", "Cocoa"}};
    }

    /// Creates the store; `designer` sets fields before creation, as a scene file would.
    PrefManager* Create(const std::function<void(PrefManager&)>& designer = {}) {
        rt.BeginBuild();
        qb::GameObject* go = rt.CreateObject("Managers");
        auto* p = go->AddComponent<PrefManager>();
        p->skins = Catalogue();
        p->skinDefaultData = 1;
        if (designer) designer(*p);
        rt.EndBuild();
        return p;
    }
    /// A store that has run before: the first-run marker and the given values.
    void Seed(const std::string& levelStar, int gold = 0) {
        memory->SetString("player_data", "1.0.0");
        memory->SetString("LevelStar", levelStar);
        memory->SetInt("Gold", gold);
    }
    std::string Stored(const std::string& key) const { return memory->GetString(key, "<absent>"); }

    qb::Runtime rt;
    qb::MemoryStore* memory = nullptr;
    qb::DesktopJavaBridge* toasts = nullptr;
    PrefServices* services = nullptr;
};
