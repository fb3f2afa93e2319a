// The daily challenge panel of the start panel: today's level and twist, Play, the streak
// of days won in a row and a calendar of this month with the days won marked. It reads the
// run's DailyRecord; Play starts the changed level, and its win marks the day.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class Button;
class GameObject;
class Text;
}  // namespace qb

class UIDaily : public qb::Component {
  public:
    qb::Ref<qb::Text> txtDate;
    qb::Ref<qb::Text> txtLevel;
    qb::Ref<qb::Text> txtChallenge;
    qb::Ref<qb::Text> txtStatus;
    qb::Ref<qb::Text> txtStreak;
    qb::Ref<qb::Text> txtMonth;
    qb::Ref<qb::Button> btnPlay;
    /// The calendar's cells go here (a grid of seven columns), one `dayPrefab` each
    /// (`ui/DailyDay`).
    qb::Ref<qb::GameObject> dayParent;
    qb::Template dayPrefab;

    /// First frame: today's challenge, the streak and the calendar.
    void Start() override;

    /// Plays today's challenge; Home and the win come back here.
    void Play();
    /// Hides the panel and shows the start panel.
    void Back();

  private:
    void BuildCalendar();
};
