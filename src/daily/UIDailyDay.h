// One day of the daily panel's calendar: its number on a tile, gold when the day's
// challenge was won, blue for today; a blank tile before the month's first day.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class GameObject;
class Image;
class Text;
}  // namespace qb

class UIDailyDay : public qb::Component {
  public:
    qb::Ref<qb::Image> imgBack;
    qb::Ref<qb::Text> txtDay;
    qb::Ref<qb::GameObject> icWon;

    /// `day` 0 is a blank tile.
    void Show(int day, bool won, bool today);
};
