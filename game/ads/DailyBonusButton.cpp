/*
 * Polls the daily provider on each frame and shows or hides the button to match, while a tap plays
 * the click sound and opens the provider's popup.
 */
#include "game/ads/DailyBonusButton.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Button.h"
#include "game/ads/DailyVideoProvider.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"

void DailyBonusButton::VisitFields(engine::FieldArchive& a) {
    a("button", button);
}

void DailyBonusButton::OnStarted() {
    if (engine::Button* b = button.get()) {
        m_click = b->onClick.Subscribe([this] {
            GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
            DailyVideoProvider::Show();
        });
        // Hidden until OnFrame finds an offer.
        b->gameObject().SetActive(false);
    }
}

void DailyBonusButton::OnFrame() {
    engine::Button* b = button.get();
    if (!b) return;
    const DailyVideoProvider* daily = DailyVideoProvider::instance;
    const bool offered = daily && daily->offered();
    // Compared first so SetActive runs only on a change; a missing provider counts as no offer.
    if (b->gameObject().activeSelf() != offered) b->gameObject().SetActive(offered);
}
