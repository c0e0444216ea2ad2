// Scenario commands of the course editor. Every gesture goes through the real touch path: the
// ground points of a command become screen points through the editor camera, and the touches are
// queued like a finger's, so a scenario tests the routing and the tools, not a shortcut.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/courses/CourseSaveData.h"
#include "game/courses/UserCourseSave.h"
#include "game/editor/CourseEditor.h"
#include "game/editor/EditorCameraHandler.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorObjectsList.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorSetup.h"
#include "game/editor/ObjectListTools.h"
#include "game/editor/OverlapSensor.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/LocationSceneEntry.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/ui/UiScenarioCommands.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace {

using Args = engine::ScenarioRunner::Args;

// Runs one frame of the host's fixed length; queued touches are given to the game this way, a
// frame at a time.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

void Frames(engine::ScenarioHost& host, int n) {
    for (int i = 0; i < n; ++i)
        Frame(host);
}

// Appends n numbers from a[from] on to `out`. It returns false at the first one that is missing or
// unreadable, and values read before that remain in `out`, so callers pass a fresh vector.
bool ParseFloats(engine::ScenarioRunner& r, const Args& a, size_t from, size_t n, std::vector<float>& out) {
    for (size_t i = from; i < from + n; ++i) {
        double v;
        if (i >= a.size() || !r.ParseDouble(a[i], v)) return false;
        out.push_back(static_cast<float>(v));
    }
    return true;
}

// Null while no editor session exists, so callers check it before use.
EditorCameraHandler* Cam() {
    return EditorSession::instance ? EditorSession::instance->camHandler.get() : nullptr;
}

// The editor is open; a camera still flying to its view (the editor just opened, the top view
// just left) is let arrive first, so ground points land where the script means them.
bool EditorOpen(engine::ScenarioRunner& r, engine::ScenarioHost* host = nullptr) {
    // The tools are checked as well, because the commands go on to use them without a check of
    // their own.
    if (!EditorSession::instance || !EditorSession::instance->isOpen() || !EditorSession::instance->tools)
        return r.Fail("the course editor is not open (editor-open LOCATION first)");
    // The wait happens only when a host is passed, which the commands aiming at ground points do.
    // It gives up after 300 frames, so a camera that never arrives cannot hang the script.
    for (int i = 0; host && i < 300 && Cam() && Cam()->InTransition(); ++i)
        host->RunFrame(host->frameTime(), host->frameTime());
    return true;
}

// Until the editor camera has finished a view change and settled where its options put it.
void Settle(engine::ScenarioHost& host) {
    // The camera is fetched anew on each pass, since a frame may end the session. The same limit
    // of 300 frames applies, and the 45 frames after it run even when there was no transition.
    for (int i = 0; i < 300; ++i) {
        EditorCameraHandler* cam = Cam();
        if (!cam || !cam->InTransition()) break;
        Frame(host);
    }
    Frames(host, 45);
}

// The screen point over the ground point (x, 0, z), or a failure when the camera cannot see it.
bool GroundToScreen(engine::ScenarioRunner& r, float x, float z, engine::Vec2& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return r.Fail("no main camera");
    const engine::Vec3 s = camera->WorldToScreenPoint({x, 0.0f, z});
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A point behind the camera can still project to x and y inside the screen, so depth is tested
    // first. Points exactly on the edge are accepted.
    if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > w || s.y > h) {
        std::ostringstream why;
        why << "ground point " << x << "," << z << " is not on the screen (" << s.x << ", " << s.y << ")";
        return r.Fail(why.str());
    }
    out = {s.x, s.y};
    return true;
}

// One finger: down at the first point, through the others a frame each, up at the last.
void FingerPath(engine::ScenarioHost& host, const std::vector<engine::Vec2>& points) {
    // Needs at least one point, since front and back are read unchecked. Each point gets its own
    // frame so the tools see a moving finger instead of a jump: the 13 points of a 12-step line
    // take 15 frames, one for the press, 12 for the moves and two from the release on.
    engine::Input& input = engine::Input::Of(host.world());
    input.QueueTouchDown(0, points.front());
    Frame(host);
    for (size_t i = 1; i < points.size(); ++i) {
        input.QueueTouchMove(0, points[i]);
        Frame(host);
    }
    input.QueueTouchUp(0, points.back());
    Frame(host);
    Frame(host);
}

// Returns both ends, so steps + 1 points: from (0, 0) to (120, 0) in 12 steps gives 13 points, 10
// pixels apart. With zero steps only the start is returned.
std::vector<engine::Vec2> Line(engine::Vec2 from, engine::Vec2 to, int steps) {
    std::vector<engine::Vec2> points{from};
    for (int i = 1; i <= steps; ++i)
        points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    return points;
}

// Press and release are queued together, before any frame runs, so there is no movement between
// them that could be taken for a drag. The three frames after give the game time to react.
void Tap(engine::ScenarioHost& host, engine::Vec2 at) {
    engine::Input& input = engine::Input::Of(host.world());
    input.QueueTouchDown(0, at);
    input.QueueTouchUp(0, at);
    Frames(host, 3);
}

// The name a scenario uses for an object: its stored name, without the location's prefix.
std::string ShortName(const SceneEditorObject& obj) {
    const std::string stored = obj.StoredName();
    // Cuts at the first underscore only, so "a_b_c" becomes "b_c"; a name without one is returned
    // whole.
    const size_t cut = stored.find('_');
    return cut == std::string::npos ? stored : stored.substr(cut + 1);
}

bool SameName(const SceneEditorObject& obj, const std::string& name) {
    return obj.StoredName() == name || ShortName(obj) == name;
}

// Writes an object the way expect-order and expect-object read it, so printed text can be pasted
// into a script. Coordinates are rounded to the nearest whole number: x 12.4 and z -3.6 give
// "12,-4".
std::string Describe(const SceneEditorObject& obj) {
    const engine::Vec3 p = obj.transform().position();
    return ShortName(obj) + "@" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.z)));
}

// Lists the objects in course order. The ordered ones stand at the front of PlacedObjects, up to
// index LastOrderedObstacle, so -1 means none; the size check guards against an index beyond the
// list.
std::string OrderText() {
    SceneObjectsTools* tools = SceneObjectsTools::instance;
    const std::vector<SceneEditorObject*> placed = SceneObjectsTools::PlacedObjects();
    std::string text;
    const int last = tools ? tools->LastOrderedObstacle() : -1;
    for (int i = 0; i <= last && i < static_cast<int>(placed.size()); ++i)
        text += (i ? " " : "") + Describe(*placed[static_cast<size_t>(i)]);
    return text.empty() ? "(nothing in order)" : text;
}

// Stores the answer in `out` and returns whether the word was understood, so "no" also returns
// true.
bool YesNo(engine::ScenarioRunner& r, const std::string& word, bool& out) {
    if (word == "yes") return (out = true), true;
    if (word == "no") return (out = false), true;
    return r.Fail("yes or no, not " + word);
}

} // namespace

// The handlers keep references to r and host, so both must outlive the registered commands. The
// number given to Register is the least count of arguments: handlers read that many unchecked and
// test a.size() for optional ones.
void RegisterEditorScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    // The editor's test entry point: a new course (or a course of the player's) at a location,
    // in the scene state `editor`, as the course list's "build" button will do.
    r.Register("editor-open", 1, "editor-open LOCATION [COURSE]", [&r, &host](const Args& a) {
        // The id becomes part of a scene name and a folder path, so only letters, digits and
        // underscores pass. The cast is needed because isalnum is undefined for negative char
        // values.
        const std::string& location = a[0];
        for (const char c : location)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return r.Fail("editor-open: not a location id: " + location);
        if (Game* game = Game::instance()) game->SelectParcour(location);
        const std::string scene = "Course_" + location;
        if (!EnterLocationScene(r, host, location)) return false;
        // A scene made before the editor rig joined its content gets one now.
        if (!EditorSession::instance)
            if (engine::SceneManager* scenes = engine::SceneManager::instance())
                if (engine::GameObject* rig = scenes->templates().Get("course/EditorRig"))
                    engine::Instantiate(*rig, nullptr, false);
        if (!EditorSession::instance) return r.Fail("scene " + scene + " has no course editor");
        // Stays empty when no COURSE is given, and OpenEditor then gets no saved course to load. A
        // given name is checked before it is built into a path.
        std::string path;
        if (a.size() > 1) {
            if (CheckUserCourseName(a[1]) != CourseNameProblem::none)
                return r.Fail("editor-open: not a course name: " + a[1]);
            path = UserCoursePath(GameServices::Get<IPlayerStorage>(host.world()).CoursesFolder(),
                                  LocationFolder(location), a[1]);
        }
        BasicSceneLogic::SetSceneState(SceneState::courseSelection);
        Frame(host);
        // The same entry the course list's new-course card and edit button use.
        CourseEditor::OpenEditor(path);
        Frame(host);
        // An editor that is not open by now fails the command. The wait for the screen below is
        // softer: after 120 frames the command goes on without it, since editor-place can also
        // work without the list.
        if (!EditorSession::instance->isOpen()) return r.Fail("the course editor did not open");
        // With the editor screen, until it is up (its list is where obstacles come from).
        if (CourseEditor* screen = CourseEditor::instance)
            for (int i = 0; i < 120 && !screen->uiActive; ++i)
                Frame(host);
        // Later commands turn ground points into screen points, which is only right once the
        // camera stands still.
        Settle(host);
        r.Print("editor at " + location + ": " + std::to_string(SceneObjectsTools::PlacedObjects().size()) +
                " placed, order " + OrderText());
        return true;
    });

    // Drags a new obstacle from the list to the ground point with one finger, and fails unless
    // exactly one object was added.
    r.Register("editor-place", 3, "editor-place NAME X Z", [&r, &host](const Args& a) {
        if (!EditorOpen(r, &host)) return false;
        std::vector<float> v;
        if (!ParseFloats(r, a, 1, 2, v)) return false;
        EditorObjectAsset* asset = EditorSession::FindAsset(a[0]);
        if (!asset) return r.Fail("editor-place: this location has no obstacle " + a[0]);
        // The drag component is switched off at times, and a finger path would then place nothing;
        // failing here gives the script a clearer reason.
        ObjectListTools* drag = EditorSession::instance->placement.get();
        if (!drag || !drag->isActiveAndEnabled())
            return r.Fail("editor-place: the list drag is off (ordering mode?)");
        // The target is worked out before anything is armed or pressed, so a point off the screen
        // leaves the editor as it was.
        engine::Vec2 to;
        if (!GroundToScreen(r, v[0], v[1], to)) return false;
        // From the obstacle's entry in the editor screen's list when the screen is there, else
        // from the bottom edge with the drag armed as a press on the entry would.
        engine::Vec2 from(static_cast<float>(engine::Screen::width()) * 0.5f, 12.0f);
        const EditorObjectsList* list = EditorObjectsList::instance;
        UiEditorObject* entry = list && list->isActiveAndEnabled() ? list->FindEntry(a[0]) : nullptr;
        // An entry that exists but is hidden cannot be pressed, so it is handled like a missing
        // list: the drag is armed by hand and starts at the bottom edge.
        if (entry && entry->gameObject().activeInHierarchy()) {
            if (auto* rt = entry->GetComponent<engine::RectTransform>()) from = rt->screenCenter();
        } else {
            drag->Arm(asset);
        }
        // Taken just before the gesture, so that only this gesture's result is measured.
        const size_t before = SceneObjectsTools::PlacedObjects().size();
        FingerPath(host, Line(from, to, 12));
        // If the gesture did not use the armed obstacle, it would otherwise be dragged in by the
        // next finger of the script.
        drag->Arm(nullptr);
        if (SceneObjectsTools::PlacedObjects().size() != before + 1)
            return r.Fail("editor-place: nothing was placed");
        return true;
    });

    // Stands in for pressing the list entry of NAME: the next finger that comes down drags one in
    // (for scripts that drive the mouse themselves with touch and drag).
    r.Register("editor-list", 1, "editor-list NAME", [&r](const Args& a) {
        // No host is passed, so this does not wait for the camera; no ground point is used here.
        if (!EditorOpen(r)) return false;
        EditorObjectAsset* asset = EditorSession::FindAsset(a[0]);
        if (!asset) return r.Fail("editor-list: this location has no obstacle " + a[0]);
        ObjectListTools* drag = EditorSession::instance->placement.get();
        if (!drag || !drag->isActiveAndEnabled())
            return r.Fail("editor-list: the list drag is off (ordering mode?)");
        // The obstacle stays armed after the command returns, unlike in editor-place, because the
        // script's own touch comes later.
        drag->Arm(asset);
        return true;
    });

    // Prints the screen point over a ground point (for writing scripts that touch the screen).
    r.Register("editor-screen-point", 2, "editor-screen-point X Z", [&r](const Args& a) {
        // Needs only a main camera, not an open editor. The result is for the camera as it stands
        // now, so a script should ask again after any pan, zoom or turn.
        std::vector<float> v;
        engine::Vec2 at;
        if (!ParseFloats(r, a, 0, 2, v) || !GroundToScreen(r, v[0], v[1], at)) return false;
        r.Print("ground " + a[0] + "," + a[1] + " is at screen " + std::to_string(std::lround(at.x)) + " " +
                std::to_string(std::lround(at.y)));
        return true;
    });

    // Succeeds once the tap is sent, whatever it hit; follow it with expect-selected to check the
    // outcome.
    r.Register("editor-tap", 2, "editor-tap X Z", [&r, &host](const Args& a) {
        if (!EditorOpen(r, &host)) return false;
        std::vector<float> v;
        engine::Vec2 at;
        if (!ParseFloats(r, a, 0, 2, v) || !GroundToScreen(r, v[0], v[1], at)) return false;
        Tap(host, at);
        return true;
    });

    r.Register("editor-order-tap", 2, "editor-order-tap X Z", [&r, &host](const Args& a) {
        if (!EditorOpen(r, &host)) return false;
        // This check is the only difference from editor-tap: outside ordering mode the same tap
        // would mean something else, and the script would go wrong without notice.
        if (!SceneObjectsTools::instance->IsOrderingObstacles())
            return r.Fail("editor-order-tap: not in ordering mode");
        std::vector<float> v;
        engine::Vec2 at;
        if (!ParseFloats(r, a, 0, 2, v) || !GroundToScreen(r, v[0], v[1], at)) return false;
        Tap(host, at);
        return true;
    });

    r.Register("editor-drag", 4, "editor-drag X1 Z1 X2 Z2", [&r, &host](const Args& a) {
        if (!EditorOpen(r, &host)) return false;
        SceneObjectsTools& tools = *SceneObjectsTools::instance;
        // The drag moves the selected object, so a script has to select one first, for example
        // with editor-tap.
        if (!tools.CurrentSelected()) return r.Fail("editor-drag: nothing is selected");
        std::vector<float> v;
        if (!ParseFloats(r, a, 0, 4, v)) return false;
        engine::Vec2 from, to;
        // Both ends must be on the screen before the tool is switched, so a failed command does
        // not leave the move tool on.
        if (!GroundToScreen(r, v[0], v[1], from) || !GroundToScreen(r, v[2], v[3], to)) return false;
        // The selected-object menu's move button.
        tools.EnableTranslationTool();
        FingerPath(host, Line(from, to, 15));
        return true;
    });

    // Turns the selected object by real finger movement: out from its centre, then round it on a
    // circle.
    r.Register("editor-turn", 1, "editor-turn DEGREES", [&r, &host](const Args& a) {
        if (!EditorOpen(r, &host)) return false;
        SceneObjectsTools& tools = *SceneObjectsTools::instance;
        SceneEditorObject* selected = tools.CurrentSelected();
        if (!selected) return r.Fail("editor-turn: nothing is selected");
        double degrees = 0;
        // The limit of ten full turns also bounds the length of the gesture, to 720 steps on the
        // circle.
        if (!r.ParseDouble(a[0], degrees) || std::fabs(degrees) > 3600.0)
            return r.Fail("editor-turn: degrees from -3600 to 3600");
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return r.Fail("no main camera");
        // The circle is centred on where the object's position appears on the screen, which is not
        // tested against the screen edges.
        const engine::Vec3 c3 = camera->WorldToScreenPoint(selected->transform().position());
        const engine::Vec2 c(c3.x, c3.y);
        // The menu's turn button, then a finger pressed on the obstacle that circles round it
        // (clockwise on the screen for positive degrees).
        tools.EnableRotationTool();
        const float radius = 90.0f;
        // The finger leaves the centre straight up and ends at the point where the circle starts
        // (angle 0), so the path has no jump.
        std::vector<engine::Vec2> path = Line(c, c + engine::Vec2(0.0f, radius), 4);
        // Steps are at most 5 degrees: 90 degrees takes 18 steps and 12 degrees takes 3 of 4
        // degrees each. Zero degrees still makes one step.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / 5.0)));
        for (int i = 1; i <= steps; ++i) {
            // Sine drives x and cosine y, so 0 is above the centre and 90 degrees is to its right.
            // The last step lands on the full angle, whatever the step size.
            const double t = degrees * engine::kDeg2Rad * i / steps;
            path.push_back(
                c + engine::Vec2(static_cast<float>(std::sin(t)), static_cast<float>(std::cos(t))) * radius);
        }
        FingerPath(host, path);
        return true;
    });

    r.Register("editor-order", 0, "editor-order", [&r, &host](const Args&) {
        if (!EditorOpen(r)) return false;
        // The screen's own button when the screen is up (it also answers the ordering hint).
        const bool ordering = SceneObjectsTools::instance->IsOrderingObstacles();
        // The mode was read before anything is pressed, because it decides which of the two
        // buttons is the one on show and which way to switch.
        CourseEditor* screen = CourseEditor::instance;
        engine::GameObject* go = !screen || !screen->uiShow ? nullptr
                                 : ordering                 ? screen->switchToNormalButton.get()
                                                            : screen->switchToVerticalButton.get();
        auto* button = go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
        // If the button is missing, hidden or cannot be tapped, the session is switched directly,
        // so the command also works without the screen.
        if (!button || !UISystem::TapAtCentre(host, *button))
            EditorSession::instance->SetObstacleOrderMode(!ordering, false);
        Settle(host);
        // The mode is read again here, so the text reports what really happened and not what was
        // asked for.
        r.Print(std::string("ordering mode ") +
                (SceneObjectsTools::instance->IsOrderingObstacles() ? "on" : "off"));
        return true;
    });

    r.Register("editor-delete", 0, "editor-delete", [&r, &host](const Args&) {
        if (!EditorOpen(r)) return false;
        SceneObjectsTools& tools = *SceneObjectsTools::instance;
        // Without a selection the command fails instead of passing as a delete that did nothing.
        if (!tools.CurrentSelected()) return r.Fail("editor-delete: nothing is selected");
        // The selected-object menu's delete button.
        EditorSession::instance->CancelClaims();
        tools.DeleteCurrentSelected();
        Frames(host, 3);
        return true;
    });

    r.Register("editor-delete-all", 0, "editor-delete-all", [&r, &host](const Args&) {
        if (!EditorOpen(r)) return false;
        // Calls the session directly, with no tap on the screen and no question to answer first.
        EditorSession::instance->DeleteAllConfirmed();
        Settle(host);
        return true;
    });

    // Returns true even when there was nothing to undo; use expect-undo before it if that matters.
    // The same holds for redo.
    r.Register("undo", 0, "undo", [&r, &host](const Args&) {
        if (!EditorOpen(r)) return false;
        EditorCommands::Undo();
        Settle(host);
        return true;
    });

    r.Register("redo", 0, "redo", [&r, &host](const Args&) {
        if (!EditorOpen(r)) return false;
        EditorCommands::Redo();
        Settle(host);
        return true;
    });

    // Only the first word is guaranteed, so each form checks its own further arguments. Pan and
    // zoom go through real touches, while turn and top call the camera handler.
    r.Register("editor-camera", 1, "editor-camera pan DX DY | zoom F | turn left|right | top on|off",
               [&r, &host](const Args& a) {
                   if (!EditorOpen(r)) return false;
                   EditorCameraHandler* cam = Cam();
                   if (!cam) return r.Fail("editor-camera: no editor camera");
                   const float w = static_cast<float>(engine::Screen::width());
                   const float h = static_cast<float>(engine::Screen::height());
                   const engine::Vec2 centre(w * 0.5f, h * 0.5f);
                   if (a[0] == "pan") {
                       std::vector<float> v;
                       if (!ParseFloats(r, a, 1, 2, v)) return false;
                       // DX and DY are screen pixels from the centre, not ground units. The finger
                       // takes 20 steps to get there.
                       FingerPath(host, Line(centre, centre + engine::Vec2(v[0], v[1]), 20));
                   } else if (a[0] == "zoom") {
                       std::vector<float> v;
                       if (!ParseFloats(r, a, 1, 1, v)) return false;
                       // Written as a negated range so that a value that is not a number fails
                       // too. Both limits are excluded.
                       if (!(v[0] > 0.05f && v[0] < 20.0f))
                           return r.Fail("editor-camera zoom: a factor above 0.05");
                       engine::Input& input = engine::Input::Of(host.world());
                       // Each finger starts 80 pixels from the centre and ends at 80 times the
                       // factor: 2 gives 160 pixels. The end is held between 10 pixels and 45% of
                       // the width, so on a screen 1000 wide a factor of 10 stops at 450 instead
                       // of 800 and zooms less than asked.
                       const float from = 80.0f, to = std::clamp(80.0f * v[0], 10.0f, w * 0.45f);
                       // Fingers 1 and 2 are used, apart from finger 0 of the one-finger gestures.
                       // Both go down before the frame runs, so the pinch never starts as a pan.
                       input.QueueTouchDown(1, centre - engine::Vec2(from, 0.0f));
                       input.QueueTouchDown(2, centre + engine::Vec2(from, 0.0f));
                       Frame(host);
                       for (int i = 1; i <= 20; ++i) {
                           // Both fingers move evenly and in mirror image, so their midpoint stays
                           // at the centre and the gesture is a pure pinch. For a factor of 2 the
                           // distance runs 84, 88 and so on up to 160.
                           const float d = from + (to - from) * static_cast<float>(i) / 20.0f;
                           input.QueueTouchMove(1, centre - engine::Vec2(d, 0.0f));
                           input.QueueTouchMove(2, centre + engine::Vec2(d, 0.0f));
                           Frame(host);
                       }
                       input.QueueTouchUp(2, centre + engine::Vec2(to, 0.0f));
                       input.QueueTouchUp(1, centre - engine::Vec2(to, 0.0f));
                       Frame(host);
                   } else if (a[0] == "turn") {
                       if (a.size() < 2 || (a[1] != "left" && a[1] != "right"))
                           return r.Fail("editor-camera turn left|right");
                       cam->Rotate(a[1] == "right");
                   } else if (a[0] == "top") {
                       bool on = false;
                       if (a.size() < 2 || (a[1] != "on" && a[1] != "off"))
                           return r.Fail("editor-camera top on|off");
                       on = a[1] == "on";
                       cam->SetVerticalView(on, true);
                   } else {
                       return r.Fail("editor-camera pan DX DY | zoom F | turn left|right | top on|off");
                   }
                   // Reached only by a valid form; the next command then finds the camera at rest.
                   Settle(host);
                   return true;
               });

    // Counts everything placed, in the course order or not; expect-order checks the ordered part.
    r.Register("expect-placed", 1, "expect-placed N", [&r](const Args& a) {
        long long n = 0;
        if (!r.ParseInt(a[0], n)) return false;
        const size_t placed = SceneObjectsTools::PlacedObjects().size();
        return r.Expect(static_cast<long long>(placed) == n, a[0] + " placed objects",
                        std::to_string(placed));
    });

    r.Register("expect-order", 1, "expect-order NAME@X,Z ...", [&r](const Args& a) {
        if (!SceneObjectsTools::instance) return r.Fail("no editor tools");
        const std::vector<SceneEditorObject*> placed = SceneObjectsTools::PlacedObjects();
        const int last = SceneObjectsTools::instance->LastOrderedObstacle();
        std::string want;
        for (size_t i = 0; i < a.size(); ++i)
            want += (i ? " " : "") + a[i];
        // The count is compared first: three names need a last index of 2. On a mismatch the loop
        // is skipped, so names beyond the ordered objects are not looked up.
        bool ok = static_cast<int>(a.size()) == last + 1;
        for (size_t i = 0; ok && i < a.size(); ++i) {
            const size_t at = a[i].find('@');
            // The comma is searched from the @ on, so one inside the name does no harm. In
            // "wall@12,-4" the @ is at 4 and the comma at 7, which gives x "12" and z "-4".
            const size_t comma = a[i].find(',', at == std::string::npos ? 0 : at);
            if (at == std::string::npos || comma == std::string::npos)
                return r.Fail("expect-order: NAME@X,Z, not " + a[i]);
            long long x = 0, z = 0;
            if (!r.ParseInt(a[i].substr(at + 1, comma - at - 1), x) || !r.ParseInt(a[i].substr(comma + 1), z))
                return false;
            const SceneEditorObject& obj = *placed[i];
            const engine::Vec3 p = obj.transform().position();
            // Positions are compared after the same rounding that Describe prints with, so half a
            // unit of drift can pass but the printed text always matches.
            ok = SameName(obj, a[i].substr(0, at)) && std::lround(p.x) == x && std::lround(p.z) == z;
        }
        return r.Expect(ok, "order " + want, OrderText());
    });

    // One placed object (ordered or not) at a place, optionally with a heading in whole degrees.
    r.Register("expect-object", 1, "expect-object NAME@X,Z [TURN]", [&r](const Args& a) {
        const size_t at = a[0].find('@');
        const size_t comma = a[0].find(',', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || comma == std::string::npos)
            return r.Fail("expect-object: NAME@X,Z, not " + a[0]);
        // A turn of -1 stands for no heading asked. The test below takes every negative TURN that
        // way, so a heading of -90 has to be written as 270.
        long long x = 0, z = 0, turn = -1;
        if (!r.ParseInt(a[0].substr(at + 1, comma - at - 1), x) || !r.ParseInt(a[0].substr(comma + 1), z))
            return false;
        if (a.size() > 1 && !r.ParseInt(a[1], turn)) return false;
        std::string found;
        for (SceneEditorObject* obj : SceneObjectsTools::PlacedObjects()) {
            const engine::Vec3 p = obj->transform().position();
            // Brings the angle into 0 to 359: -90 becomes 270, and 359.6 rounds to 360 and becomes
            // 0.
            const long long heading = (std::lround(obj->transform().eulerAngles().y) % 360 + 360) % 360;
            // Collects the objects passed over, with their headings, so a failure shows what was
            // there. The first match ends the search.
            found += (found.empty() ? "" : " ") + Describe(*obj) + "/" + std::to_string(heading);
            if (SameName(*obj, a[0].substr(0, at)) && std::lround(p.x) == x && std::lround(p.z) == z &&
                (turn < 0 || heading == (turn % 360 + 360) % 360))
                return r.Expect(true, a[0], Describe(*obj));
        }
        return r.Expect(false, a[0] + (a.size() > 1 ? " turned " + a[1] : std::string()), found);
    });

    r.Register("expect-overlaps", 1, "expect-overlaps N", [&r](const Args& a) {
        long long n = 0;
        if (!r.ParseInt(a[0], n)) return false;
        // Counts objects, not pairs: two obstacles that both report an overlap count as 2. Objects
        // without a sensor are passed over.
        long long showing = 0;
        for (SceneEditorObject* obj : SceneObjectsTools::PlacedObjects())
            if (OverlapSensor* sensor = SceneObjectsTools::SensorOf(*obj);
                sensor && sensor->OverlapCount() > 0) {
                // An overlap whose box is missing or hidden fails at once, whatever N is, because
                // the player would not see it.
                const bool red = sensor->visualObject && sensor->visualObject->activeSelf();
                if (!red)
                    return r.Fail("expect-overlaps: " + Describe(*obj) + " overlaps without its red box");
                ++showing;
            }
        return r.Expect(showing == n, a[0] + " objects with the red box", std::to_string(showing));
    });

    r.Register("expect-selected", 1, "expect-selected NAME|none", [&r](const Args& a) {
        SceneObjectsTools* tools = SceneObjectsTools::instance;
        // Without tools nothing is selected, so "none" passes even when no editor exists.
        SceneEditorObject* selected = tools ? tools->CurrentSelected() : nullptr;
        const std::string found = selected ? Describe(*selected) : "none";
        if (a[0] == "none") return r.Expect(!selected, "nothing selected", found);
        return r.Expect(selected && SameName(*selected, a[0]), a[0] + " selected", found);
    });

    // Only reads the state, so it can stand before or after any undo without changing what
    // follows.
    r.Register("expect-undo", 1, "expect-undo yes|no", [&r](const Args& a) {
        bool want = false;
        if (!YesNo(r, a[0], want)) return false;
        return r.Expect(EditorCommands::CanUndo() == want, "undo " + a[0],
                        EditorCommands::CanUndo() ? "yes" : "no");
    });

    r.Register("expect-redo", 1, "expect-redo yes|no", [&r](const Args& a) {
        bool want = false;
        if (!YesNo(r, a[0], want)) return false;
        return r.Expect(EditorCommands::CanRedo() == want, "redo " + a[0],
                        EditorCommands::CanRedo() ? "yes" : "no");
    });
}
