#include "menus/MenusComponents.h"

#include "menus/BGScaler.h"
#include "menus/ColliderFixing.h"
#include "menus/HideLoadingPop.h"
#include "menus/NotDestroyOnLoad.h"
#include "menus/ObjScaler.h"
#include "menus/SafeArea.h"
#include "menus/ScalerUI.h"
#include "menus/StartPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void RegisterMenusComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<NotDestroyOnLoad>("NotDestroyOnLoad");
    registry.Register<BGScaler>("BGScaler").Field("tr", &BGScaler::tr).Field("sp", &BGScaler::sp);
    registry.Register<ObjScaler>("ObjScaler")
        .Field("baseWidth", &ObjScaler::baseWidth)
        .Field("baseHeight", &ObjScaler::baseHeight)
        .Field("currentScale", &ObjScaler::currentScale)
        .Field("maxRatio", &ObjScaler::maxRatio);
    registry.Register<ScalerUI>("ScalerUI")
        .Field("baseWidth", &ScalerUI::baseWidth)
        .Field("baseHeight", &ScalerUI::baseHeight)
        .Field("scaler", &ScalerUI::scaler);
    registry.Register<SafeArea>("SafeArea").Field("rect", &SafeArea::rect);
    registry.Register<ColliderFixing>("ColliderFixing")
        .Field("box", &ColliderFixing::box)
        .Field("parent", &ColliderFixing::parent);
    registry.Register<HideLoadingPop>("HideLoadingPop");
    registry.Register<StartPanel>("StartPanel")
        .Field("dog", &StartPanel::dog)
        .Action("Play", &StartPanel::Play)
        .Action("OpenSettings", &StartPanel::OpenSettings);
}
