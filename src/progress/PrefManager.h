// The progress store: the one owner of everything that outlives a level and a run (stars,
// open maps, gold, skins, selected level, sound switches), written through to the
// key/value store on every change. It also switches scenes behind the loading overlay.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"
#include "progress/GameRules.h"
#include "progress/MapStarTable.h"
#include "progress/SkinData.h"
#include "progress/SkippedLevels.h"

namespace qb {
class GameObject;
class KeyValueStore;
class MemoryStore;
}  // namespace qb

class UISkin;

class PrefManager : public qb::Component {
  public:
    static constexpr const char* kLevelStarKey = "LevelStar";
    static constexpr const char* kSkinDataKey = "SkinData";

    std::vector<SkinData> skins;  // designer catalogue
    int skinDefaultData = 0;
    bool hackFullMap = false;
    static PrefManager* pref;
    bool rateApp = false;
    bool hideUI = false;
    int levelRate = 0;
    MapStarTable MapStars;
    std::vector<std::shared_ptr<SkinData>> skinData;
    qb::Ref<UISkin> selectedUseSkin;
    std::string PlayerData = "player_data";
    std::string VersionApp = "1.0.0";
    std::string emailCSKH;
    std::string linkIOSStore;
    qb::Ref<qb::GameObject> loadingPop;
    qb::Ref<qb::GameObject> shopPop;
    bool BackToLevel = false;
    /// Set when leaving a level for the level list of this map (a kept win watched from
    /// it); the menu scene opens that list and clears it. 0 for none.
    int BackToMapLevels = 0;
    bool CanShoping = false;
    std::vector<qb::Template> Maps;
    int rateTime = 3;

    PrefManager();
    ~PrefManager() override;

    // --- switches, gold and level: read from the key/value store every time ------------
    bool Sound();
    void SetSound(bool on);
    bool Music();
    void SetMusic(bool on);
    int CurrentGold() const;
    void AddGold(int gold);
    bool CanBuySkin(int price) const;
    int CurrentLevel() const;
    /// The level being played: the live store's CurrentLevel, 1 when there is no store.
    static int CurrentLevelNumber();
    void SetSelectedLevel(int level);

    // --- stars and maps -------------------------------------------------------------------
    int NumberOfMaps() const { return GameRules::MapCount(static_cast<int>(Maps.size())); }
    int CurrentStar() const { return MapStars.Total(); }
    /// The star total over the largest one the layouts allow, as "{total}/{max}".
    std::string StarTotalText() const;
    /// The map's list; empty for a map that is not open.
    std::vector<int> GetLevelData(int map) const;
    /// Records stars for a level; with set0 it opens the level and keeps earned stars.
    void SetStar(int level, int star, bool set0);
    /// Opens map mapIndex + 1 with its first level, unless it is open or does not exist.
    void UnlockNewMap(int mapIndex);
    void SaveMapStar();
    /// Saves a won level's stars and, for a first win, records its gold as owed, both in
    /// one commit: from this moment the gold is the player's even if the run ends.
    void SaveWin(int level, int star, int firstWinGold);
    /// Pays the gold that wins owe (once) and returns the amount; the win panel calls it,
    /// and the start-up does for a run that ended before.
    int PayOwedGold();
    /// Levels skipped and not won since; a win takes its level off.
    const SkippedLevels& skipped() const { return skipped_; }
    /// Whether the loss panel may offer to skip `level`: it was never won and the level
    /// after it exists and can be played with the stars held now (skipping the last level
    /// of a map never opens a map the stars do not open).
    bool CanSkipLevel(int level) const;
    /// Skips `level`: marks it, opens the next level and selects it, in one commit. False
    /// (nothing changed) when CanSkipLevel says no.
    bool SkipLevel(int level);
    void ClearData();
    void DelData();
    void DeleteStar();

    // --- skins ----------------------------------------------------------------------------
    /// The catalogue record of the worn skin, or none.
    std::optional<SkinData> CurrentSkin() const;
    bool BuySkin(SkinData& skin);
    bool SetUsedSkin(UISkin* entry);
    void SaveSkinData();
    void CheckIfCanBuyAnything();

    // --- rating, scenes, pop-ups, toasts ----------------------------------------------------
    void CheckRate();
    /// Switches scenes; start it with StartSequence. Scene 0 is "LoadingScene", any other
    /// number "GamePlay".
    qb::Sequence LoadSlider(int scene, bool opengame, bool openMap);
    void OpenGame();
    void CloseLoading();
    void OpenShop();
    void ShowToast(const std::string& message);

    /// Reads the stored progress, initialising a first run.
    void LoadData();

    /// On creation: a second store destroys its object; the first loads the progress and
    /// switches to the menu scene (or the level the command line asked for).
    void Awake() override;
    /// First frame: rating budget and the target frame rate.
    void Start() override;
    /// Clears pref when it is this one. Must not start sequences.
    void OnDestroy() override;

  private:
    qb::KeyValueStore& Store() const;
    void CheckStoredGold();
    void CheckStoredLevel();
    /// Appends a record for every catalogue skin the stored records lack (a skin added by
    /// an update), after the stored ones, so the shop can sell it.
    void AddNewDesignerSkins();
    void OpenRateBox();

    void SaveSkipped();

    SkippedLevels skipped_;
    mutable std::unique_ptr<qb::MemoryStore> fallbackStore_;
};
