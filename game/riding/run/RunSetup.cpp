/*
 * Connects the riding run to the engine by registering its component types under fixed names and
 * adding a scenario command that checks the result screen. The command first makes sure the screen
 * is really up, then reads its shown stars, error points and coins and compares them with the
 * key=value tokens of the scenario line. It only reads from the screen, so the run must already
 * have reached its result when the command executes.
 */
#include "game/riding/run/RunSetup.h"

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
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/BoosterIndicator.h"
#include "game/riding/run/CourseEnd.h"
#include "game/riding/run/CourseEndEditor.h"
#include "game/riding/run/CourseErrors.h"
#include "game/riding/run/IngameUI.h"
#include "game/riding/run/RidingButton.h"
#include "game/riding/run/RidingUI.h"
#include "game/session/scene/BasicSceneLogic.h"

#include "game/riding/run/StarsAnimation.h"
#include "game/riding/run/Stopwatch.h"
#include "game/riding/run/UICountdown.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStateButton.h"
#include "game/ui/UiScenarioCommands.h"
#include <algorithm>

using UISystem::UIManager;
using UISystem::UIStateID;

void RegisterRunComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Stopwatch>("Stopwatch");
    r.Register<CourseErrors>("CourseErrors");
    r.Register<StarsAnimation>("StarsAnimation");
    r.Register<CourseEnd>("CourseEnd");
    r.Register<UICountdown>("UICountdown");
    r.Register<BoosterIndicator>("BoosterIndicator");
    r.Register<RidingButton>("RidingButton");
    r.Register<RidingUI>("RidingUI");
    r.Register<CourseEndEditor>("CourseEndEditor");
    r.Register<IngameUI>("IngameUI");
    r.Register<IngameUIDisplay>("IngameUIDisplay");
}

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
// "stars=3" with the key "stars=" leaves "3" in value; without a match value stays untouched.
bool ParseKey(const std::string& token, const std::string& key, std::string& value) {
    if (token.rfind(key, 0) != 0) return false;
    value = token.substr(key.size());
    return true;
}

} // namespace

void RegisterRunScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost&) {
    engine::ScenarioRunner& r = runner;

    // The handler holds a reference to the runner itself, not to the local alias, so it stays
    // valid after this function returns as long as the runner lives.
    r.Register("expect-result", 1, "expect-result [stars=S] [errors=E] [coins=C]",
               [&r](const engine::ScenarioRunner::Args& a) {
                   const CourseEnd* screen = CourseEnd::instance;
                   // The instance alone is not enough: the screen must also be showing and the UI
                   // state must be the result, or the values below could not be taken as what the
                   // player sees.
                   if (!screen || !screen->uiShow || UIManager::currentState() != UIStateID::courseResult)
                       return r.Fail("expect-result: the result screen is not shown (state " +
                                     std::string(engine::ToName(UIManager::currentState())) + ")");
                   // Built once before the loop, so every comparison carries the full set of shown
                   // values and not just the one that differs.
                   const std::string shown = "stars=" + std::to_string(screen->shownStars()) +
                                             " errors=" + screen->shownErrorPoints() +
                                             " coins=" + std::to_string(screen->rewardShown());
                   bool ok = true;
                   for (const std::string& token : a) {
                       std::string value;
                       long long n = 0;
                       if (ParseKey(token, "stars=", value)) {
                           if (!r.ParseInt(value, n)) return false;
                           // Expect stands left of && so that it still runs after an earlier
                           // mismatch; swapped round, the first failure would skip the later
                           // comparisons.
                           ok = r.Expect(screen->shownStars() == n, token, shown) && ok;
                       } else if (ParseKey(token, "errors=", value)) {
                           if (!r.ParseInt(value, n)) return false;
                           // The screen holds its error points as text, so the parsed number is
                           // turned back into plain decimal digits and both strings must match
                           // exactly.
                           ok = r.Expect(screen->shownErrorPoints() == std::to_string(n), token, shown) && ok;
                       } else if (ParseKey(token, "coins=", value)) {
                           if (!r.ParseInt(value, n)) return false;
                           ok = r.Expect(screen->rewardShown() == n, token, shown) && ok;
                       } else {
                           // An unknown key ends the command at once, as does an unreadable
                           // number, and leaves the remaining tokens unchecked.
                           return r.Fail("expect-result: unknown expectation " + token);
                       }
                   }
                   return ok;
               });
}
