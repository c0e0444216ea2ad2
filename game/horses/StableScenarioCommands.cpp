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
#include "game/core/BaseContent.h"
#include "game/horses/Horse.h"
#include "game/horses/Paddock.h"
#include "game/horses/PaddockHorse.h"
#include "game/ui/input/SceneInput.h"

#include <cstdio>
#include <string>

using Args = engine::ScenarioRunner::Args;

namespace {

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

void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Where a scene object shows on screen: the centre of its first collider (the part a finger can
// hit), else its position. False when it is behind the camera or off the screen.
bool ScreenPoint(const engine::GameObject& go, engine::Vec2& out) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vec3 world = go.transform().position();
    if (const auto* box = go.GetComponentInChildren<engine::BoxCollider>())
        world = box->transform().TransformPoint(box->center());
    const engine::Vec3 p = cam->WorldToScreenPoint(world);
    out = {p.x, p.y};
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

std::string Path(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

} // namespace

void RegisterStableScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    // A finger tap on a scene object, through the camera and the scene input like a child's.
    r.Register("tap-object", 1, "tap-object PATH", [&r, &host](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        if (!go || !go->activeInHierarchy()) return r.Fail("no active scene object at " + a[0]);
        engine::Vec2 at;
        if (!ScreenPoint(*go, at)) return r.Fail(a[0] + " is not on screen");
        engine::GameObject* hit =
            SceneInput::Raycast(host.world(), {at.x, at.y, 0.0f}, SceneInput::layerMaskClickable, nullptr);
        if (!hit || !hit->transform().IsChildOf(go->transform()))
            return r.Fail(a[0] + " is covered at its screen point by " +
                          (hit ? Path(*hit) : std::string("nothing")));
        engine::Input& input = engine::Input::Of(host.world());
        input.QueueTouchDown(0, at);
        Frame(host);
        input.QueueTouchUp(0, at);
        Frame(host);
        return true;
    });
    // The scene camera at rest on a named view (a view object's name, its editor label or its
    // kind: menu, start, care), or "free" for the paddock view wherever a drag left it.
    r.Register("expect-camera-view", 1, "expect-camera-view NAME", [&r, &host](const Args& a) {
        CamControl* control = CamControl::instance();
        if (!control) return r.Expect(false, "camera view " + a[0], "no scene camera");
        const std::string mode(engine::ToName(CamControl::mode));
        const std::string state = control->IsAtTarget() ? "at rest" : "moving";
        if (a[0] == "free")
            return r.Expect(CamControl::mode == CamMode::free && control->IsAtTarget(), "free camera at rest",
                            mode + ", " + state);
        const CameraTarget* view = nullptr;
        for (const auto& ref : control->standardTargets)
            if (const CameraTarget* t = ref.get())
                if (t->gameObject().name() == a[0] || t->editorID == a[0] || engine::ToName(t->type) == a[0])
                    view = t;
        if (!view)
            if (engine::GameObject* go = host.world().Find(a[0])) view = go->GetComponent<CameraTarget>();
        if (!view) return r.Fail("no camera view named " + a[0]);
        const MovePosition want(*view);
        const float d = glm::length(control->curPosition.pos - want.pos);
        char found[200];
        std::snprintf(found, sizeof found, "%s, %s, %.2f m from it", mode.c_str(), state.c_str(), d);
        return r.Expect(control->IsAtTarget() && d < 0.05f, "camera at view " + a[0], found);
    });
    r.Register("expect-paddock-horses", 1, "expect-paddock-horses N", [&r](const Args& a) {
        double want = 0;
        if (!r.ParseDouble(a[0], want)) return false;
        const Paddock* paddock = Paddock::instance();
        if (!paddock) return r.Expect(false, a[0] + " paddock horses", "no paddock in the scene");
        const size_t n = paddock->LiveHorses().size();
        return r.Expect(static_cast<double>(n) == want, a[0] + " paddock horses",
                        std::to_string(n) + ": " + DescribePaddock(*paddock));
    });
}
