/*
 * Adds a scenario command that checks where a named part of the ridden horse appears on screen.
 * The callback parses its numbers, then finds the horse, the part and the main camera in turn;
 * whichever is missing ends the command with its own failure message. The position found is
 * printed before it is judged, so the log shows it on success too. The callback keeps references
 * to the runner and the host, so both must outlive the registered command.
 */
#include "game/riding/horse/HorseScenarioCommands.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/riding/horse/PlayerController.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Searches depth first and skips the starting transform itself. With duplicate names the first
// match wins, and a child's whole subtree is searched before its next sibling.
engine::GameObject* FindBelow(engine::Transform& t, const std::string& name) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

PlayerController* RiddenHorse(engine::World& world) {
    for (engine::GameObject* root : world.LiveRoots())
        if (PlayerController* horse = root->GetComponentInChildren<PlayerController>()) return horse;
    return nullptr;
}

} // namespace

void RegisterHorseScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    runner.Register("expect-horse-on-screen", 4, "expect-horse-on-screen PART X Y TOLERANCE",
                    [&runner, &host](const engine::ScenarioRunner::Args& a) {
                        const auto x = engine::TryParseFloat(a[1]), y = engine::TryParseFloat(a[2]),
                                   tol = engine::TryParseFloat(a[3]);
                        if (!x || !y || !tol)
                            return runner.Fail("expect-horse-on-screen wants numbers for X Y TOLERANCE");
                        PlayerController* horse = RiddenHorse(host.world());
                        if (!horse) return runner.Fail("no ridden horse in the scene");
                        engine::GameObject* part = FindBelow(horse->gameObject().transform(), a[0]);
                        if (!part) return runner.Fail("the ridden horse has no part '" + a[0] + "'");
                        const engine::Camera* camera = engine::Camera::main();
                        if (!camera) return runner.Fail("no main camera");
                        const engine::Vec3 p = camera->WorldToScreenPoint(part->transform().position());
                        // WorldToScreenPoint counts y from the bottom, the command from the top:
                        // at height 720, a point with y 500 lies 220 from the top.
                        const float fromTop = static_cast<float>(engine::Screen::height()) - p.y;
                        char found[64];
                        std::snprintf(found, sizeof found, "%.0f %.0f (depth %.1f)", p.x, fromTop, p.z);
                        runner.Print("horse " + a[0] + " on screen at " + std::string(found));
                        // A point behind the camera can still give matching x and y, so the depth
                        // must be positive too.
                        const bool ok =
                            p.z > 0.0f && std::fabs(p.x - *x) <= *tol && std::fabs(fromTop - *y) <= *tol;
                        return runner.Expect(ok, a[1] + " " + a[2] + " +-" + a[3], found);
                    });
}
