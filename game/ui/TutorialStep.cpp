/*
 * Turns a button press into a stored completion and then hands control back to the overlay. The
 * manager calls OnOpened once it has positioned the step, and from then on a click on the watched
 * button counts. That path and the acknowledge path both end in SetCompleted, which writes the
 * flag before it asks the manager to move on.
 */
#include "game/ui/TutorialStep.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void TutorialStep::VisitFields(engine::FieldArchive& a) {
    a("isEnabled", isEnabled);
    a("nextStep", nextStep);
    a("openNextOnComplete", openNextOnComplete);
    a("hasAknowledgeButton", hasAknowledgeButton);
    a("pointer", pointer);
    a("tutorialTextLocaID", tutorialTextLocaID);
    a("tutorialSprite", tutorialSprite);
    a("windowOffset", windowOffset);
    a("pivot", pivot);
    a("angle", angle);
    a("completeOnClickButton", completeOnClickButton);
}

void TutorialStep::OnCreated() {
    if (completeOnClickButton)
        m_subscriptions += UiWidgetAccess::AddClickListener(completeOnClickButton.get(),
                                                            [this] { OnWatchedButtonClicked(); });
}

void TutorialStep::OnDestroyed() {
    m_subscriptions.Clear();
}

bool TutorialStep::IsCompleted() const {
    if (m_completed) return true;
    const engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>();
    // Steps with the same text id share one key, so completing one completes them all. Without a
    // store only m_completed decides.
    return store && PersistentKeys::Read(*store, PersistentKeys::tutorialStep.For(tutorialTextLocaID)) != 0;
}

// A click before the step is positioned on screen is the player's own, not an answer to a hint
// they have not seen yet.
void TutorialStep::OnWatchedButtonClicked() {
    if (!m_isOpen) return;
    m_isOpen = false;
    SetCompleted();
}

void TutorialStep::TutorialAknowledgePressed() {
    if (hasAknowledgeButton) SetCompleted();
}

void TutorialStep::SetCompleted() {
    // Set before the manager is called: SetTutorial skips completed steps, so a chain leading back
    // here passes over this step even without a store.
    m_completed = true;
    m_isOpen = false;
    if (engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>())
        PersistentKeys::Write(*store, PersistentKeys::tutorialStep.For(tutorialTextLocaID), 1);
    else
        engine::Log::Warning("Tutorial: no key-value store; step " + tutorialTextLocaID +
                             " is done for this run only");
    TutorialManager* manager = TutorialManager::Of(world());
    if (!manager) return;
    // While tutorials are enabled, a null nextStep makes SetTutorial close the overlay too.
    if (openNextOnComplete)
        manager->SetTutorial(nextStep.get());
    else
        manager->CloseTutorial();
}

} // namespace UISystem
