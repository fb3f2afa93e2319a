// What the progress store stands on for one run: the key/value store, the Java bridge for
// toasts, the level layouts, the settings file's values and the local date. Installed
// once per runtime as a system, so the store (and tests) reach them without globals.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Template.h"
#include "platform/sdk/JavaBridge.h"
#include "platform/storage/KeyValueStore.h"

namespace qb {
class Runtime;
class TemplateLibrary;
}  // namespace qb

struct LocalDate {
    int year = 1970, month = 1, day = 1;
};

class PrefServices : public qb::EngineSystem {
  public:
    PrefServices(std::unique_ptr<qb::KeyValueStore> store, std::unique_ptr<qb::JavaBridge> bridge)
        : store_(std::move(store)), bridge_(std::move(bridge)) {}

    /// The services of the runtime, or null when none are installed.
    static PrefServices* Of(const qb::Runtime& rt);

    qb::KeyValueStore& store() { return *store_; }
    /// Null when the platform has no bridge (toasts are then dropped).
    qb::JavaBridge* bridge() { return bridge_.get(); }
    /// Posts a short toast to the platform's UI thread; nothing without an activity.
    void ShowToast(const std::string& message);

    /// The level layouts in level order; the store's `Maps` when its scene lists none.
    std::vector<qb::Template> layouts;
    /// The templates level files place, for levels built from files of elsewhere (shared
    /// levels, the daily challenge).
    const qb::TemplateLibrary* levelTemplates = nullptr;
    /// Settings file values handed to the store when its scene leaves them empty.
    std::string emailCSKH;
    std::string linkIOSStore;
    /// > 0: the command line asked to start this level; the store consumes it at start-up.
    int launchLevel = 0;
    /// What the player must be told about their saved progress (it cannot be saved, or it
    /// was damaged); the store shows it once at start-up. Empty when all is well.
    std::string playerNotice;
    /// The run was started with the developer flag: debug switches are shown.
    bool developer = false;
    /// Today's date on the device; the local clock unless a run fixes it.
    std::function<LocalDate()> today = LocalToday;

    static LocalDate LocalToday();

  private:
    std::unique_ptr<qb::KeyValueStore> store_;
    std::unique_ptr<qb::JavaBridge> bridge_;
};
