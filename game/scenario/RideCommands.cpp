// Scenario commands that choose a course and ride it: select-course, save-course,
// damage-course, ride, expect-run.
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/scenario/ScriptedRider.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/LocationSceneEntry.h"
#include "game/session/scene/PackagedCourses.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <memory>

namespace {

// What the ride commands remember between calls. The last result means something only once hasRun
// is set.
struct RideState {
    bool hasRun = false;
    RideResult last;
    std::string previousLine; // the ride before the last one
    std::string locationId;
};

// Splits off a key: the token jumped=3 with the key "jumped=" puts "3" into value. Without a
// match, value is left alone.
bool ParseExpectation(const std::string& token, const std::string& key, std::string& value) {
    if (token.rfind(key, 0) != 0) return false;
    value = token.substr(key.size());
    return true;
}

} // namespace

void RegisterRideCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    // The commands run long after this function has returned, so each one that needs the state
    // holds a shared pointer to it by value.
    auto state = std::make_shared<RideState>();
    engine::ScenarioRunner& r = runner;

    // Checks its arguments and builds the path first, so a mistyped command changes nothing. Only
    // then does it enter the scene, set the selection and switch to riding. Whether the file can
    // be read shows only at the end, so after that failure the new scene and selection remain.
    r.Register("select-course", 3, "select-course packaged LOCATION INDEX | select-course user LOCATION NAME",
               [&r, &host, state](const engine::ScenarioRunner::Args& a) {
                   const std::string& kind = a[0];
                   const std::string& location = a[1];
                   if (kind != "packaged" && kind != "user")
                       return r.Fail("select-course: packaged or user, not " + kind);
                   std::string path;
                   // A location is an id, never a path: it names folders and a scene.
                   for (const char c : location)
                       if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                           return r.Fail("select-course: not a location id: " + location);
                   if (location.empty()) return r.Fail("select-course: no location");
                   const std::string folder = LocationFolder(location);
                   // Stays -1 for a player's course, which has no index to record as last played.
                   long long packagedIndex = -1;
                   if (kind == "packaged") {
                       long long index = 0;
                       if (!r.ParseInt(a[2], index)) return false;
                       packagedIndex = index;
                       std::string name;
                       // Looks for the file name that carries this index; if two did, the last one
                       // listed would be used.
                       for (const std::string& course : ListPackagedCourses(folder))
                           if (PackagedCourseIndex(course) == index) name = course;
                       if (name.empty())
                           return r.Fail("select-course: no packaged course " + a[2] + " at " + location);
                       path = PackagedCoursePath(folder, name);
                   } else {
                       // The name becomes part of a file path, so it has to pass the course name
                       // rules first.
                       if (CheckUserCourseName(a[2]) != CourseNameProblem::none)
                           return r.Fail("select-course: not a course name: " + a[2]);
                       path = UserCoursePath(GameServices::Get<IPlayerStorage>(host.world()).CoursesFolder(),
                                             folder, a[2]);
                   }
                   state->locationId = location;
                   if (Game* game = Game::instance()) game->SelectParcour(location);
                   // Has to succeed before the rest, because BasicSceneLogic::instance is used
                   // below without a null check.
                   if (!EnterLocationScene(r, host, location)) return false;
                   // The mode flags and the path are in place before the scene state turns to
                   // riding, so the switch meets the new choice and not the one from an earlier
                   // command.
                   CourseSelectionFlags::customMode = kind == "user";
                   CourseSelectionFlags::editorMode = false;
                   CourseSaveData::SelectedCourseFilePath = path;
                   CourseSaveData::SelectedWrongSaveKey = path;
                   // As a tap on the course's card does: the booster choice asks which course it is.
                   if (packagedIndex >= 0)
                       CourseSaveData::SetLastPlayedCourseIndex(location,
                                                                static_cast<int32_t>(packagedIndex));
                   BasicSceneLogic::SetSceneState(SceneState::riding);
                   const CourseData* data = BasicSceneLogic::instance->CurrentCourseData();
                   // A course that loads with no objects counts as unreadable too, so a later ride
                   // cannot run over an empty course.
                   if (!data || !data->CourseAssets() || data->CourseAssets()->empty())
                       return r.Fail("select-course: " + path + " could not be read");
                   r.Print("course " + path + ": " + std::to_string(data->CourseAssets()->size()) +
                           " objects, target " + std::to_string(data->CompletionTimeTarget()) + " s");
                   return true;
               });

    r.Register("save-course", 1, "save-course NAME", [&r](const engine::ScenarioRunner::Args& a) {
        // The script names the course but not its content: whatever course is current gets saved.
        // Any result other than SUCCESS fails the command and is shown by name.
        const SaveResult result = BasicSceneLogic::SaveCurrentCourseAs(a[0]);
        return r.Expect(result == SaveResult::SUCCESS, "course saved as " + a[0], SaveResultName(result));
    });

    // A player's course cut off mid-write, as a crash or a full disk leaves it: the file keeps
    // its first BYTES bytes.
    r.Register(
        "damage-course", 3, "damage-course LOCATION NAME BYTES",
        [&r, &host](const engine::ScenarioRunner::Args& a) {
            // Same rule as in select-course: letters, digits and underscores. A location such as
            // ../x stops at its first dot, before any path is built.
            for (const char c : a[0])
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                    return r.Fail("damage-course: not a location id: " + a[0]);
            if (a[0].empty() || CheckUserCourseName(a[1]) != CourseNameProblem::none)
                return r.Fail("damage-course: not a course: " + a[0] + " " + a[1]);
            long long bytes = 0;
            // Negative sizes are refused here, which keeps the unsigned casts below from turning
            // them into huge numbers.
            if (!r.ParseInt(a[2], bytes) || bytes < 0) return r.Fail("damage-course: not a size: " + a[2]);
            const std::string path = UserCoursePath(
                GameServices::Get<IPlayerStorage>(host.world()).CoursesFolder(), LocationFolder(a[0]), a[1]);
            std::error_code error;
            // The error_code form reports a missing file as a value instead of throwing, so it
            // becomes an ordinary script failure.
            const auto size = std::filesystem::file_size(path, error);
            if (error) return r.Fail("damage-course: no course file " + path);
            // The cut has to shorten the file: one of 200 bytes accepts 0 to 199. A larger size
            // would make resize_file extend the file instead of cutting it.
            if (static_cast<unsigned long long>(bytes) >= size)
                return r.Fail("damage-course: " + path + " has only " + std::to_string(size) + " bytes");
            std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes), error);
            if (error) return r.Fail("damage-course: cannot cut " + path + ": " + error.message());
            r.Print("course " + path + " cut to " + a[2] + " bytes");
            return true;
        });

    r.Register("ride", 1, "ride good|early|late|none|slow [SECONDS] [tap] [jump-only]",
               [&r, &host, state](const engine::ScenarioRunner::Args& a) {
                   RideTiming timing;
                   if (!ParseRideTiming(a[0], timing))
                       return r.Fail("ride: good, early, late, none or slow, not " + a[0]);
                   RideOptions options;
                   // The optional words can come in any order, and whatever is neither tap nor
                   // jump-only has to be a number. So ride good 40 tap sets a limit of 40 seconds
                   // and the tap at the end.
                   for (size_t i = 1; i < a.size(); ++i) {
                       if (a[i] == "tap")
                           options.tapAtEnd = true;
                       else if (a[i] == "jump-only")
                           options.jumpOnly = true;
                       else if (!r.ParseDouble(a[i], options.maxSeconds))
                           return false;
                   }
                   const double seconds = options.maxSeconds;
                   const float step = host.frameTime();
                   RideResult result;
                   // Rides through the riding screen if there is one. Otherwise the scripted ride
                   // drives the world directly, with one host frame for each step; it receives the
                   // timing and the seconds, but not the tap and jump-only options.
                   if (!RideThroughScreen(r, host, timing, options, result))
                       result = RunScriptedRide(
                           host.world(), [&host, step] { host.RunFrame(step, step); }, timing, seconds);
                   // The old line has to be saved before last is overwritten. After the first ride
                   // it is empty, so same-as-before needs two rides to compare.
                   state->previousLine = state->hasRun ? state->last.Line() : std::string();
                   state->hasRun = true;
                   state->last = result;
                   r.Print(result.Line());
                   return true;
               });

    // Checks each word against the last ride. Expect is called before "&& ok", so a failed
    // expectation does not stop the later ones from being checked and reported. A malformed number
    // in the other expectations, or an unknown word, ends the command at once.
    r.Register(
        "expect-run", 1,
        "expect-run [jumped=J|all] [faults=F|faults>F] [in-target] [same-as-before] [result-within=S]",
        [&r, state](const engine::ScenarioRunner::Args& a) {
            if (!state->hasRun) return r.Fail("expect-run: no ride yet");
            const RideResult& run = state->last;
            bool ok = true;
            for (const std::string& token : a) {
                std::string value;
                long long n = 0;
                if (ParseExpectation(token, "jumped=", value)) {
                    // "all" of a course without obstacles would prove nothing.
                    const long long want =
                        value == "all" ? (run.total > 0 ? run.total : -1) : (r.ParseInt(value, n) ? n : -1);
                    // A number that cannot be read also becomes -1, which no count of jumps
                    // equals, so the expectation fails. With 8 obstacles, jumped=all wants 8.
                    ok = r.Expect(run.jumped == want, "jumped=" + value + " (" + std::to_string(want) + ")",
                                  run.Line()) &&
                         ok;
                } else if (ParseExpectation(token, "faults>", value)) {
                    if (!r.ParseInt(value, n)) return false;
                    // Strictly more: faults>2 passes from 3 faults on.
                    ok = r.Expect(run.faults > n, token, run.Line()) && ok;
                } else if (ParseExpectation(token, "faults=", value)) {
                    if (!r.ParseInt(value, n)) return false;
                    ok = r.Expect(run.faults == n, token, run.Line()) && ok;
                } else if (ParseExpectation(token, "result-within=", value)) {
                    double limit = 0.0;
                    if (!r.ParseDouble(value, limit)) return false;
                    // A negative resultAfter means that no result screen came. Without the first
                    // test it would pass as a very quick one: with a limit of 3, a time of 2.5
                    // passes and -1 must not.
                    ok = r.Expect(run.resultAfter >= 0.0 && run.resultAfter <= limit,
                                  "the result screen within " + value + " s of the course end",
                                  run.resultAfter < 0.0 ? std::string("no result screen")
                                                        : engine::FormatF(run.resultAfter, 2) + " s") &&
                         ok;
                } else if (token == "same-as-before") {
                    // Compares the printed lines, so two rides count as the same when everything
                    // shown there matches.
                    ok = r.Expect(run.Line() == state->previousLine, state->previousLine, run.Line()) && ok;
                } else if (token == "in-target") {
                    // Using the whole target still passes: 60 s of 60 is inside. A course without
                    // a target cannot pass, because its target time is not above zero.
                    ok = r.Expect(run.finished && run.targetTime > 0 && run.seconds <= run.targetTime,
                                  "finished inside the target of " + std::to_string(run.targetTime) + " s",
                                  run.Line()) &&
                         ok;
                } else {
                    // An unknown word fails the command, so a typing mistake in a script cannot
                    // pass as a check that held.
                    return r.Fail("expect-run: unknown expectation " + token);
                }
            }
            return ok;
        });
}
