/*
 * Enters the panel and its calendar cell in the global component registry. The entries tie a
 * string name to a member pointer, so a member can be renamed in C++ while its string key stays.
 * Play and Back are registered as actions, the other entries as fields.
 */
#include "daily/DailyComponents.h"

#include "daily/UIDaily.h"
#include "daily/UIDailyDay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RegisterDailyComponents() {
    qb::ComponentRegistry& r = qb::ComponentRegistry::Global();
    r.Register<UIDaily>("UIDaily")
        .Field("txtDate", &UIDaily::txtDate)
        .Field("txtLevel", &UIDaily::txtLevel)
        .Field("txtChallenge", &UIDaily::txtChallenge)
        .Field("txtStatus", &UIDaily::txtStatus)
        .Field("txtStreak", &UIDaily::txtStreak)
        .Field("txtMonth", &UIDaily::txtMonth)
        .Field("btnPlay", &UIDaily::btnPlay)
        .Field("dayParent", &UIDaily::dayParent)
        .Field("dayPrefab", &UIDaily::dayPrefab)
        .Action("Play", &UIDaily::Play)
        .Action("Back", &UIDaily::Back);
    // A cell has no action of its own; UIDaily fills it through Show.
    r.Register<UIDailyDay>("UIDailyDay")
        .Field("imgBack", &UIDailyDay::imgBack)
        .Field("txtDay", &UIDailyDay::txtDay)
        .Field("icWon", &UIDailyDay::icWon);
}
