#include "game/ui/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IGameSettings.h"
#include "game/services/LocaManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/UiWidgetAccess.h"

#include <cmath>
#include <memory>
#include <unordered_set>

namespace UISystem {

void TutorialManager::VisitFields(engine::FieldArchive& a) {
    a("hand", hand);
    a("arrow", arrow);
    a("fingerTarget", fingerTarget);
    a("arrowTarget", arrowTarget);
    a("tutorialAknowledgeButton", tutorialAknowledgeButton);
    a("tutorialMessagBox", tutorialMessagBox);
    a("tutorialText", tutorialText);
    a("tutorialImage", tutorialImage);
    a("rectTrans", rectTrans);
    a("animationMoveDistance", animationMoveDistance);
    a("animationMoveSpeed", animationMoveSpeed);
}

TutorialManager* TutorialManager::Of(engine::World& world) {
    return world.services().Get<TutorialManager>();
}

bool TutorialManager::Offer(engine::World& world, TutorialStep* step) {
    TutorialManager* manager = Of(world);
    return manager && manager->SetTutorial(step);
}

void TutorialManager::OnCreated() {
    // The world does not own the overlay; the scene does, and withdraws it in OnDestroyed.
    ProvideLink<TutorialManager>(world(), this);
    ProvideLink<ITutorial>(world(), this);
    m_originalParent = Rect().parent();
    if (tutorialAknowledgeButton)
        m_subscriptions += UiWidgetAccess::AddClickListener(tutorialAknowledgeButton.get(),
                                                            [this] { OnTutorialAknowledgePressed(); });
    if (tutorialMessagBox) tutorialMessagBox->SetActive(true);
    gameObject().SetActive(false);
}

void TutorialManager::OnDestroyed() {
    m_subscriptions.Clear();
    WithdrawLink<TutorialManager>(world(), this);
    WithdrawLink<ITutorial>(world(), this);
}

engine::Transform& TutorialManager::Rect() const {
    return rectTrans ? rectTrans->transform() : transform();
}

bool TutorialManager::TutorialsEnabled() const {
    return GameServices::Get<IGameSettings>(world()).tutorialsEnabled();
}

bool TutorialManager::IsActive() const {
    return TutorialsEnabled() && m_current.get() != nullptr;
}

bool TutorialManager::SetTutorial(TutorialStep* step) {
    if (!TutorialsEnabled()) return false;
    // Skip completed and disabled steps forward; a chain that leads back to a step already
    // passed has nothing left to show.
    std::unordered_set<const TutorialStep*> passed;
    while (step && (step->IsCompleted() || !step->isEnabled)) {
        if (!passed.insert(step).second) {
            engine::Log::Warning("Tutorial: the chain from " + step->TextLocaID() +
                                 " leads back to itself; nothing to show");
            step = nullptr;
            break;
        }
        step = step->NextTutorialStep();
    }
    if (!step) {
        CloseTutorial();
        return false;
    }
    if (TutorialStep* previous = m_current.get(); previous && previous != step) previous->Close();
    m_current = step;
    if (tutorialAknowledgeButton) tutorialAknowledgeButton->SetActive(step->HasAknowledgeButton());

    if (!LocaManager::TryGetString(step->TextLocaID(), m_shownText)) m_shownText = step->TextLocaID();
    if (tutorialText) UiWidgetAccess::SetText(tutorialText.get(), m_shownText);
    if (tutorialMessagBox)
        if (auto* fitter = tutorialMessagBox->GetComponent<engine::ContentSizeFitter>())
            fitter->horizontalFit = engine::FitMode::PreferredSize;

    if (tutorialImage) {
        tutorialImage->SetActive(!step->tutorialSprite.empty());
        if (!step->tutorialSprite.empty())
            UiWidgetAccess::SetSprite(tutorialImage.get(), step->tutorialSprite);
    }

    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    SetParent(&step->transform());

    ShowPointer(fingerTarget.get(), step->Pointer() == TutorialStep::PointerMode::Hand, *step);
    ShowPointer(arrowTarget.get(), step->Pointer() == TutorialStep::PointerMode::Arrow, *step);

    if (tutorialMessagBox)
        if (auto* box = tutorialMessagBox->GetComponent<engine::RectTransform>()) box->SetPivot(step->pivot);

    if (isActiveAndEnabled()) {
        m_startTime = time().realtimeSinceStartup();
        m_positionPending = true;
    } else {
        m_needPositioning = true;
    }
    return true;
}

void TutorialManager::ShowPointer(engine::GameObject* holder, bool show, const TutorialStep& step) {
    if (!holder) return;
    holder->SetActive(show);
    if (!show) return;
    holder->transform().SetPosition(step.transform().position());
    holder->transform().SetLocalEulerAngles({0.0f, 0.0f, step.angle});
}

void TutorialManager::CloseTutorial() {
    if (TutorialStep* step = m_current.get()) step->Close();
    m_current = nullptr;
    m_positionPending = m_needPositioning = false;
    m_shownText.clear();
    ResetParent();
    gameObject().SetActive(false);
    OnTutorialClosed.Raise();
}

void TutorialManager::SetParent(engine::Transform* parent) {
    if (!parent || &Rect() == &transform()) return;
    Rect().SetParent(parent, false);
    Rect().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void TutorialManager::ResetParent() {
    if (&Rect() == &transform()) return;
    Rect().SetParent(&transform(), false);
    Rect().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

engine::Transform* TutorialManager::GetRectParent() const {
    return Rect().parent();
}

void TutorialManager::OnTutorialAknowledgePressed() {
    if (TutorialStep* step = m_current.get()) step->TutorialAknowledgePressed();
}

void TutorialManager::OnEnabled() {
    if (!m_needPositioning) return;
    m_needPositioning = false;
    m_startTime = time().realtimeSinceStartup();
    m_positionPending = true;
}

void TutorialManager::OnFrame() {
    TutorialStep* step = m_current.get();
    if (!step) {
        gameObject().SetActive(false);
        return;
    }
    engine::GameObject* pointer = step->Pointer() == TutorialStep::PointerMode::Hand    ? hand.get()
                                  : step->Pointer() == TutorialStep::PointerMode::Arrow ? arrow.get()
                                                                                        : nullptr;
    if (!pointer) return;
    if (auto* rect = pointer->GetComponent<engine::RectTransform>()) {
        const double t = time().realtimeSinceStartup() * animationMoveSpeed;
        rect->SetAnchoredPosition(
            {0.0f, animationMoveDistance * static_cast<float>(std::sin(t) * 0.5 + 0.5)});
    }
}

// Positioning waits for the end of the frame the step was set in, so layout has run and a
// click in that same frame cannot answer a hint the player has not seen.
void TutorialManager::OnAfterFrame() {
    if (!m_positionPending) return;
    m_positionPending = false;
    TutorialStep* step = m_current.get();
    if (!step) return;
    if (tutorialMessagBox)
        if (auto* box = tutorialMessagBox->GetComponent<engine::RectTransform>())
            box->SetAnchoredPosition(step->windowOffset);
    Rect().SetLocalScale({1.0f, 1.0f, 1.0f});
    step->OnOpened();
}

} // namespace UISystem
