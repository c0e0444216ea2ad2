// The scripted ride through the real screens: from the booster selection (its start button is
// tapped like a child would) through the countdown and the ride to the result screen. Scenario
// tooling, so it may reach every screen a ride passes.
#include "game/scenario/ScriptedRider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/economy/BoosterSelection.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/BoosterIndicator.h"
#include "game/riding/run/CourseEnd.h"
#include "game/riding/run/CourseErrors.h"
#include "game/riding/run/IngameUI.h"
#include "game/riding/run/RidingButton.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/StarsAnimation.h"
#include "game/riding/run/Stopwatch.h"
#include "game/riding/run/UICountdown.h"
#include "game/scenario/ScriptedRider.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStateButton.h"
#include "game/ui/UiScenarioCommands.h"
#include <algorithm>

using UISystem::UIManager;
using UISystem::UIStateID;

namespace {

void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Runs frames until `done` or `seconds` of game time passed; true when done.
bool RunUntil(engine::ScenarioHost& host, double seconds, const std::function<bool()>& done) {
    const int frames = static_cast<int>(seconds / std::max(host.frameTime(), 1e-3f)) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame(host);
    }
    return done();
}

// A real tap at the button's centre, if it can take one; true when its click came.
bool Tap(engine::ScenarioHost& host, engine::Button& button) {
    if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return false;
    return UISystem::TapAtCentre(host, button);
}

// The booster selection's start button (the one that hands "play" to its screen).
engine::Button* StartButton(BoosterSelection& screen) {
    engine::Button* found = nullptr;
    screen.gameObject().VisitHierarchy(false, [&](const engine::GameObject& go) {
        const auto* stateButton = go.GetComponent<UISystem::UIStateButton>();
        if (stateButton && stateButton->panelButton == "play") {
            found = go.GetComponent<engine::Button>();
            return found == nullptr;
        }
        return true;
    });
    return found;
}

} // namespace

bool RideThroughScreen(engine::ScenarioRunner& r, engine::ScenarioHost& host, RideTiming timing,
                       const RideOptions& options, RideResult& result) {
    const double maxSeconds = options.maxSeconds;
    RidingUI* screen = RidingUI::instance;
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    if (!screen || !UIManager::instance() || !manager) return false;
    if (const BasicSceneLogic* scene = BasicSceneLogic::instance)
        if (const CourseData* course = scene->CurrentCourseData())
            result.targetTime = course->CompletionTimeTarget();
    // Every ride starts from a freshly built course at the booster selection: after a result
    // as its retry does, from anywhere else by entering the riding state of the scene again.
    const bool atSelection = UIManager::currentState() == UIStateID::boosterSelection ||
                             UIManager::nextState() == UIStateID::boosterSelection;
    // A ride the script already started (and perhaps steered) is ridden on, not restarted.
    const bool onTrack = screen->uiShow && (screen->rideRunning() || screen->rideCounting());
    if (onTrack) {
    } else if (!atSelection) {
        if (CourseEnd* shown = CourseEnd::instance; shown && shown->uiShow)
            shown->OnReset();
        else if (screen->uiShow)
            screen->ResetCourse(0.0f); // as the riding screen's restart control
        else
            BasicSceneLogic::SetSceneState(SceneState::riding);
    }
    if (!onTrack)
        RunUntil(host, 5.0, [] {
            // Settled once the manager's next state is its current one (it never returns to
            // undef, so waiting for that sat out the whole 5 s before every ride).
            return !UIManager::IsTransitionActive() &&
                   (UIManager::currentState() == UIStateID::boosterSelection ||
                    UIManager::currentState() == UIStateID::riding);
        });
    if (onTrack) {
    } else if (UIManager::currentState() == UIStateID::boosterSelection) {
        BoosterSelection* selection = BoosterSelection::instance();
        engine::Button* start = selection ? StartButton(*selection) : nullptr;
        RunUntil(host, 2.0, [start] {
            return start && start->gameObject().activeInHierarchy() && start->IsInteractable();
        });
        if (!start || !Tap(host, *start)) {
            r.Print("ride: the booster selection's start button took no tap; starting the ride directly");
            if (selection) selection->OnPlay();
        }
    } else if (UIManager::currentState() != UIStateID::riding) {
        UIManager::SetState(UIStateID::riding, UISystem::UIStateStyle::standard);
    }
    if (!RunUntil(host, 15.0, [screen] { return RidingUI::instance == screen && screen->rideRunning(); })) {
        engine::Log::Error("ride: the riding screen did not start the ride");
        return true;
    }
    engine::GameObject& riderObject = host.world().CreateObject("ScriptedRider", &manager->transform());
    ScriptedRider& rider = riderObject.AddComponent<ScriptedRider>();
    rider.timing = timing;
    rider.steer = !options.jumpOnly;
    const int32_t faultsBefore = GameServices::Get<ICourseErrors>(host.world()).faultsReported();
    bool ended = false;
    double endedAt = 0.0;
    const double start = host.world().time().time();
    engine::Subscription onEnd = ObstacleCourseManager::StartCourseEndAnimation.Subscribe([&] {
        if (!ended) endedAt = host.world().time().time();
        ended = true;
    });
    RunUntil(host, maxSeconds,
             [&] { return ended || ObstacleCourseManager::instance != manager || !screen->rideRunning(); });
    // The course-end sequence (braking, the animation) ends at the result screen.
    if (ended) {
        if (options.tapAtEnd) {
            Frame(host);
            const engine::Vec2 centre(
                static_cast<float>(engine::Input::Of(host.world()).screenWidth()) * 0.5f,
                static_cast<float>(engine::Input::Of(host.world()).screenHeight()) * 0.5f);
            engine::Input::Of(host.world()).QueueTouchDown(0, centre);
            Frame(host);
            engine::Input::Of(host.world()).QueueTouchUp(0, centre);
        }
        const bool shown = RunUntil(host, 60.0, [] {
            return UIManager::currentState() == UIStateID::courseResult ||
                   UIManager::currentState() == UIStateID::courseTimeRequest;
        });
        if (shown) result.resultAfter = host.world().time().time() - endedAt;
    }
    if (ObstacleCourseManager::instance == manager) {
        result.jumped = manager->nextObstacleIndex;
        result.total = manager->obstacleCount();
    }
    result.faults = GameServices::Get<ICourseErrors>(host.world()).faultsReported() - faultsBefore;
    result.finished = ended;
    result.seconds = ended ? Stopwatch::ElapsedTime() : host.world().time().time() - start;
    result.stars = ended && RidingUI::instance ? RidingUI::instance->lastStars() : -1;
    if (ObstacleCourseManager::instance == manager) host.world().Destroy(riderObject);
    return true;
}
