#include "level/GameController.h"

#include <charconv>
#include <string>

#include "audio/AudioManager.h"
#include "characters/BeeController2.h"
#include "characters/ChangeDogFace.h"
#include "characters/DogController.h"
#include "characters/ShotBee.h"
#include "drawing/DrawingManager.h"
#include "hazards/PushMachine.h"
#include "level/AttemptCalls.h"
#include "level/AttemptRecorder.h"
#include "level/CustomLevel.h"
#include "level/KeptWinWatch.h"
#include "level/LevelContainter.h"
#include "level/LevelRunRecord.h"
#include "level/LevelVisit.h"
#include "level/UIController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"
#include "services/AppLovinInitializer.h"
#include "services/LogEventManager.h"

GameController* GameController::gcon = nullptr;

namespace {

// Skin ids are decimal text; anything else wears no skin (0) and says so.
int ParseSkinId(const std::string& id) {
    int value = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (ec != std::errc() || end != id.data() + id.size()) {
        qb::LogError("skin id is not a number: '" + id + "'");
        return 0;
    }
    return value;
}

constexpr float kTimeEpsilon = 1e-4f;

// The level's special bees (not among the Enemies): flying ones are attacking bees, the
// Shot bee shoots from its perch.
std::vector<qb::GameObject*> SpecialBeeObjects() {
    std::vector<qb::GameObject*> out;
    if (const LevelContainter* lcon = LevelContainter::lcon) {
        for (const auto& ref : lcon->specials) {
            if (ref) out.push_back(ref.get());
        }
    }
    return out;
}

void StopMachines(const std::vector<qb::Ref<PushMachine>>& machines) {
    for (const auto& ref : machines) {
        if (PushMachine* m = ref.get()) m->Pushing(false);
    }
}

}  // namespace

void GameController::Awake() {
    gcon = this;
    playing = false;
    victory = false;
    prepare = true;
    timeCD = 0.05f;
    if (LevelRunRecord* record = LevelRunRecord::Current()) record->Begin(*this);
    if (AttemptRecorder* recorder = AttemptRecorder::Current()) recorder->Begin(*this);
    AttemptCalls::Of(runtime()).Register(AttemptCall::EarnStarLost, *this,
                                         [this](int forLevel) { TakeStarReward(forLevel); });
}

namespace {
// A playback is watched, not played: it is no play or win of its level.
bool Watching() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    return recorder && recorder->playing();
}

// The analytics name of this level: "LEVEL_" and its number, or the custom play's kind.
std::string EventLevelName() {
    if (const CustomLevel::Play* custom = CustomLevel::Current()) return custom->eventName;
    return "LEVEL_" + std::to_string(PrefManager::CurrentLevelNumber());
}
}  // namespace

void GameController::Start() {
    if (!Watching()) {
        LogEventManager::TrackEvent("PLAY_" + EventLevelName());
        // A custom play is no visit of a map's level: it gets no hint and no skip.
        LevelVisit::Of(runtime()).Enter(CustomLevel::Current() ? 0
                                                               : PrefManager::CurrentLevelNumber());
    }
    CreateLevel();
}

void GameController::OnDestroy() {
    if (LevelRunRecord* record = LevelRunRecord::For(this)) record->Capture(*this);
    if (AttemptRecorder* recorder = AttemptRecorder::Current()) recorder->End(*this);
    if (gcon == this) gcon = nullptr;
    AttemptCalls::Of(runtime()).Remove(*this);
}

void GameController::CreateLevel() {
    PrefManager* pref = PrefManager::pref;
    level = PrefManager::CurrentLevelNumber();
    if (pref) {
        if (const auto skin = pref->CurrentSkin()) DogSkin = ParseSkinId(skin->id);
    }

    // Stars already earned decide whether this win pays gold.
    starCurrent = 0;
    goldEarn = GameRules::WinGold(true);
    if (CustomLevel::Current()) {
        // A level of no map pays nothing and keeps no stars.
        goldEarn = 0;
    } else if (pref) {
        const int layouts = static_cast<int>(pref->Maps.size());
        const int map = std::min(GameRules::MapOfLevel(level), pref->NumberOfMaps());
        int entry = GameRules::EntryInMap(level);
        const std::vector<int> stored = pref->GetLevelData(map);
        if (level > layouts && layouts > 0) {
            level = layouts;
            if (pref->MapStars.Contains(map)) entry = static_cast<int>(stored.size()) - 1;
        }
        if (entry >= 0 && entry < static_cast<int>(stored.size()) && stored[entry] > 0) {
            goldEarn = GameRules::WinGold(false);
            starCurrent = stored[entry];
        }
    }
    // Watching a win again shows the panel that win showed.
    if (const AttemptRecorder* recorder = AttemptRecorder::Current()) {
        if (const AttemptRecorder::Won* won = recorder->watchedWin()) {
            starCurrent = won->starCurrent;
            goldEarn = won->goldEarn;
        }
    }

    playing = false;
    victory = false;
    pausing = false;

    if (!pref) {
        // A level scene opened on its own (no run root, --scene GamePlay) has no level to
        // build; it runs as its designer file stands.
        qb::LogInfo("no progress store: the level scene runs without a layout");
        timeLeft = _setTime;
        return;
    }
    LevelContainter* lcon = LevelContainter::lcon;
    if (!lcon || !lcon->CreateMap(false)) {
        // A layout that does not build is not played: drawing stays closed and the
        // player sees why instead of a half-built level.
        levelFailed_ = true;
        pausing = true;
        const std::string why = lcon ? lcon->loadError() : "the level scene has no assembler";
        qb::LogError("level " + std::to_string(level) + " cannot be played: " + why);
        if (LevelRunRecord* record = LevelRunRecord::For(this)) record->levelError = why;
        if (UIController::uicon) UIController::uicon->ShowLevelError(level, why);
        return;
    }

    timeLeft = _setTime;
    if (UIController::uicon) UIController::uicon->ShowTime(timeLeft);

    for (const auto& ref : Enemies) {
        if (!ref) continue;
        if (auto* bee = ref->GetComponent<BeeController2>()) bee->ResetPos();
    }
    for (qb::GameObject* special : SpecialBeeObjects()) {
        if (auto* bee = special->GetComponent<BeeController2>()) bee->ResetPos();
    }
    for (const auto& ref : targets) {
        if (!ref) continue;
        if (auto* dog = ref->GetComponent<DogController>()) dog->CheckSkin();
    }
    if (level > 1 && AppLovinInitializer::instance) AppLovinInitializer::instance->ShowBanner(true);
}

void GameController::FixedUpdate() {
    const float step = qb::Time().fixedDeltaTime;
    if (prepare) {
        if (timeCD > 0.0f) {
            timeCD -= step;
        } else {
            prepare = false;
            if (PrefManager::pref) PrefManager::pref->CloseLoading();
        }
        if (prepare) return;
    }
    if (!playing) return;
    // Float steps of 0.02 leave a few millionths over after the last whole step, which
    // would add one more step to the attack; the time counts as up within that.
    if (timeLeft > kTimeEpsilon) {
        timeLeft -= step;
        if (UIController::uicon) UIController::uicon->ShowTime(timeLeft);
    } else {
        CheckWinGame();
    }
}

void GameController::StartGame() {
    if (levelFailed_) return;
    qb::Runtime& rt = runtime();
    if (CustomLevel::RulesLevel() == 1) {
        if (qb::GameObject* tutorial = rt.Find("LineTutorial")) tutorial->SetActive(false);
    }
    playing = true;
    AudioManager::Play("Sound_Bee");
    LevelContainter* lcon = LevelContainter::lcon;
    if (lcon) {
        lcon->ActiveBlocks();
        for (const auto& hive : lcon->_beeBox) {
            if (!hive) continue;
            if (auto* shape = hive->GetComponent<qb::PolygonCollider2D>()) shape->SetEnabled(false);
        }
        // The special bees leave with the first bees, ahead of the swarm the King may lead.
        for (qb::GameObject* special : SpecialBeeObjects()) {
            if (auto* bee = special->GetComponent<BeeController2>()) bee->StartAttack();
            if (auto* shot = special->GetComponent<ShotBee>()) shot->StartAttack();
        }
        for (const auto& hive : lcon->_beeBox) {
            if (hive) qb::RunAsync(StartAttackAsync(hive));
        }
    }
    timeLeft = _setTime;
    for (const auto& ref : targets) {
        if (!ref) continue;
        if (auto* dog = ref->GetComponent<DogController>()) dog->SetStates();
        if (auto* body = ref->GetComponent<qb::Rigidbody2D>()) {
            body->SetConstraints(qb::RigidbodyConstraints2D::None);
        }
    }
    for (const auto& ref : machines) {
        if (PushMachine* m = ref.get()) m->Pushing(true);
    }
}

qb::Sequence GameController::StartAttackAsync(qb::Ref<qb::GameObject> beeBox) {
    // The hive's bees as they are now: a released bee may leave the hive (a teleport
    // detaches what enters it), which must not make the next one miss its turn. A child
    // without an attacking bee (the special bee's holder) is passed over without a pause,
    // so the first real bee still leaves at once.
    std::vector<qb::Ref<BeeController2>> bees;
    if (qb::GameObject* hive = beeBox.get()) {
        for (qb::Transform* child : hive->transform().children()) {
            if (auto* bee = child->gameObject().GetComponent<BeeController2>())
                bees.emplace_back(bee);
        }
    }
    for (const auto& ref : bees) {
        if (!beeBox) co_return;
        BeeController2* bee = ref.get();
        if (!bee) continue;
        bee->StartAttack();
        co_await qb::WaitRealtime(0.3);
    }
}

void GameController::CheckWinGame() {
    for (const auto& ref : targets) {
        if (!ref) continue;
        auto* dog = ref->GetComponent<DogController>();
        if (dog && dog->swiming) {
            if (UIController::uicon) {
                UIController::uicon->LoseLevel();
            } else {
                playing = false;
            }
            return;
        }
    }
    WinGame();
}

void GameController::LoseGame() {
    if (!playing) return;
    StopMachines(machines);
    if (UIController::uicon) {
        UIController::uicon->LoseLevel();
    } else {
        playing = false;
    }
}

void GameController::WinGame() {
    const int current = PrefManager::CurrentLevelNumber();
    if (!Watching()) {
        LogEventManager::TrackEvent("WIN_" + EventLevelName());
        LevelVisit::Of(runtime()).CountWin();
    }
    EndGame();
    const CustomLevel::Play* custom = CustomLevel::Current();
    if (custom && custom->onWin && !Watching()) {
        custom->onWin(DrawingManager::instance ? DrawingManager::instance->lineLength : 0.0f);
    }
    // The first-win gold is owed from the moment the stars are saved; the win panel pays
    // it, or the next start does when the run ends first.
    if (!custom && starGet >= starCurrent && PrefManager::pref) {
        // A win watched again was paid the first time.
        PrefManager::pref->SaveWin(current, starGet, Watching() ? 0 : goldEarn);
    }
    if (current == 1 && !custom) {
        if (PrefServices* services = PrefServices::Of(runtime())) {
            services->store().SetInt("done_tutorial", 1);
        }
    }
    if (LevelRunRecord* record = LevelRunRecord::For(this)) record->outcome = "win";
    if (AttemptRecorder* recorder = AttemptRecorder::Current()) recorder->Decided(*this, "win");
    if (UIController::uicon) StartSequence(UIController::uicon->WinLevel());
}

void GameController::EndGame() {
    for (const auto& ref : targets) {
        if (!ref) continue;
        if (auto* dog = ref->GetComponent<DogController>()) dog->StopAllSequences();
    }
    StopMachines(machines);
    StopAllSequences();
    playing = false;
    victory = true;
    if (ChangeDogFace* faces = changeFace.get()) {
        for (const auto& ref : targets) {
            if (!ref) continue;
            if (auto* dog = ref->GetComponent<DogController>()) {
                faces->ChangeDFace(dog, StateDog::Win, false);
            }
        }
    }
    for (const auto& ref : Enemies) {
        if (!ref) continue;
        if (auto* bee = ref->GetComponent<BeeController2>()) bee->EndAttack();
    }
    for (qb::GameObject* special : SpecialBeeObjects()) {
        if (auto* bee = special->GetComponent<BeeController2>()) bee->EndAttack();
        if (auto* shot = special->GetComponent<ShotBee>()) shot->EndAttack();
    }
}

void GameController::saveLevelStar() {
    if (starGet >= starCurrent && PrefManager::pref && !CustomLevel::Current()) {
        PrefManager::pref->SetStar(PrefManager::CurrentLevelNumber(), starGet, false);
    }
}

void GameController::EarnStarLost() {
    starGet = 3;
    if (UIController::uicon) UIController::uicon->CloseEarnStar();
    saveLevelStar();
}

void GameController::TakeStarReward(int forLevel) {
    if (victory && forLevel == PrefManager::CurrentLevelNumber()) {
        EarnStarLost();
    } else if (PrefManager::pref && !CustomLevel::Current()) {
        PrefManager::pref->SetStar(forLevel, GameRules::kStarsPerLevel, false);
    }
}

void GameController::RecordLoss() {
    if (AttemptRecorder* recorder = AttemptRecorder::Current()) recorder->Decided(*this, "loss");
    if (LevelRunRecord* record = LevelRunRecord::For(this)) {
        if (record->outcome == "none") record->outcome = "loss";
    }
    if (lossCounted_ || Watching()) return;
    lossCounted_ = true;
    LevelVisit::Of(runtime()).CountLoss();
}

bool GameController::SkipOffered() const {
    const PrefManager* pref = PrefManager::pref;
    const LevelVisit& visit = LevelVisit::Of(runtime());
    const int level = PrefManager::CurrentLevelNumber();
    return !Watching() && pref && visit.level() == level &&
           visit.lossesInARow() >= GameRules::kLossesBeforeSkip && pref->CanSkipLevel(level);
}

qb::Sequence GameController::ResetGame(bool isLose) {
    const qb::Ref<GameController> self(this);
    playing = false;
    victory = false;
    pausing = true;
    if (isLose) {
        RecordLoss();
        co_await qb::Wait(1.0);
        if (!self) co_return;
        if (KeptWinWatch::Active()) {
            KeptWinWatch::BackToLevelList();
            co_return;
        }
        // Stuck on it: the loss panel offers the skip (or another try) instead of the reload.
        if (SkipOffered() && UIController::uicon && UIController::uicon->ShowLossPanel()) co_return;
    } else {
        LogEventManager::TrackEvent("REPLAY_" + EventLevelName());
    }
    Reload(isLose);
}

void GameController::Reload(bool afterLoss) {
    qb::Runtime& rt = runtime();
    DrawingManager* drawing = drawTool ? drawTool.get() : DrawingManager::instance;
    if (drawing) rt.DestroyImmediate(&drawing->gameObject());
    DrewLines.clear();

    if (LevelContainter::lcon) LevelContainter::lcon->ResetAll();
    Enemies.clear();
    targets.clear();

    const int current = CustomLevel::RulesLevel();
    AppLovinInitializer* ads = AppLovinInitializer::instance;
    if (!afterLoss && current >= 2 && ads && (ads->CMP_ACCEPT() || !ads->cmp)) {
        ads->ShowInterstitial();
    }
    // The store outlives this scene, so the reload runs on it.
    if (PrefManager* pref = PrefManager::pref)
        pref->StartSequence(pref->LoadSlider(1, false, false));
}
