#pragma once
// The timer box in the stable: a tappable chest that shows whether it is ready, how long the wait
// still is, and whether a video may skip it. Its timer (`BoxTimer`) decides; the box shows and
// passes on the taps. On the box's object in the yard; owned by its scene.
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "game/cameras/IClickable.h"

class TimerBox : public IClickable {
public:
    // Authored.
    engine::Ref<engine::GameObject> __boxAnimator; // bool "ready", trigger "open"
    engine::Ref<engine::GameObject> textTimerBox;  // the time left
    engine::Ref<engine::GameObject> objReady;
    engine::Ref<engine::GameObject> objSkippable;
    engine::Ref<engine::GameObject> objUnskippable;
    engine::Ref<engine::GameObject> objCounter;

    // Run time: as last shown.
    bool ready = false;
    bool skippable = false;
    std::string counterText;

    void VisitFields(engine::FieldArchive& a) override;
    engine::GameObject* boxAnimator() const { return __boxAnimator.get(); }

    bool OnClick() override;
    void SetState(bool isReady, bool isSkippable, engine::TimeSpan left);
    // "{0:00}:{1:00}:{2:00}": hours of the day (whole days are not shown), minutes, seconds.
    static std::string FormatLeft(engine::TimeSpan left);

protected:
    void OnStarted() override;
    void OnDestroyed() override;
};
