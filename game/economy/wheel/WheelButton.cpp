/*
 * Opens the wheel of fortune on a click and keeps the badge in step with WheelTimer by polling it
 * every frame. The click listener lives from OnStarted to OnDestroyed.
 */
#include "game/economy/wheel/WheelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IWheelOfFortune.h"
#include "game/economy/wheel/WheelTimer.h"
#include "game/ui/UiWidgetAccess.h"

void WheelButton::VisitFields(engine::FieldArchive& a) {
    a("badge", badge);
}

void WheelButton::OnStarted() {
    m_click = UISystem::UiWidgetAccess::AddClickListener(&gameObject(), [this] { OnClick(); });
}

void WheelButton::OnDestroyed() {
    // The listener captures `this`, so its subscription is dropped before the button goes.
    m_click = {};
}

void WheelButton::OnFrame() {
    if (engine::GameObject* b = badge.get()) {
        const bool due = WheelTimer::ready();
        // Switched only when the due state changes, not on every frame.
        if (b->activeSelf() != due) b->SetActive(due);
    }
}

void WheelButton::OnClick() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    GameServices::Get<IWheelOfFortune>(world()).Show();
}
