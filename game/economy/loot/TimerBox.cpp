/*
 * Shows what BoxTimer decides and hands it the taps. On start the box registers itself with the
 * timer through Init; SetState then switches the child objects and writes the countdown. Without a
 * timer in the scene the box does nothing.
 */
#include "game/economy/loot/TimerBox.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/scene/FieldArchive.h"
#include "game/economy/loot/BoxTimer.h"
#include "game/ui/UiWidgetAccess.h"

#include <cstdio>

void TimerBox::VisitFields(engine::FieldArchive& a) {
    IClickable::VisitFields(a);
    a("__boxAnimator", __boxAnimator);
    a("textTimerBox", textTimerBox);
    a("objReady", objReady);
    a("objSkippable", objSkippable);
    a("objUnskippable", objUnskippable);
    a("objCounter", objCounter);
}

void TimerBox::OnStarted() {
    IClickable::OnStarted();
    if (BoxTimer* timer = BoxTimer::instance()) timer->Init(*this);
}

void TimerBox::OnDestroyed() {
    // The timer is put to sleep only if it still refers to this box; one that serves another box
    // keeps running.
    if (BoxTimer* timer = BoxTimer::instance(); timer && timer->box.get() == this) timer->Sleep();
}

bool TimerBox::OnClick() {
    if (BoxTimer* timer = BoxTimer::instance()) timer->OnClick();
    return true;
}

std::string TimerBox::FormatLeft(engine::TimeSpan left) {
    const engine::TimeSpan span = left.Duration();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
    return text;
}

void TimerBox::SetState(bool isReady, bool isSkippable, engine::TimeSpan left) {
    ready = isReady;
    skippable = isSkippable;
    auto show = [](const engine::Ref<engine::GameObject>& ref, bool visible) {
        // SetActive is called only on a change, so repeated calls with the same state leave the
        // objects alone.
        if (engine::GameObject* go = ref.get(); go && go->activeSelf() != visible) go->SetActive(visible);
    };
    show(objReady, isReady);
    // Readiness wins over skippability, so exactly one of the three state objects is asked to
    // show, whatever the two flags say.
    show(objSkippable, !isReady && isSkippable);
    show(objUnskippable, !isReady && !isSkippable);
    show(objCounter, !isReady);
    if (!isReady) {
        counterText = FormatLeft(left);
        if (engine::GameObject* text = textTimerBox.get()) {
            // The label may be a text in the world or a UI widget; the world text is tried first.
            if (auto* label = text->GetComponent<engine::WorldText>())
                label->text = counterText;
            else
                UISystem::UiWidgetAccess::SetText(text, counterText);
        }
    }
}
