#pragma once
// One first-time hint, placed in a scene next to the widget or object it explains. Steps form
// chains through `nextStep`; the world's TutorialManager shows one at a time. A step is done
// when its acknowledge button or the button it watches is pressed while it is on screen; the
// completion is stored under "tutorialStep" + its text id, so it is never shown again in any
// later run of the app.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace UISystem {

class TutorialStep : public engine::Component {
public:
    enum class PointerMode : int32_t { None = 0, Hand = 1, Arrow = 2 };

    bool isEnabled = true;
    engine::Ref<TutorialStep> nextStep;
    bool openNextOnComplete = false;
    bool hasAknowledgeButton = false;
    PointerMode pointer = PointerMode::None;
    std::string tutorialTextLocaID;
    std::string tutorialSprite;
    engine::Vec2 windowOffset{0.0f};
    engine::Vec2 pivot{0.5f};
    float angle = 0.0f;
    engine::Ref<engine::GameObject> completeOnClickButton;

    void VisitFields(engine::FieldArchive& a) override;

    // Stores the completion at once, then shows the next step or closes the tutorial.
    void SetCompleted();
    void OnOpened() { m_isOpen = true; }
    void TutorialAknowledgePressed();

    // Completed now or in an earlier run (read from the store each time, so a flag written by
    // another copy of the step counts too).
    bool IsCompleted() const;
    bool IsOpen() const { return m_isOpen; }
    void Close() { m_isOpen = false; }
    std::string PlayerPrefsID() const { return "tutorialStep" + tutorialTextLocaID; }
    TutorialStep* NextTutorialStep() const { return nextStep.get(); }
    bool HasAknowledgeButton() const { return hasAknowledgeButton; }
    PointerMode Pointer() const { return pointer; }
    const std::string& TextLocaID() const { return tutorialTextLocaID; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnWatchedButtonClicked();
    bool m_completed = false;
    bool m_isOpen = false;
    engine::SubscriptionSet m_subscriptions;
};

} // namespace UISystem
