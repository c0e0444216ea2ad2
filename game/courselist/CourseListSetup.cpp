#include "game/courselist/CourseListSetup.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/scene/BasicSceneLogic.h"
#include "game/core/scene/StartLocation.h"
#include "game/courselist/CourseSelection.h"
#include "game/courselist/CourseSelectionEntry.h"
#include "game/courselist/WorldMap.h"
#include "game/ui/UIManager.h"

void RegisterCourseListComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<CourseSelection>("CourseSelection");
    r.Register<CourseSelectionEntry>("CourseSelectionEntry");
    r.Register<StartLocation>("StartLocation");
    r.Register<WorldMap>("WorldMap");
    r.Register<WorldMapLocation>("WorldMapLocation");
}

namespace {

CourseSelectionEntry* EntryAt(engine::ScenarioRunner& r, const std::string& text) {
    long long index = 0;
    if (!r.ParseInt(text, index)) return nullptr;
    CourseSelection* list = CourseSelection::instance;
    if (!list) return r.Fail("no course list is running"), nullptr;
    if (index < 0 || index >= static_cast<long long>(list->sortedCourses.size()) ||
        !list->sortedCourses[static_cast<size_t>(index)])
        return r.Fail("the course list has no course at " + text), nullptr;
    return list->sortedCourses[static_cast<size_t>(index)].get();
}

} // namespace

void RegisterCourseListScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    engine::ScenarioRunner& r = runner;
    // Scripts begin in the main scene, as they did before the game opened a location by itself.
    StartLocation::enabled = false;

    r.Register("launch", 0, "launch", [&r, &host](const engine::ScenarioRunner::Args&) {
        // From here on every start is a player's: the start scene, the start menu, then the stable.
        StartLocation::enabled = true;
        return host.Restart() || r.Fail("the app did not start again");
    });

    r.Register(
        "expect-course-entry", 2, "expect-course-entry INDEX locked|unlocked [stars=N] [record|no-record]",
        [&r](const engine::ScenarioRunner::Args& a) {
            CourseSelectionEntry* entry = EntryAt(r, a[0]);
            if (!entry) return false;
            if (a[1] != "locked" && a[1] != "unlocked")
                return r.Fail("expect-course-entry: locked or unlocked, not " + a[1]);
            const std::string found = entry->gameObject().name() +
                                      (entry->IsPlayable ? " unlocked" : " locked") +
                                      ", stars=" + std::to_string(entry->StarsOn()) +
                                      (entry->recordTime >= 0.0f ? ", record" : ", no-record");
            bool ok =
                r.Expect(entry->IsPlayable == (a[1] == "unlocked"), "course " + a[0] + " " + a[1], found);
            for (size_t i = 2; i < a.size(); ++i) {
                if (a[i].rfind("stars=", 0) == 0) {
                    long long stars = 0;
                    if (!r.ParseInt(a[i].substr(6), stars)) return false;
                    ok = r.Expect(entry->StarsOn() == stars, a[i], found) && ok;
                } else if (a[i] == "record" || a[i] == "no-record") {
                    ok = r.Expect((entry->recordTime >= 0.0f) == (a[i] == "record"), a[i], found) && ok;
                } else {
                    return r.Fail("expect-course-entry: unknown expectation " + a[i]);
                }
            }
            return ok;
        });

    r.Register("expect-course-count", 1, "expect-course-count N",
               [&r](const engine::ScenarioRunner::Args& a) {
                   long long n = 0;
                   if (!r.ParseInt(a[0], n)) return false;
                   CourseSelection* list = CourseSelection::instance;
                   if (!list) return r.Fail("no course list is running");
                   long long live = 0;
                   for (const auto& e : list->entries())
                       if (e) ++live;
                   return r.Expect(live == n, a[0] + " courses", std::to_string(live));
               });

    r.Register("expect-scene-state", 1, "expect-scene-state undef|courseSelection|riding|editor",
               [&r](const engine::ScenarioRunner::Args& a) {
                   const std::string found(engine::ToName(BasicSceneLogic::CurrentState()));
                   return r.Expect(found == a[0], "scene state " + a[0], found);
               });
}
