#include "game/ui/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IGameSettings.h"
#include "game/services/LocaManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>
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
    if (tutorialAknowledgeButton)
        m_subscriptions += UiWidgetAccess::AddClickListener(tutorialAknowledgeButton.get(),
                                                            [this] { OnTutorialAknowledgePressed(); });
    if (tutorialMessagBox) tutorialMessagBox->SetActive(true);
    m_hintVisible = true;
    SetHintVisible(false);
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
    // The step on screen offered again (a list filled anew) stays as it is, without a flicker.
    if (step == m_current.get() && m_positioned && step->IsOpen() && gameObject().activeSelf()) return true;
    if (TutorialStep* previous = m_current.get(); previous && previous != step) previous->Close();
    m_current = step;
    if (tutorialAknowledgeButton) tutorialAknowledgeButton->SetActive(step->HasAknowledgeButton());
    PlaceText(tutorialAknowledgeButton && step->HasAknowledgeButton());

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

    // Hidden until positioned: the step's card may not be laid out yet.
    SetHintVisible(false);
    m_positioned = false;
    if (isActiveAndEnabled()) {
        m_startTime = time().realtimeSinceStartup();
        m_setFrame = time().frameCount();
        m_positionPending = true;
    } else {
        m_needPositioning = true;
    }
    return true;
}

// The text makes room for the acknowledge button at the box's right end; a hint without the
// button keeps the same margin on both sides, so its words stand in the middle of the box.
void TutorialManager::PlaceText(bool besideButton) {
    auto* rect = tutorialText ? tutorialText->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    if (!m_textPlaceKnown) {
        m_textPlaceKnown = true;
        m_textOffset = rect->anchoredPosition();
        m_textSizeDelta = rect->sizeDelta();
    }
    if (besideButton) {
        rect->SetAnchoredPosition(m_textOffset);
        rect->SetSizeDelta(m_textSizeDelta);
        return;
    }
    const float leftInset = m_textOffset.x - m_textSizeDelta.x * 0.5f;
    rect->SetAnchoredPosition({0.0f, m_textOffset.y});
    rect->SetSizeDelta({-2.0f * leftInset, m_textSizeDelta.y});
}

void TutorialManager::ShowPointer(engine::GameObject* holder, bool show, const TutorialStep& step) {
    if (!holder) return;
    holder->SetActive(show);
    // The holder sits at the followed point; only the step's angle turns it.
    if (show) holder->transform().SetLocalEulerAngles({0.0f, 0.0f, step.angle});
}

void TutorialManager::CloseTutorial() {
    if (TutorialStep* step = m_current.get()) step->Close();
    m_current = nullptr;
    m_positionPending = m_needPositioning = m_positioned = false;
    m_shownText.clear();
    ResetParent();
    gameObject().SetActive(false);
    OnTutorialClosed.Raise();
}

void TutorialManager::SetParent(engine::Transform* parent) {
    m_follow = parent ? &parent->gameObject() : nullptr;
}

void TutorialManager::ResetParent() {
    m_follow = {};
}

engine::Transform* TutorialManager::GetRectParent() const {
    engine::GameObject* target = m_follow.get();
    return target ? &target->transform() : &transform();
}

void TutorialManager::OnTutorialAknowledgePressed() {
    if (TutorialStep* step = m_current.get()) step->TutorialAknowledgePressed();
}

void TutorialManager::OnEnabled() {
    if (!m_needPositioning) return;
    m_needPositioning = false;
    m_startTime = time().realtimeSinceStartup();
    m_setFrame = time().frameCount();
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

// Positioning waits for a frame after the one the step was set in: the step's card, made in
// that frame, is laid out at its end, and a click in that same frame cannot answer a hint the
// player has not seen. From then on the hint follows the step every frame (a list scrolled under
// it, a screen sliding in).
void TutorialManager::OnAfterFrame() {
    TutorialStep* step = m_current.get();
    if (!step) return;
    if (m_positionPending && time().frameCount() > m_setFrame) {
        m_positionPending = false;
        if (tutorialMessagBox)
            if (auto* box = tutorialMessagBox->GetComponent<engine::RectTransform>())
                box->SetAnchoredPosition(step->windowOffset);
        m_positioned = true;
        step->OnOpened();
    }
    if (m_positioned) Follow();
}

void TutorialManager::SetHintVisible(bool visible) {
    if (m_hintVisible == visible) return;
    m_hintVisible = visible;
    // The follower is switched off rather than scaled to nothing: a hidden hint keeps no
    // clickable acknowledge button, and its text is laid out at its real size when it returns.
    if (&Rect() == &transform()) return;
    Rect().gameObject().SetActive(visible);
    if (visible) Rect().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The step's point on the screen, or false while the player cannot see it: its object is off,
// its screen faded out, or a scroll view's viewport above it has moved it out of sight.
bool TutorialManager::TargetOnScreen(engine::Vec2& screenPoint) const {
    const engine::GameObject* target = m_follow.get();
    if (!target || !target->activeInHierarchy()) return false;
    if (engine::CanvasGroup::EffectiveAlpha(*target) < 0.01f) return false;
    if (const auto* rect = target->GetComponent<engine::RectTransform>()) {
        screenPoint = rect->LocalToScreen({0.0f, 0.0f});
        for (const engine::Transform* t = target->transform().parent(); t; t = t->parent()) {
            const auto* mask = t->gameObject().GetComponent<engine::RectMask>();
            const auto* area = t->gameObject().GetComponent<engine::RectTransform>();
            if (mask && mask->enabled() && area && !area->screenRect().Contains(screenPoint)) return false;
        }
        return true;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec3 s = camera->WorldToScreenPoint(target->transform().position());
    if (s.z <= 0.0f) return false;
    screenPoint = {s.x, s.y};
    return true;
}

void TutorialManager::Follow() {
    if (&Rect() == &transform()) return SetHintVisible(true);
    engine::Vec2 screen{0.0f};
    const bool onScreen = TargetOnScreen(screen);
    auto* rect = Rect().gameObject().GetComponent<engine::RectTransform>();
    const engine::RectTransform* overlay = rect ? rect->parentRectTransform() : nullptr;
    SetHintVisible(onScreen);
    if (onScreen && rect && overlay) {
        // The anchored position puts the rectangle's pivot on the step's point.
        const engine::UiRect area = overlay->rect();
        const engine::Vec2 anchor{area.x + rect->anchorMin().x * area.width,
                                  area.y + rect->anchorMin().y * area.height};
        const engine::Vec2 wanted = overlay->ScreenToLocal(screen) - anchor;
        if (wanted != rect->anchoredPosition()) rect->SetAnchoredPosition(wanted);
        if (TutorialStep* step = m_current.get()) KeepBoxOnScreen(*step);
    }
}

// A step near the screen's edge would push its box partly off screen; the box slides in, the
// pointer stays at the step.
void TutorialManager::KeepBoxOnScreen(const TutorialStep& step) {
    constexpr float kMargin = 12.0f;
    auto* box = tutorialMessagBox ? tutorialMessagBox->GetComponent<engine::RectTransform>() : nullptr;
    const auto* overlay = GetComponent<engine::RectTransform>();
    if (!box || !overlay) return;
    const engine::Vec3 scale = box->transform().lossyScale();
    if (scale.x <= 0.0f || scale.y <= 0.0f) return;
    // Where the box would stand at the step's own offset, in screen pixels.
    const engine::Vec2 fromOffset =
        (step.windowOffset - box->anchoredPosition()) * engine::Vec2(scale.x, scale.y);
    engine::UiRect b = box->screenRect();
    b.x += fromOffset.x;
    b.y += fromOffset.y;
    const engine::UiRect a = overlay->screenRect();
    const auto slide = [&](float lo, float size, float areaLo, float areaSize, float px) {
        const float margin = kMargin * px;
        if (size + 2.0f * margin >= areaSize) return areaLo + (areaSize - size) * 0.5f - lo;
        if (lo < areaLo + margin) return areaLo + margin - lo;
        if (lo + size > areaLo + areaSize - margin) return areaLo + areaSize - margin - (lo + size);
        return 0.0f;
    };
    const engine::Vec2 shift{slide(b.x, b.width, a.x, a.width, scale.x) / scale.x,
                             slide(b.y, b.height, a.y, a.height, scale.y) / scale.y};
    const engine::Vec2 wanted = step.windowOffset + shift;
    if (wanted != box->anchoredPosition()) box->SetAnchoredPosition(wanted);
}

} // namespace UISystem
