/*
 * Registers scenario commands that play the stable scene through simulated touches and check the
 * outcome. The acting commands find a scene object, project it through the main camera to a screen
 * point, then queue touch events and run a frame after each one, so input takes the same route as
 * a real finger. The expect commands only read state from the care station, the camera control and
 * the paddock. Failures carry a description of what was found instead, to make a broken scenario
 * readable.
 */
#include "game/horses/HorsesSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/cameras/CamControl.h"
#include "game/cameras/SceneInput.h"
#include "game/core/BaseContent.h"
#include "game/horses/CareStation.h"
#include "game/horses/Facility.h"
#include "game/horses/Horse.h"
#include "game/horses/IHorseCare.h"
#include "game/horses/Paddock.h"
#include "game/horses/PaddockHorse.h"
#include "game/horses/Stable.h"
#include "game/horses/TreatCare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using Args = engine::ScenarioRunner::Args;

namespace {

// Builds text for failure messages, such as "mustang at (1.0, 2.5), ? at (0.0, 3.0)", where the
// numbers are ground x and z and "?" stands for a horse without info. An entry longer than the
// buffer is cut, not overrun.
std::string DescribePaddock(const Paddock& paddock) {
    std::string out;
    for (PaddockHorse* ph : paddock.LiveHorses()) {
        const Horse* h = ph->horseComp();
        const engine::Vec3 p = ph->transform().position();
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s%s at (%.1f, %.1f)", out.empty() ? "" : ", ",
                      h && h->info() ? engine::ToString(h->info()->horseRace).c_str() : "?", p.x, p.z);
        out += buf;
    }
    return out.empty() ? "no horses" : out;
}

// Queued touches are handled frame by frame, so the helpers below call this after each event to
// keep press, move and release apart.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Where a scene object shows on screen: the centre of its first collider (the part a finger can
// hit), else its position. False when it is behind the camera or off the screen.
bool ScreenPoint(const engine::GameObject& go, engine::Vec2& out) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vec3 world = go.transform().position();
    // The collider's centre is in its own local space, so it has to go through the collider's
    // transform, which may belong to a child of the object.
    if (const auto* box = go.GetComponentInChildren<engine::BoxCollider>())
        world = box->transform().TransformPoint(box->center());
    const engine::Vec3 p = cam->WorldToScreenPoint(world);
    out = {p.x, p.y};
    // A point behind the camera can still project to coordinates inside the screen, hence the
    // depth test. The upper edges are excluded: on a screen 1920 wide, x = 1919.5 passes and 1920
    // does not.
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

// Walks up the parents and puts each name in front, giving root first, as in "Stable/Box/Horse".
std::string Path(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// A touch at the object's screen point, checked to land on it (or a part of it).
bool TapAt(engine::ScenarioRunner& r, engine::ScenarioHost& host, engine::GameObject& go,
           const std::string& what) {
    engine::Vec2 at;
    if (!ScreenPoint(go, at)) return r.Fail(what + " is not on screen");
    // The ray is cast before any touch is queued, so a covered object fails the command with the
    // name of what covers it instead of tapping the wrong thing.
    engine::GameObject* hit =
        SceneInput::Raycast(host.world(), {at.x, at.y, 0.0f}, SceneInput::layerMaskClickable, nullptr);
    if (!hit || !hit->transform().IsChildOf(go.transform()))
        return r.Fail(what + " is covered at its screen point by " +
                      (hit ? Path(*hit) : std::string("nothing")));
    engine::Input& input = engine::Input::Of(host.world());
    input.QueueTouchDown(0, at);
    Frame(host);
    input.QueueTouchUp(0, at);
    Frame(host);
    return true;
}

// Returns the first care object with this id, skipping empty references. Null means either no
// station or no such id, so callers report both the same way.
IHorseCare* FindCare(const std::string& id) {
    CareStation* station = CareStation::instance();
    if (!station) return nullptr;
    for (auto& ref : station->careObjects)
        if (IHorseCare* care = ref.get(); care && care->id == id) return care;
    return nullptr;
}

// The same visibility test as ScreenPoint, for a bare world position. Without a camera `out` is
// left untouched; for a point off the screen it is still written.
bool ScreenOf(const engine::Vec3& world, engine::Vec2& out) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Vec3 p = cam->WorldToScreenPoint(world);
    out = {p.x, p.y};
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

// Rubs back and forth over a part of the station horse's coat with finger 0.
bool Rub(engine::ScenarioRunner& r, engine::ScenarioHost& host, const char* part, float seconds) {
    CareStation* station = CareStation::instance();
    Horse* horse = station ? station->GetHorse() : nullptr;
    if (!horse) return r.Fail("no horse in the care station");
    engine::Transform* surface = horse->transform().Find(std::string("CareSurface/") + part);
    if (!surface) return r.Fail(std::string("the station horse has no care surface ") + part);
    const auto* box = surface->gameObject().GetComponent<engine::BoxCollider>();
    // A surface without a box collider is rubbed at its own origin.
    const engine::Vec3 centre = box ? surface->TransformPoint(box->center()) : surface->position();
    engine::Vec2 at;
    if (!ScreenOf(centre, at)) return r.Fail(std::string("the coat (") + part + ") is not on screen");
    engine::Input& input = engine::Input::Of(host.world());
    input.QueueTouchDown(0, at);
    Frame(host);
    // Turns seconds into whole frames, about 120 for 2 s at 60 frames a second. At least one frame
    // runs, so even a tiny duration moves the finger once.
    const int frames = std::max(1, static_cast<int>(seconds / host.frameTime()));
    const float amplitude = 50.0f, speed = 500.0f; // pixels, pixels per second
    float x = 0.0f, dir = 1.0f;
    for (int i = 0; i < frames; ++i) {
        x += dir * speed * host.frameTime();
        // The direction flips only after the limit is passed, so the finger can overshoot 50
        // pixels by up to one frame's travel, about 8 pixels at 60 frames a second.
        if (std::fabs(x) > amplitude) dir = -dir;
        input.QueueTouchMove(0, at + engine::Vec2{x, 0.0f});
        Frame(host);
    }
    // Released at the last offset, so that lifting the finger adds no extra jump to the rub.
    input.QueueTouchUp(0, at + engine::Vec2{x, 0.0f});
    Frame(host);
    return true;
}

} // namespace

// The handlers keep references to the runner and the host, so both must outlive the registered
// commands.
void RegisterStableScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    // A finger tap on a scene object, through the camera and the scene input like a child's.
    r.Register("tap-object", 1, "tap-object PATH", [&r, &host](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        if (!go || !go->activeInHierarchy()) return r.Fail("no active scene object at " + a[0]);
        return TapAt(r, host, *go, a[0]);
    });
    // A tap on the paddock horse of that breed (its breed name, as in "mustang").
    r.Register("paddock-tap", 1, "paddock-tap BREED", [&r, &host](const Args& a) {
        const Paddock* paddock = Paddock::instance();
        if (!paddock) return r.Fail("no paddock in the scene");
        // The first horse of the breed is the one tapped; if it is hidden or off screen the
        // command fails, even when another of the same breed is in view.
        for (PaddockHorse* ph : paddock->LiveHorses())
            if (Horse* h = ph->horseComp(); h && h->info() && engine::ToName(h->info()->horseRace) == a[0])
                return TapAt(r, host, h->gameObject(), "the paddock horse " + a[0]);
        return r.Fail("no " + a[0] + " in the paddock (" + DescribePaddock(*paddock) + ")");
    });
    // A tap on the horse standing in box N (from 1, left to right), one that can still be bought.
    r.Register("stable-box-tap", 1, "stable-box-tap N", [&r, &host](const Args& a) {
        long long box = 0;
        // Numbers below 1 are refused here because the index is the number minus one: box 1 is
        // horses[0], and 0 would wrap round as an unsigned index.
        if (!r.ParseInt(a[0], box) || box < 1) return r.Fail("stable-box-tap wants a box number from 1");
        const Stable* stable = Facility::GetStable();
        if (!stable) return r.Fail("no stable in the scene");
        // A number past the last box gives null and so ends in the same failure as an empty box.
        Horse* horse = static_cast<size_t>(box) <= stable->horses.size()
                           ? stable->horses[static_cast<size_t>(box - 1)].get()
                           : nullptr;
        if (!horse) return r.Fail("no horse in box " + a[0]);
        return TapAt(r, host, horse->gameObject(), "the horse in box " + a[0]);
    });
    // Rubbing the station horse's coat with the finger (brush: its barrel, stroke: its neck).
    r.Register("care", 1, "care brush|stroke SECONDS | care treat", [&r, &host](const Args& a) {
        if (a[0] == "brush" || a[0] == "stroke") {
            double seconds = 0;
            // The command is registered with one argument because "care treat" needs no more, so
            // the presence of the seconds has to be checked here before a[1] is read.
            if (a.size() < 2 || !r.ParseDouble(a[1], seconds) || seconds <= 0 || seconds > 600)
                return r.Fail("care " + a[0] + " wants 0 to 600 seconds");
            return Rub(r, host, a[0] == "brush" ? "Barrel" : "NeckCoat", static_cast<float>(seconds));
        }
        if (a[0] != "treat") return r.Fail("care wants brush, stroke or treat");
        // The cast yields null for a missing station, a missing care object or one of another
        // type, and the checks below turn each into the same failure.
        auto* treat = dynamic_cast<TreatCare*>(FindCare("treat"));
        engine::GameObject* apple = treat ? treat->appleTreat.get() : nullptr;
        if (!treat || !treat->isActiveAndEnabled() || !apple || !apple->activeInHierarchy())
            return r.Fail("the treat game is not running");
        engine::Vec2 from;
        if (!ScreenOf(apple->transform().position(), from)) return r.Fail("the apple is not on screen");
        // Read once before the drag starts, so the finger heads for where the mouth was at that
        // moment.
        const engine::Vec3 mouth = treat->MouthScreenPoint();
        const engine::Vec2 to{mouth.x, mouth.y};
        engine::Input& input = engine::Input::Of(host.world());
        input.QueueTouchDown(0, from);
        Frame(host);
        const int frames = std::max(1, static_cast<int>(1.0f / host.frameTime()));
        // Counting from 1 puts the last move on the mouth itself: with 60 frames, i = 30 is
        // halfway and i = 60 is the full way, all within about one second of game time.
        for (int i = 1; i <= frames; ++i) {
            input.QueueTouchMove(0,
                                 from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frame(host);
        }
        input.QueueTouchUp(0, to);
        Frame(host);
        return true;
    });
    r.Register("expect-care-done", 1, "expect-care-done brush|stroke|treat", [&r](const Args& a) {
        const IHorseCare* care = FindCare(a[0]);
        if (!care) return r.Fail("no care game " + a[0] + " in the care station");
        // One completed round is enough, even if the game is running again; the running state only
        // shapes the message.
        return r.Expect(care->completedCount > 0, a[0] + " finished",
                        care->isActiveAndEnabled() ? "still running" : "not finished");
    });
    // The scene camera at rest on a named view (a view object's name, its editor label or its
    // kind: menu, start, care), or "free" for the paddock view wherever a drag left it.
    r.Register("expect-camera-view", 1, "expect-camera-view NAME", [&r, &host](const Args& a) {
        CamControl* control = CamControl::instance();
        if (!control) return r.Expect(false, "camera view " + a[0], "no scene camera");
        const std::string mode(engine::ToName(CamControl::mode));
        const std::string state = control->IsAtTarget() ? "at rest" : "moving";
        // Handled before the lookup by name, so a view that is itself called "free" cannot be
        // asked for.
        if (a[0] == "free")
            return r.Expect(CamControl::mode == CamMode::free && control->IsAtTarget(), "free camera at rest",
                            mode + ", " + state);
        const CameraTarget* view = nullptr;
        // The loop does not stop at a match, so when several views fit the name, the last one in
        // the list is used.
        for (const auto& ref : control->standardTargets)
            if (const CameraTarget* t = ref.get())
                if (t->gameObject().name() == a[0] || t->editorID == a[0] || engine::ToName(t->type) == a[0])
                    view = t;
        // Views outside the standard list can still be named by their scene object, provided it
        // carries a CameraTarget.
        if (!view)
            if (engine::GameObject* go = host.world().Find(a[0])) view = go->GetComponent<CameraTarget>();
        if (!view) return r.Fail("no camera view named " + a[0]);
        const MovePosition want(*view);
        const float d = glm::length(control->curPosition.pos - want.pos);
        char found[200];
        std::snprintf(found, sizeof found, "%s, %s, %.2f m from it", mode.c_str(), state.c_str(), d);
        // Passes when the camera has stopped within 5 cm of the view's position. Only position is
        // compared; the viewing angle is not.
        return r.Expect(control->IsAtTarget() && d < 0.05f, "camera at view " + a[0], found);
    });
    r.Register("expect-paddock-horses", 1, "expect-paddock-horses N", [&r](const Args& a) {
        double want = 0;
        if (!r.ParseDouble(a[0], want)) return false;
        const Paddock* paddock = Paddock::instance();
        // A missing paddock fails even when 0 horses are expected, so an unloaded scene does not
        // pass as an empty paddock.
        if (!paddock) return r.Expect(false, a[0] + " paddock horses", "no paddock in the scene");
        const size_t n = paddock->LiveHorses().size();
        // The count is compared as a floating-point number, so 2 matches two horses while 2.5 can
        // never match.
        return r.Expect(static_cast<double>(n) == want, a[0] + " paddock horses",
                        std::to_string(n) + ": " + DescribePaddock(*paddock));
    });
}
