/*
 * Holds the player's progress and ties it to the key/value store. Awake makes the first instance
 * the shared pref, takes the layouts from PrefServices and runs LoadData, which reads stars, skins
 * and skipped levels, repairs gold and the selected level, and pays owed gold. Afterwards gold,
 * level and switches are read from the store on each call, while MapStars, skinData and skipped_
 * live in memory and are written back whole by their save methods. Changes that must not be split,
 * such as a win or a skip, run inside Atomically. Scene changes run as sequences through
 * LoadSlider.
 */
#include "progress/PrefManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "audio/AudioManager.h"
#include "level/AttemptCalls.h"
#include "menus/UICustomize.h"
#include "menus/UISkin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/storage/MemoryStore.h"
#include "progress/PrefServices.h"
#include "progress/StoredRecord.h"

PrefManager* PrefManager::pref = nullptr;

namespace {

constexpr const char* kGold = "Gold";
constexpr const char* kSelectedLevel = "SelectedLevel";
// First-win gold from the moment the win's stars are saved until it is paid: a run that
// ends in between (the player quits during the win badge) is paid on the next start.
constexpr const char* kGoldOwed = "GoldOwed";
constexpr const char* kGoldDamaged = "Gold_Damaged";
constexpr const char* kSound = "Sound";
constexpr const char* kMusic = "Music";
constexpr const char* kFirstRate = "FirstRate";
constexpr const char* kFirstOpenTime = "First_Open_Time";

}  // namespace

// Defaulted here and not in the header because fallbackStore_ is a unique_ptr to a type the header
// only forward-declares; destroying it needs the full MemoryStore.
PrefManager::PrefManager() = default;
PrefManager::~PrefManager() = default;

// --- start-up -----------------------------------------------------------------------------

void PrefManager::Awake() {
    // A later instance gives up its own object and returns before LoadData, so it neither reloads
    // nor rewrites the progress.
    if (pref && pref != this) {
        runtime().Destroy(&gameObject());
        return;
    }
    pref = this;
    PrefServices* services = PrefServices::Of(runtime());
    if (services) {
        // The layouts must be in place before LoadData: NumberOfMaps is derived from Maps, and
        // with none UnlockNewMap(0) would open nothing. Values already set on the component win
        // over those of the services.
        if (Maps.empty()) Maps = services->layouts;
        if (emailCSKH.empty()) emailCSKH = services->emailCSKH;
        if (linkIOSStore.empty()) linkIOSStore = services->linkIOSStore;
    }
    LoadData();
    if (services && !services->playerNotice.empty()) {
        ShowToast(services->playerNotice);
        services->playerNotice.clear();
    }
    if (services && services->launchLevel > 0) {
        // The command line asked for a level: play it straight away.
        const int level = services->launchLevel;
        services->launchLevel = 0;
        SetSelectedLevel(level);
        StartSequence(LoadSlider(1, false, false));
        return;
    }
    // A run launched straight into another scene (--scene) stays there.
    const std::string& scene = gameObject().sceneName();
    if (!scene.empty() && scene != "LoadingScene") return;
    StartSequence(LoadSlider(0, true, false));
}

void PrefManager::Start() {
    if (pref != this) return;
    rateTime = 3;
    runtime().clock().targetFrameRate = 60;
}

void PrefManager::OnDestroy() {
    // The test keeps a destroyed duplicate from clearing the pointer to the live store.
    if (pref == this) pref = nullptr;
}

qb::KeyValueStore& PrefManager::Store() const {
    // The services are asked for on each call. The fallback is created once and kept, so the error
    // is logged once and what is written can be read back; the member is mutable because this
    // method is const.
    if (PrefServices* services = PrefServices::Of(runtime())) return services->store();
    if (!fallbackStore_) {
        runtime().log().Error("PrefManager: no key/value store installed; progress is not kept");
        fallbackStore_ = std::make_unique<qb::MemoryStore>();
    }
    return *fallbackStore_;
}

// --- load -----------------------------------------------------------------------------------

void PrefManager::LoadData() {
    qb::KeyValueStore& store = Store();
    // A missing PlayerData key marks a first run. The date is then stored as year,month,day
    // without padding, such as 2024,3,7.
    if (!store.HasKey(PlayerData)) {
        store.SetString(PlayerData, VersionApp);
        PrefServices* services = PrefServices::Of(runtime());
        const LocalDate today = services ? services->today() : PrefServices::LocalToday();
        store.SetString(kFirstOpenTime, std::to_string(today.year) + "," +
                                            std::to_string(today.month) + "," +
                                            std::to_string(today.day));
        ClearData();
    }

    if (auto table = StoredRecord::Read(store, runtime().log(), kLevelStarKey, "stars",
                                        MapStarTable::FromStoredJson)) {
        MapStars = std::move(*table);
    } else {
        MapStars.Clear();
        if (hackFullMap) {
            for (int map = 1; map <= NumberOfMaps(); ++map)
                MapStars.Add(map,
                             std::vector<int>(GameRules::kLevelsPerMap, GameRules::kStarsPerLevel));
            AddGold(99999);
            const std::string defaultId = std::to_string(skinDefaultData);
            // The status is set on the catalogue entry itself, by reference. The records pushed
            // here are replaced further down in either case, and when no stored skins are read the
            // new records copy that status from skins.
            for (SkinData& skin : skins) {
                skin.status = skin.id != defaultId ? ESkinStatus::Unlock : ESkinStatus::Used;
                skinData.push_back(std::make_shared<SkinData>(skin));
            }
            AddGold(0);
        } else {
            UnlockNewMap(0);
            AddGold(0);
        }
    }

    if (auto records = StoredRecord::Read(store, runtime().log(), kSkinDataKey, "skins",
                                          SkinData::FromStoredJson)) {
        skinData = std::move(*records);
        AddNewDesignerSkins();
    } else {
        skinData.clear();
        const std::string defaultId = std::to_string(skinDefaultData);
        for (SkinData& skin : skins) {
            if (skin.id == defaultId) skin.status = ESkinStatus::Used;
            skinData.push_back(std::make_shared<SkinData>(skin));
        }
    }

    skipped_ = StoredRecord::Read(store, runtime().log(), SkippedLevels::kKey, "skipped levels",
                                  SkippedLevels::FromStoredJson)
                   .value_or(SkippedLevels{});

    rateApp = store.HasKey(kFirstRate);
    SaveMapStar();
    SaveSkinData();
    // The order matters: gold is repaired before owed gold is added to it, and the shop check runs
    // last because it compares prices with the final amount.
    CheckStoredGold();
    CheckStoredLevel();
    if (const int paid = PayOwedGold(); paid > 0) {
        runtime().log().Info("paid " + std::to_string(paid) +
                             " gold owed by a win that ended before its gold was paid");
    }
    CheckIfCanBuyAnything();
}

void PrefManager::AddNewDesignerSkins() {
    const auto storedWith = [this](auto&& match) {
        return std::any_of(skinData.begin(), skinData.end(),
                           [&match](const auto& r) { return r && match(*r); });
    };
    // Carries the rule that at most one record is worn. With a stored skin already Used, a missing
    // default skin is added as Unlock; with none worn it is added as Used, and a later new skin
    // marked Used becomes Unlock.
    bool oneWorn = storedWith([](const SkinData& r) { return r.status == ESkinStatus::Used; });
    const std::string defaultId = std::to_string(skinDefaultData);
    for (const SkinData& skin : skins) {
        if (storedWith([&skin](const SkinData& r) { return r.id == skin.id; })) continue;
        // A skin added since the records were saved starts as the catalogue has it; the
        // default skin is always owned, and neither takes the place of the worn skin.
        auto record = std::make_shared<SkinData>(skin);
        if (skin.id == defaultId) record->status = ESkinStatus::Used;
        if (record->status == ESkinStatus::Used && oneWorn) record->status = ESkinStatus::Unlock;
        oneWorn = oneWorn || record->status == ESkinStatus::Used;
        skinData.push_back(std::move(record));
        runtime().log().Info("skin " + skin.id + " (" + skin.name +
                             ") is new since the skins were saved; its record is added");
    }
}

namespace {

// Whether the key holds text rather than a number (GetString gives the fallback for ints).
bool HoldsText(const qb::KeyValueStore& store, const char* key) {
    // A fallback that no real value is expected to equal: getting it back means the key is absent
    // or holds a number.
    constexpr std::string_view kNone = "\x01none";
    return store.GetString(key, kNone) != kNone;
}

}  // namespace

// Gold is a number from 0 up; anything else was written by hand or by damage. Text that
// is a number is taken at its value, other text is kept aside, and nothing is silent.
void PrefManager::CheckStoredGold() {
    qb::KeyValueStore& store = Store();
    if (HoldsText(store, kGold)) {
        const std::string text = store.GetString(kGold, "");
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole text. "150" is taken as 150 and "-5" is raised to 0,
        // while "12x", " 12" or a value beyond long long counts as no amount.
        if (ec == std::errc() && end == text.data() + text.size()) {
            const int gold = static_cast<int>(std::clamp<long long>(value, 0, INT32_MAX));
            store.SetInt(kGold, gold);
            runtime().log().Error("Gold: stored as text '" + text + "'; read as " +
                                  std::to_string(gold));
        } else {
            // The copy and the new amount are written as one change, so the old text is not
            // replaced without being kept.
            store.Atomically([&] {
                store.SetString(kGoldDamaged, text);
                store.SetInt(kGold, 0);
            });
            runtime().log().Error("Gold: stored text '" + text + "' is no amount; kept it as " +
                                  kGoldDamaged + ", so the gold starts at 0");
        }
        return;
    }
    if (const int gold = store.GetInt(kGold, 0); gold < 0) {
        store.SetInt(kGold, 0);
        runtime().log().Error("Gold: stored " + std::to_string(gold) +
                              ", expected 0 or more; read as 0");
    }
}

// Levels count from 1. (A level past the last layout is the game's own: it plays the last
// layout.)
void PrefManager::CheckStoredLevel() {
    qb::KeyValueStore& store = Store();
    if (!store.HasKey(kSelectedLevel)) return;
    const bool text = HoldsText(store, kSelectedLevel);
    const int level = store.GetInt(kSelectedLevel, 0);
    if (!text && level >= 1) return;
    const std::string was =
        text ? "'" + store.GetString(kSelectedLevel, "") + "'" : std::to_string(level);
    store.SetInt(kSelectedLevel, 1);
    runtime().log().Error("SelectedLevel: stored " + was +
                          ", expected a level from 1; selected level 1");
}

// Does not test whether the win is the first; firstWinGold of 0 means nothing is owed. The caller
// has to settle that before the call, since SetStar overwrites the star count that tells.
void PrefManager::SaveWin(int level, int star, int firstWinGold) {
    qb::KeyValueStore& store = Store();
    store.Atomically([&] {
        SetStar(level, star, false);
        if (skipped_.Remove(level)) SaveSkipped();
        if (firstWinGold > 0) {
            // Owed gold adds up while an earlier win is unpaid: 20 stored plus 20 now gives 40.
            // The sum is made in long long and capped, so it cannot wrap.
            const long long owed =
                static_cast<long long>(store.GetInt(kGoldOwed, 0)) + firstWinGold;
            store.SetInt(kGoldOwed, static_cast<int>(std::min<long long>(owed, INT32_MAX)));
        }
    });
}

int PrefManager::PayOwedGold() {
    qb::KeyValueStore& store = Store();
    if (!store.HasKey(kGoldOwed)) return 0;
    const int owed = std::max(0, store.GetInt(kGoldOwed, 0));
    // Crediting the gold and clearing the debt are one change; split, a run ending between them
    // would be paid again on the next start.
    store.Atomically([&] {
        AddGold(owed);
        store.DeleteKey(kGoldOwed);
    });
    return owed;
}

bool PrefManager::CanSkipLevel(int level) const {
    const int next = level + 1;
    // Only whole maps count: 25 layouts make 2 maps, so level 20 is the last and cannot be
    // skipped.
    if (level < 1 || next > NumberOfMaps() * GameRules::kLevelsPerMap) return false;
    const std::vector<int>* stars = MapStars.Find(GameRules::MapOfLevel(level));
    const size_t entry = static_cast<size_t>(GameRules::EntryInMap(level));
    // A slot past the end of the list is a level that is not open yet, and a count above 0 means
    // the level was won.
    if (!stars || entry >= stars->size() || (*stars)[entry] > 0) return false;
    // For level 10 the next level is 11, in map 2, so 20 stars are needed. Inside a map this tests
    // the level's own map.
    return GameRules::MapPlayable(GameRules::MapOfLevel(next), CurrentStar());
}

bool PrefManager::SkipLevel(int level) {
    if (!CanSkipLevel(level)) return false;
    const int next = level + 1;
    const int nextMap = GameRules::MapOfLevel(next);
    Store().Atomically([&] {
        skipped_.Add(level);
        SaveSkipped();
        // In an open map, set0 opens the next level without wiping its stars. A closed map comes
        // up only after a map's last level: skipping level 10 gives nextMap 2, and UnlockNewMap(1)
        // adds map 2 with one open level.
        if (MapStars.Contains(nextMap)) {
            SetStar(next, 0, true);
        } else {
            UnlockNewMap(nextMap - 1);
        }
        SetSelectedLevel(next);
    });
    return true;
}

void PrefManager::SaveSkipped() {
    StoredRecord::Write(Store(), SkippedLevels::kKey, skipped_.ToStoredJson());
}

// --- switches, gold, level ------------------------------------------------------------------

bool PrefManager::Sound() {
    // The switch is stored inverted, 0 for on and 1 for off. The first read writes a missing key
    // as on, so this getter cannot be const.
    if (!Store().HasKey(kSound)) SetSound(true);
    return Store().GetInt(kSound, 0) == 0;
}

void PrefManager::SetSound(bool on) {
    Store().SetInt(kSound, on ? 0 : 1);
}

bool PrefManager::Music() {
    if (!Store().HasKey(kMusic)) SetMusic(true);
    return Store().GetInt(kMusic, 0) == 0;
}

void PrefManager::SetMusic(bool on) {
    Store().SetInt(kMusic, on ? 0 : 1);
}

int PrefManager::CurrentGold() const {
    return Store().GetInt(kGold, 0);
}

void PrefManager::AddGold(int gold) {
    // Saturates: a stored amount near the top of the range must not wrap to a debt.
    const long long sum = static_cast<long long>(CurrentGold()) + gold;
    // The lower bound counts too: taking 100 from 30 leaves 0, not -70, so a caller that spends
    // gold must check the price first.
    Store().SetInt(kGold, static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX)));
}

bool PrefManager::CanBuySkin(int price) const {
    return CurrentGold() >= price;
}

int PrefManager::CurrentLevel() const {
    return Store().GetInt(kSelectedLevel, 1);
}

int PrefManager::CurrentLevelNumber() {
    return pref ? pref->CurrentLevel() : 1;
}

void PrefManager::SetSelectedLevel(int level) {
    if (level < 1) {
        runtime().log().Error("SetSelectedLevel: no level " + std::to_string(level));
        return;
    }
    runtime().log().Info("selected level: " + std::to_string(level));
    Store().SetInt(kSelectedLevel, level);
}

// --- stars and maps ---------------------------------------------------------------------------

std::vector<int> PrefManager::GetLevelData(int map) const {
    const std::vector<int>* levels = MapStars.Find(map);
    return levels ? *levels : std::vector<int>{};
}

namespace {

// set0 opens a level without taking away stars already earned.
void WriteStar(std::vector<int>& levels, int entry, int star, bool set0) {
    if (entry >= static_cast<int>(levels.size())) {
        // A level past the open ones (played straight from the command line) keeps its
        // stars in its own slot; the levels before it open with none.
        levels.resize(static_cast<size_t>(entry), 0);
        // With the list {3} and entry 4, the resize gives {3,0,0,0} and star becomes the fifth
        // value.
        levels.push_back(star);
    } else if (!set0) {
        levels[entry] = star;
    } else if (levels[entry] <= 0) {
        levels[entry] = star;
    }
}

}  // namespace

void PrefManager::SetStar(int level, int star, bool set0) {
    if (level < 1) {
        // Levels count from 1; anything else would index before a map's first level.
        runtime().log().Error("SetStar: no level " + std::to_string(level));
        return;
    }
    const int layouts = static_cast<int>(Maps.size());
    const int map = std::min(GameRules::MapOfLevel(level), NumberOfMaps());
    std::vector<int>* levels = MapStars.Find(map);
    if (!GameRules::IsLastOfMap(level)) {
        int entry = GameRules::EntryInMap(level);
        int logged = level;
        if (level > layouts) {
            // With 20 layouts, level 23 is logged as 20 and its stars go to the last open slot of
            // map 2.
            logged = layouts;
            if (levels) entry = std::max(0, static_cast<int>(levels->size()) - 1);
        }
        if (levels) WriteStar(*levels, entry, star, set0);
        SaveMapStar();
        runtime().log().Info("Save level " + std::to_string(logged) + " successfully");
        return;
    }
    if (!levels) return;
    const int entry = GameRules::EntryInMap(level);
    // Opening the tenth level appends one slot, so a list of 9 becomes 10. When all ten slots
    // exist, control goes on to WriteStar, which leaves earned stars alone.
    if (set0 && static_cast<int>(levels->size()) < GameRules::kLevelsPerMap) {
        levels->push_back(0);
        SaveMapStar();
        return;
    }
    WriteStar(*levels, entry, star, set0);
    // The stars are written first, so the total includes this win: 18 before and 3 now give 21,
    // enough for the 20 that map 2 asks.
    if (GameRules::MapPlayable(map + 1, CurrentStar())) UnlockNewMap(map);
    SaveMapStar();
}

std::string PrefManager::StarTotalText() const {
    return std::to_string(CurrentStar()) + "/" +
           std::to_string(GameRules::MaxStars(static_cast<int>(Maps.size())));
}

void PrefManager::UnlockNewMap(int mapIndex) {
    // With every existing map open there is nothing left to add, and with no whole map not even
    // map 1 is opened.
    if (static_cast<int>(MapStars.Count()) + 1 > NumberOfMaps()) return;
    if (MapStars.Contains(mapIndex + 1)) return;
    MapStars.Add(mapIndex + 1, {0});
    SaveMapStar();
}

void PrefManager::SaveMapStar() {
    const std::string text = MapStars.ToStoredJson();
    StoredRecord::Write(Store(), kLevelStarKey, text);
    runtime().log().Info(text);
}

void PrefManager::ClearData() {
    MapStars.Clear();
}

void PrefManager::DelData() {
    Store().DeleteKey(PlayerData);
    Store().DeleteKey(kFirstRate);
    ClearData();
}

void PrefManager::DeleteStar() {
    MapStars.Remove(4);
    MapStars.Remove(3);
    SaveMapStar();
}

// --- skins ------------------------------------------------------------------------------------

std::optional<SkinData> PrefManager::CurrentSkin() const {
    for (const auto& record : skinData) {
        if (!record || record->status != ESkinStatus::Used) continue;
        // The record only tells which skin is worn. The result is a copy of the catalogue entry,
        // so its status can differ from the record's, and a worn id that the catalogue lacks gives
        // none.
        for (const SkinData& skin : skins)
            if (skin.id == record->id) return skin;
        return std::nullopt;
    }
    return std::nullopt;
}

bool PrefManager::BuySkin(SkinData& skin) {
    // An owned skin, worn or not, is never paid for twice.
    for (const auto& record : skinData) {
        if (record && record->id == skin.id &&
            (record->status == ESkinStatus::Unlock || record->status == ESkinStatus::Used)) {
            return false;
        }
    }
    // Must come before AddGold, which clamps at 0 and would hand over the skin for less than its
    // price.
    if (CurrentGold() < skin.price) {
        ShowToast("You don't have enough coins to buy this skin!");
        return false;
    }
    AddGold(-skin.price);
    // The skin passed in need not be the object held in skinData, so both it and the matching
    // record are marked; only the records are saved.
    skin.status = ESkinStatus::Unlock;
    for (const auto& record : skinData) {
        if (record && record->id == skin.id && record->status == ESkinStatus::Lock) {
            record->status = ESkinStatus::Unlock;
            break;
        }
    }
    SaveSkinData();
    return true;
}

bool PrefManager::SetUsedSkin(UISkin* entry) {
    if (!entry || !entry->skinData) return false;
    for (const auto& record : skinData) {
        if (record && record->id == entry->skinData->id) {
            record->status = ESkinStatus::Used;
            selectedUseSkin = entry;
            SaveSkinData();
            return true;
        }
    }
    return false;
}

void PrefManager::SaveSkinData() {
    StoredRecord::Write(Store(), kSkinDataKey, SkinData::ToStoredJson(skinData));
}

void PrefManager::CheckIfCanBuyAnything() {
    const int gold = CurrentGold();
    CanShoping = false;
    for (const auto& record : skinData) {
        // One locked skin within reach is enough, a price equal to the gold included. AddGold does
        // not update the flag, so run this again after the gold changes.
        if (record && record->status == ESkinStatus::Lock && record->price <= gold) {
            CanShoping = true;
            return;
        }
    }
}

// --- rating, scenes, pop-ups, toasts ------------------------------------------------------------

void PrefManager::CheckRate() {
    // rateTime is a budget of requests. Counting from 0 with a budget of 3, the box is asked for
    // on the 5th, 10th and 15th call, and later calls return here, as they do once rateApp is set.
    if (rateApp || rateTime == 0) return;
    ++levelRate;
    if (levelRate > 0 && levelRate % 5 == 0) {
        --rateTime;
        OpenRateBox();
    }
}

void PrefManager::OpenRateBox() {
    runtime().log().Info("open rate box");
    AttemptCalls::Of(runtime()).Post(AttemptCall::OpenRateBox);
}

qb::Sequence PrefManager::LoadSlider(int scene, bool opengame, bool openMap) {
    qb::Runtime& rt = runtime();
    // Opening the game ignores the scene number and goes to LoadingScene; the overlay and
    // BackToLevel stay as they are.
    if (opengame) {
        if (AudioManager::Instance) AudioManager::Instance->StopSound();
        auto load = rt.scenes().LoadSceneAsync("LoadingScene");
        while (!load->isDone)
            co_await qb::NextFrame();
        co_return;
    }
    BackToLevel = openMap;
    const std::string name = scene != 0 ? "GamePlay" : "LoadingScene";
    // The overlay is switched on before the load starts and is not hidden when the sequence ends;
    // CloseLoading does that.
    if (qb::GameObject* overlay = loadingPop.get()) overlay->SetActive(true);
    co_await qb::Wait(0.015);
    if (AudioManager::Instance) AudioManager::Instance->StopSound();
    auto load = rt.scenes().LoadSceneAsync(name);
    while (!load->isDone)
        co_await qb::NextFrame();
}

void PrefManager::OpenGame() {
    StartSequence(LoadSlider(1, false, false));
}

void PrefManager::CloseLoading() {
    if (qb::GameObject* overlay = loadingPop.get()) overlay->SetActive(false);
}

void PrefManager::OpenShop() {
    qb::GameObject* shop = shopPop.get();
    if (!shop) return;
    shop->SetActive(true);
    if (UICustomize* panel = shop->GetComponent<UICustomize>()) panel->ReloadShop();
}

void PrefManager::ShowToast(const std::string& message) {
    if (PrefServices* services = PrefServices::Of(runtime())) services->ShowToast(message);
}
