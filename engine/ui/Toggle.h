#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged; the graphic (a check mark) is
// shown only while on. Toggles of one ToggleGroup are exclusive.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnStarted() override;

private:
    friend class ToggleGroup;
    void JoinGroup();
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool m_isOn = false;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    // Turns the other toggles of the group off.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    void VisitFields(FieldArchive& a) override;

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> m_toggles;
};

} // namespace engine
