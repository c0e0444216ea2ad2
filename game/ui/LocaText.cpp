/*
 * Puts text and fonts into widgets when their components start up. LocaText works on its first
 * enable, then disables itself and relies on its locale subscription to call Refresh again. IText
 * works on creation through the virtual Init, which VersionText extends to write the version
 * string.
 */
#include "game/ui/LocaText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"
#include "game/services/LocaManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace widgets = UISystem::UiWidgetAccess;

void LocaText::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("fontType", fontType);
}

void LocaText::Refresh() {
    engine::GameObject* go = &gameObject();
    if (!widgets::HasText(go)) return;
    // A type of undef, or one whose font is empty, leaves the widget's own font in place.
    if (fontType != FontType::undef && !FontManager::GetFont(fontType).empty())
        widgets::SetFont(go, FontManager::GetFont(fontType));
    if (!id.empty()) widgets::SetText(go, LocaManager::GetString(id));
}

void LocaText::SetId(std::string newId) {
    id = std::move(newId);
    Refresh();
}

void LocaText::OnEnabled() {
    // The flag outlives the disable below, so enabling the component again does not subscribe
    // twice.
    if (m_done) return;
    m_done = true;
    if (!widgets::HasText(&gameObject())) {
        engine::Log::Error("LocaText: no text component found in " + gameObject().name());
    } else {
        Refresh();
        if (LocaManager* loca = LocaManager::instance()) {
            m_subscribedTo = loca;
            // The callback captures this, so OnDestroyed has to remove it before the component is
            // gone.
            m_subscription = loca->OnLocaleChanged().Add([this](const std::string&) { Refresh(); });
        }
    }
    SetEnabled(false);
}

void LocaText::OnDestroyed() {
    // If the manager was replaced or is gone, the stored pointer may dangle, so it is only
    // compared, not used.
    if (m_subscribedTo && LocaManager::instance() == m_subscribedTo)
        m_subscribedTo->OnLocaleChanged().Remove(m_subscription);
    m_subscribedTo = nullptr;
}

void IText::VisitFields(engine::FieldArchive& a) {
    a("fontType", fontType);
    a("text", text);
}

void IText::OnCreated() {
    Init();
    SetEnabled(false);
}

bool IText::Init() {
    if (!text) text = &gameObject();
    if (!widgets::HasText(text.get())) {
        engine::Log::Error("LocaText: no text component found in " + gameObject().name());
        return false;
    }
    if (fontType != FontType::undef && !FontManager::GetFont(fontType).empty())
        widgets::SetFont(text.get(), FontManager::GetFont(fontType));
    return true;
}

bool VersionText::Init() {
    // The base call comes first because it fills `text` when no object was set.
    if (!IText::Init()) return false;
    widgets::SetText(text.get(), HOOFLINE_VERSION);
    return true;
}
