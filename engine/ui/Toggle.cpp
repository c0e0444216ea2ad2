/*
 * Switches toggles on and off and keeps those of a group exclusive. Clicks, submits and calls from
 * code end in Set, which joins the group, may refuse a switch-off, stores the state, updates the
 * graphic and then tells the group and the listeners. Toggles list themselves in the group's
 * m_toggles through JoinGroup, when enabled, started or changed.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    JoinGroup();
    ToggleGroup* g = group.get();
    // With A the only one on and allowSwitchOff false, clicking A returns below with no change and
    // no event; a disabled toggle skips this check.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last one on in a group that must keep one stays on.
        bool otherOn = false;
        for (const Ref<Toggle>& t : g->m_toggles)
            if (t.get() && t.get() != this && t->isOn()) otherOn = true;
        if (!otherOn) return;
    }
    m_isOn = on;
    UpdateGraphic();
    if (on && g) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Raise(m_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
    data.Use();
}

void Toggle::OnSubmit(BaseEventData& data) {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
    data.Use();
}

void Toggle::JoinGroup() {
    ToggleGroup* g = group.get();
    if (!g) return;
    // Dead references go first; the search after it keeps repeated calls from listing this toggle
    // twice.
    std::erase_if(g->m_toggles, [](const Ref<Toggle>& t) { return !t.get(); });
    if (std::none_of(g->m_toggles.begin(), g->m_toggles.end(),
                     [&](const Ref<Toggle>& t) { return t.get() == this; }))
        g->m_toggles.emplace_back(this);
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    JoinGroup();
    if (ToggleGroup* g = group.get(); g && m_isOn) g->NotifyToggleOn(*this);
    UpdateGraphic();
}

void Toggle::OnStarted() {
    // The group may have been set in code after the toggle was enabled.
    JoinGroup();
    if (ToggleGroup* g = group.get(); g && m_isOn) g->NotifyToggleOn(*this);
}

void Toggle::VisitFields(FieldArchive& a) {
    Selectable::VisitFields(a);
    bool on = m_isOn;
    a("isOn", on);
    // Writes the field without Set, so reading raises no event; OnEnabled and OnStarted apply the
    // group's exclusivity.
    if (a.reading()) m_isOn = on;
    a("graphic", graphic);
    a("group", group);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Walks a copy, since a listener raised below may make another toggle join and so change
    // m_toggles.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(m_toggles))
        if (Toggle* other = t.get(); other && other != &toggle && other->isOn()) {
            other->m_isOn = false;
            other->UpdateGraphic();
            other->onValueChanged.Raise(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t.get() && t->isOn(); });
}

void ToggleGroup::VisitFields(FieldArchive& a) {
    a("allowSwitchOff", allowSwitchOff);
}

} // namespace engine
