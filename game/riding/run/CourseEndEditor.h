#pragma once
// CourseEndEditor: the time-limit screen after a test ride from the editor. It tells the child how
// long the ride took and takes the course's target time, which may not be below that time rounded
// up to whole seconds (the field starts with it, so one tap on the check mark is enough). Confirm
// writes the course again with the limit and goes to the course list; a save that fails says why
// and keeps the child here, so neither the course nor the limit is lost. Ride again, or go back
// to the editor to change the course.
//
// The UI group of the state `courseTimeRequest`, on the UI root; published as `instance`.
#include "engine/core/Event.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/UIGroup.h"

#include <cstdint>
#include <string>

class CourseEndEditor : public UISystem::UIGroup {
public:
    static inline CourseEndEditor* instance = nullptr;

    engine::Ref<engine::GameObject> confirmButton;
    engine::Ref<engine::GameObject> inputField;
    engine::Ref<engine::GameObject> timeLimitMessageText;
    engine::Ref<engine::GameObject> statusIcon;
    std::string spriteOK = "check_mark";
    std::string spriteError = "cross_mark";
    int32_t baseTargetTime = -1;
    int32_t enteredTime = -2;

    void VisitFields(engine::FieldArchive& a) override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    void OnButton(const std::string& id) override;
    bool OnBack() override;

    void OnInputChanged(const std::string& text);
    void OnBtnConfirm();
    void OnBtnRetry();
    void OnBtnEdit();

    // A whole number of seconds as typed: digits with optional surrounding spaces, at most
    // 2147483647; anything else is 0.
    static int32_t ParseSeconds(const std::string& text);
    // The test ride's seconds rounded up (41.2 -> 42); 0 for a time below zero or not a number.
    static int32_t RoundUpSeconds(double seconds);
    bool confirmAllowed() const { return enteredTime >= baseTargetTime; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void UpdateStatus();
    void ToCourseSelection();
    engine::Subscription m_input;
};
