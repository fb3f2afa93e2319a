/*
 * Fills the daily panel when it starts and launches the changed level on Play. Both read the run's
 * DailyRecord, so the challenge shown and the one played come from the same kept entry. Play
 * applies the twist to the level file, hands the layout to CustomLevel with a win callback, and
 * then starts the loading sequence. The callback marks the day in the record, from which the
 * streak and the calendar are drawn.
 */
#include "daily/UIDaily.h"

#include <algorithm>
#include <filesystem>

#include "daily/DailyRecord.h"
#include "daily/UIDailyDay.h"
#include "level/CustomLevel.h"
#include "level/LevelLayouts.h"
#include "menus/ScreenPanels.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

namespace {

void SetText(const qb::Ref<qb::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void UIDaily::Start() {
    DailyRecord* record = DailyRecord::Of(runtime());
    if (!record) return;
    const CalendarDay today = record->today();
    SetText(txtDate, today.LongText());
    // Today may wait here for a pick still being proved, and then adds it to the record.
    const auto challenge = record->Today();
    if (challenge) {
        SetText(txtLevel, "Level " + std::to_string(challenge->level));
        SetText(txtChallenge, DailyChallenge::Describe(*challenge));
        SetText(txtStatus, challenge->won ? "Won today! Come back tomorrow for a new one."
                                          : "Win it to keep your streak going.");
    } else {
        SetText(txtLevel, "No challenge today");
        SetText(txtChallenge, "Open more levels and come back tomorrow.");
        SetText(txtStatus, "");
    }
    if (btnPlay) btnPlay->interactable = challenge.has_value();
    const int streak = record->Streak();
    SetText(txtStreak, std::to_string(streak) + (streak == 1 ? " day" : " days") + " in a row");
    SetText(txtMonth, CalendarDay::MonthName(today.month) + " " + std::to_string(today.year));
    BuildCalendar();
}

void UIDaily::BuildCalendar() {
    const DailyRecord* record = DailyRecord::Of(runtime());
    qb::GameObject* parent = dayParent.get();
    if (!record || !parent || !dayPrefab.valid()) return;
    const CalendarDay today = record->today();
    const std::vector<int> won = record->WonDaysOf(today.year, today.month);
    // December 2026 starts on a Tuesday, so there is 1 blank and 32 cells in all; cell 1 shows day
    // 1.
    const int blanks = CalendarDay{today.year, today.month, 1}.Weekday();
    const int days = CalendarDay::DaysInMonth(today.year, today.month);
    for (int cell = 0; cell < blanks + days; ++cell) {
        qb::GameObject* entry = dayPrefab.Spawn(&parent->transform());
        auto* day = entry ? entry->GetComponent<UIDailyDay>() : nullptr;
        if (!day) continue;
        const int number = cell - blanks + 1;
        // Blank cells have numbers of 0 or below, which match neither a won day nor today.
        const bool wonDay = std::find(won.begin(), won.end(), number) != won.end();
        day->Show(cell < blanks ? 0 : number, wonDay, number == today.day);
    }
}

void UIDaily::Play() {
    DailyRecord* record = DailyRecord::Of(runtime());
    PrefManager* pref = PrefManager::pref;
    const PrefServices* services = PrefServices::Of(runtime());
    if (!record || !pref || !services) return;
    const auto challenge = record->Today();
    if (!challenge) return;
    const std::filesystem::path file =
        qb::AssetsDir() / "levels" / ("level" + std::to_string(challenge->level) + ".json");
    qb::Json changed;
    // The try covers both a file that cannot be loaded and a level without a MapController, which
    // Apply rejects; the player then stays on the panel with a message.
    try {
        changed = DailyChallenge::Apply(*challenge, qb::LoadJsonFile(file));
    } catch (const qb::JsonError& e) {
        runtime().log().Error(std::string("daily challenge: ") + e.what());
        SetText(txtStatus, "Today's level could not be read.");
        return;
    }
    CustomLevel::Play play;
    play.layout = LevelLayouts::FromDocument(changed, "daily challenge " + challenge->day.Text(),
                                             "Daily", services->levelTemplates);
    play.rulesLevel = challenge->level;
    play.title = "Daily challenge";
    play.eventName = "DAILY_CHALLENGE";
    play.returnPanel = gameObject().name;
    play.returnScreen = "Daily";
    const CalendarDay day = challenge->day;
    // The callback runs after this method has returned, so it holds its own copy of the day. The
    // record is held by plain pointer and must outlive the play.
    play.onWin = [record, day](float) { record->MarkWon(day); };
    CustomLevel::Of(runtime()).Set(std::move(play));
    pref->StartSequence(pref->LoadSlider(1, false, false));
}

void UIDaily::Back() {
    menus::BackToStartPanel(runtime(), gameObject());
}
