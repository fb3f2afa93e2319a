// The screens of the game as data: one file per screen in assets/ui (the HUD, the menus,
// the panels), built from widget templates in assets/templates/ui. Every screen is
// checked when the game starts; code spawns one by name where it belongs. See docs/ui.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectLoader.h"

namespace qb {

class ComponentRegistry;
class GameObject;
class Runtime;
class Transform;

class ScreenLibrary : public EngineSystem {
  public:
    /// `widgets`: the templates the screens' instances name ("ui/RoundButton").
    ScreenLibrary(const ComponentRegistry& registry,
                  std::shared_ptr<const TemplateLibrary> widgets);

    /// Loads every screen file of the folder and, with `check`, builds each once to check
    /// it, before any creation hook runs. Throws JsonError (`file: /pointer: expected
    /// ...`) for the first bad one.
    void LoadFolder(const std::string& folder, bool check = true);
    /// Builds the named screen under the parent (a root object when null) and runs its
    /// creation hooks. Throws JsonError when there is no such screen or it fails to build.
    GameObject* Spawn(const std::string& name, Transform* parent = nullptr) const;
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;

    static ScreenLibrary* Of(Runtime& rt);

  private:
    struct Screen {
        std::string name;
        std::string file;
        Json doc;
    };
    const Screen* Find(const std::string& name) const;

    const ComponentRegistry& registry_;
    std::shared_ptr<const TemplateLibrary> widgets_;
    std::vector<Screen> screens_;
};

}  // namespace qb
