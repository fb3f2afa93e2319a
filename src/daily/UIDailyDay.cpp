/*
 * Paints one calendar cell from a day number and two flags; day 0 makes an empty cell that still
 * takes its place in the grid.
 */
#include "daily/UIDailyDay.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr qb::Color kPlain{0.93f, 0.96f, 0.98f, 1.0f};
constexpr qb::Color kWon{1.0f, 0.79f, 0.24f, 1.0f};
constexpr qb::Color kToday{0.56f, 0.83f, 1.0f, 1.0f};
constexpr qb::Color kBlank{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

void UIDailyDay::Show(int day, bool won, bool today) {
    // A won day keeps the won colour even when it is today.
    if (imgBack) imgBack->color = day == 0 ? kBlank : won ? kWon : today ? kToday : kPlain;
    if (txtDay) txtDay->text = day == 0 ? "" : std::to_string(day);
    if (icWon) icWon->SetActive(day != 0 && won);
}
