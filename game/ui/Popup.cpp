/*
 * Connects a window's buttons to the popup layer and fills its widgets from a request.
 * PopupManager calls Init to hide the window, SetData and OnShow when a request of its type is
 * applied, and OnClose once it is answered. Clicks go to the layer, not to the window, because the
 * layer owns the queue.
 */
#include "game/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void Popup::VisitFields(engine::FieldArchive& a) {
    // "type" names the component in content files.
    a("popupType", type);
    a("texts", texts);
    a("icons", icons);
    a("btnClose", btnClose);
    a("btnYes", btnYes);
    a("btnNo", btnNo);
}

void Popup::OnCreated() {
    BindButtons();
}

void Popup::BindButtons() {
    // Both OnCreated and Init come here; without the flag one click would be reported twice.
    if (m_bound) return;
    m_bound = true;
    const auto bind = [this](engine::GameObject* button, const char* id) {
        if (button)
            m_subscriptions += UiWidgetAccess::AddClickListener(button, [id] {
                if (PopupManager* layer = PopupManager::instance()) layer->OnButton(id);
            });
    };
    bind(btnClose.get(), "close");
    bind(btnYes.get(), "yes");
    bind(btnNo.get(), "no");
}

void Popup::Init() {
    BindButtons();
    gameObject().SetActive(false);
}

void Popup::SetData(const PopupTexts& newTexts, const std::vector<Sprite>& sprites) {
    // The shorter list sets the range, so surplus texts are ignored. A missing text is skipped,
    // whereas an empty string is written.
    for (size_t i = 0; i < texts.size() && i < newTexts.size(); ++i)
        if (newTexts[i]) UiWidgetAccess::SetText(texts[i].get(), *newTexts[i]);
    for (size_t i = 0; i < icons.size() && i < sprites.size(); ++i)
        if (!sprites[i].empty()) UiWidgetAccess::SetSprite(icons[i].get(), sprites[i]);
}

void Popup::OnShow() {
    // OnClose left the buttons disabled, and the same window is used again for later requests.
    EnableButton(btnClose.get(), true);
    EnableButton(btnYes.get(), true);
    EnableButton(btnNo.get(), true);
}

void Popup::OnClose() {
    // The layer drops the answered request right after this, so a second click while the window
    // leaves must not answer the next one.
    EnableButton(btnClose.get(), false);
    EnableButton(btnYes.get(), false);
    EnableButton(btnNo.get(), false);
    // A window's own sound stops here once windows carry audio sources.
}

void Popup::EnableButton(engine::GameObject* button, bool enabled) {
    if (button) UiWidgetAccess::SetInteractable(button, enabled);
}

} // namespace UISystem
