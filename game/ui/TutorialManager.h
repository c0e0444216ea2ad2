#pragma once
// The overlay that shows one tutorial step at a time: a message box with the step's text (and
// picture), a bobbing hand or arrow at the step, and an acknowledge button when the step asks
// for one. There is one per world, found through the world's services (not a process-wide
// instance), so a test world never sees the game's overlay. With the player's tutorial switch
// off no step is started. A chain of completed or disabled steps is skipped forward in a loop
// that stops when a step repeats, so a chain that points back at itself cannot hang the game.
//
// The overlay stays in its own top layer and follows the step's screen position every frame
// instead of moving under the step: under a card of a scrolled, clipped list the box would be
// drawn beneath the card's labels and cut off at the list's edge. The box is kept on screen, and
// the hint hides while its step cannot be seen (its screen faded out, its card scrolled away).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/services/IScreens.h"
#include "game/ui/TutorialStep.h"

#include <cstdint>
#include <string>

namespace engine {
class Transform;
class World;
} // namespace engine

namespace UISystem {

class TutorialManager : public engine::Component, public ITutorial {
public:
    engine::Ref<engine::GameObject> hand, arrow, fingerTarget, arrowTarget;
    engine::Ref<engine::GameObject> tutorialAknowledgeButton, tutorialMessagBox, tutorialText, tutorialImage;
    // The movable rectangle that follows the step (the manager's own object when unset).
    engine::Ref<engine::GameObject> rectTrans;
    float animationMoveDistance = -30.0f;
    float animationMoveSpeed = 5.0f;

    engine::Event<> OnTutorialClosed;

    void VisitFields(engine::FieldArchive& a) override;

    // The world's overlay, or none when its scene is not loaded.
    static TutorialManager* Of(engine::World& world);
    // Shows the step through the world's overlay; false when nothing is shown.
    static bool Offer(engine::World& world, TutorialStep* step);

    bool SetTutorial(TutorialStep* step);
    void CloseTutorial();
    // A step is on screen and tutorials are switched on.
    bool IsActive() const;
    TutorialStep* currentTutorial() const { return m_current.get(); }
    // The text shown in the message box right now (the id itself when it has no text).
    const std::string& shownText() const { return m_shownText; }
    bool TutorialsEnabled() const;

    // The movable rectangle follows this object's screen position (its pivot, or a scene
    // object's projection through the main camera) until ResetParent.
    void SetParent(engine::Transform* parent);
    void ResetParent();
    // What the rectangle follows now; the manager's own transform when it follows nothing.
    engine::Transform* GetRectParent() const;
    // Whether the hint is drawn this frame (positioned, and its step can be seen).
    bool HintVisible() const { return m_hintVisible; }
    void OnTutorialAknowledgePressed();
    // The overlay never moves under a scene's objects (it follows them from its own layer), so a
    // scene that goes has nothing to give back; a step destroyed with it is no longer followed.
    void RestoreOverlay() override {}

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    engine::Transform& Rect() const;
    void ShowPointer(engine::GameObject* holder, bool show, const TutorialStep& step);
    void Follow();
    bool TargetOnScreen(engine::Vec2& screenPoint) const;
    void KeepBoxOnScreen(const TutorialStep& step);
    void SetHintVisible(bool visible);
    void PlaceText(bool besideButton);
    engine::Ref<TutorialStep> m_current;
    // The text's authored place in the box, which leaves room for the acknowledge button.
    bool m_textPlaceKnown = false;
    engine::Vec2 m_textOffset{0.0f}, m_textSizeDelta{0.0f};
    engine::Ref<engine::GameObject> m_follow;
    int64_t m_setFrame = 0;
    bool m_positioned = false;
    bool m_hintVisible = false;
    std::string m_shownText;
    double m_startTime = 0.0;
    bool m_needPositioning = false;
    bool m_positionPending = false;
    engine::SubscriptionSet m_subscriptions;
};

} // namespace UISystem
