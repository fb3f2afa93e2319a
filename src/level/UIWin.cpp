/*
 * Keeps the win panel moving and sends its coins. Awake starts three independent tween loops, and
 * each completion callback calls the method that made the tween, so no Update is needed.
 * DoAnimation zeroes the count and starts the CoinBurst coroutine, which launches coins one by one
 * with a wait between them. Loops and coroutine hold the panel through a qb::Ref and test it
 * first, because the panel can be destroyed while they wait.
 */
#include "level/UIWin.h"

#include <string>

#include "audio/AudioManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"

namespace {

qb::Vec2 CanvasCenter(const qb::GameObject* go) {
    const auto* rect = go ? go->GetComponent<qb::RectTransform>() : nullptr;
    return rect ? rect->rect().center() : qb::Vec2{};
}

qb::Vec2 CanvasCorner(const qb::GameObject* go) {
    const auto* rect = go ? go->GetComponent<qb::RectTransform>() : nullptr;
    if (!rect) return {};
    const qb::UiRect r = rect->rect();
    return {r.x, r.y};
}

// The burst's spread is given in world units, as the player sees them on screen.
float CanvasUnitsPerWorldUnit(const qb::GameObject* inCanvas) {
    const qb::Camera* camera = qb::Camera::main();
    const qb::Canvas* canvas = inCanvas ? inCanvas->GetComponentInParent<qb::Canvas>() : nullptr;
    // Both values are divisors below, so zero or less also takes the fixed fallback.
    if (!camera || !canvas || camera->orthographicSize <= 0.0f || canvas->scaleFactor() <= 0.0f) {
        return 100.0f;
    }
    // The screen's height shows 2 x orthographicSize world units: 1920 pixels at size 5 give 192
    // pixels per unit, or 96 canvas units at a scale factor of 2.
    const float pixelsPerWorldUnit =
        static_cast<float>(qb::Screen::height()) / (2.0f * camera->orthographicSize);
    return pixelsPerWorldUnit / canvas->scaleFactor();
}

}  // namespace

void UIWin::Awake() {
    PunchGold();
    ShakeSkin();
    PunchDouble();
}

void UIWin::OnEnable() {
    if (qb::Text* label = txtStar.get()) {
        PrefManager* pref = PrefManager::pref;
        label->text = pref ? pref->StarTotalText() : "0/0";
    }
}

// Each loop restarts itself from its completion, so the element moves for its duration,
// rests for its delay, and repeats for as long as it exists.
void UIWin::PunchGold() {
    qb::GameObject* icon = iconGold.get();
    // A missing icon ends this loop for good, since only Awake and the tween's completion call it.
    if (!icon) return;
    const qb::Ref<UIWin> self(this);
    qb::Tween::PunchScale(icon, minScale, iconGoldDuration, 10, 1.0f)
        .SetDelay(delayIconGold)
        .OnComplete([self] {
            if (self) self->PunchGold();
        });
}

void UIWin::ShakeSkin() {
    qb::GameObject* icon = iconSkin.get();
    if (!icon) return;
    const qb::Ref<UIWin> self(this);
    qb::Tween::ShakeRotation(icon, iconSkinDuration, shakeRotation, 10, 90.0f, true)
        .SetDelay(delayIconSkin)
        .OnComplete([self] {
            if (self) self->ShakeSkin();
        });
}

void UIWin::PunchDouble() {
    qb::GameObject* button = doubleCollect.get();
    if (!button) return;
    const qb::Ref<UIWin> self(this);
    qb::Tween::PunchScale(button, minScale, doubleCollectDuration, 10, 1.0f)
        .SetDelay(delayDoubleCollect)
        .OnComplete([self] {
            if (self) self->PunchDouble();
        });
}

void UIWin::DoAnimation() {
    coinsSent_ = 0;
    qb::RunAsync(CoinBurst(qb::Ref<UIWin>(this)));
}

qb::Sequence UIWin::CoinBurst(qb::Ref<UIWin> self) {
    AudioManager::Play("Coin_1");
    qb::Random& random = qb::Runtime::Current()->random();
    // The bound is drawn anew before every coin, so a burst has 5 to 9 coins.
    for (int i = 0;; ++i) {
        // At i = 5 only a draw of 5 ends the burst; at i = 9 every draw does.
        const int bound = random.Range(5, 10);
        if (i >= bound) co_return;
        // Fetched again after each wait, since a raw pointer kept across co_await could outlive
        // the panel.
        UIWin* win = self.get();
        if (!win) co_return;
        qb::GameObject* parent = win->coinParent.get();
        qb::GameObject* coin = win->coinPrefab.Spawn(parent ? &parent->transform() : nullptr);
        auto* rect = coin ? coin->GetComponent<qb::RectTransform>() : nullptr;
        if (rect) {
            coin->SetActive(true);
            // Coins sit on the parent's bottom-left corner and move in canvas units.
            const qb::Vec2 origin = CanvasCorner(parent);
            rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
            const qb::Vec2 offset =
                random.InsideUnitCircle() * (3.0f * CanvasUnitsPerWorldUnit(parent));
            rect->anchoredPosition = CanvasCenter(win->collect.get()) + offset - origin;
            // Anchored positions count from the parent's corner: a counter centred at (900, 1800)
            // with the corner at (100, 50) gives (800, 1750).
            const qb::Vec2 to = CanvasCenter(win->icCoinRt.get()) - origin;
            const qb::Ref<qb::GameObject> coinRef(coin);
            qb::Tween::MoveAnchored(rect, to, win->moveDuration).OnComplete([coinRef] {
                if (coinRef) coinRef->SetActive(false);
                AudioManager::Play("Coin_2");
            });
            ++win->coinsSent_;
        }
        // A failed spawn also waits here and uses up one pass, but is not counted.
        co_await qb::WaitRealtime(win->delaycoin);
    }
}
