/*
 * Registers two scenario commands that drive and check the timer box. `box-tap` projects the box
 * to the screen, makes sure nothing hides it, and queues a real touch, so the tap takes the same
 * way through the input as a player's. `expect-box` compares the timer's state with the expected
 * word and, for a waiting box, the counter's text with the time left. Both reach the box through
 * the running BoxTimer.
 */
#include "game/economy/loot/LootScenarioCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/cameras/SceneInput.h"
#include "game/economy/loot/BoxTimer.h"
#include "game/economy/loot/TimerBox.h"

#include <string>

namespace Economy {

using Args = engine::ScenarioRunner::Args;

namespace {

void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Fails the scenario itself when there is no box, so callers just return false on null.
TimerBox* Box(engine::ScenarioRunner& r) {
    BoxTimer* timer = BoxTimer::instance();
    TimerBox* box = timer ? timer->box.get() : nullptr;
    if (!box) r.Fail("no timer box in this scene");
    return box;
}

} // namespace

void AddLootScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("box-tap", 0, "box-tap", [&r, &host](const Args&) {
        TimerBox* box = Box(r);
        if (!box) return false;
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return r.Fail("no camera looks at the box");
        // The collider's centre is the better target, since the object's origin may lie at its
        // foot or outside the tappable volume.
        engine::Vec3 world = box->transform().position();
        if (const auto* collider = box->gameObject().GetComponent<engine::BoxCollider>())
            world = box->transform().TransformPoint(collider->center());
        const engine::Vec3 p = cam->WorldToScreenPoint(world);
        const engine::Vec2 at{p.x, p.y};
        // A point behind the camera can still project to coordinates within the screen, so the
        // depth is tested too. Width and height are exclusive: on a screen 1080 wide, 1079.5 is
        // inside and 1080 is not.
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(engine::Screen::width()) ||
            p.y >= static_cast<float>(engine::Screen::height()))
            return r.Fail("the timer box is not on screen");
        engine::GameObject* hit =
            SceneInput::Raycast(host.world(), {at.x, at.y, 0.0f}, SceneInput::layerMaskClickable, nullptr);
        // The ray may meet a child of the box, which counts as the box; anything else in front
        // would take the tap.
        if (!hit || !hit->transform().IsChildOf(box->transform()))
            return r.Fail("the timer box is covered at its screen point");
        engine::Input& input = engine::Input::Of(host.world());
        // Press and release each get a frame of their own, so the press is processed before the
        // release arrives.
        input.QueueTouchDown(0, at);
        Frame(host);
        input.QueueTouchUp(0, at);
        Frame(host);
        return true;
    });
    r.Register("expect-box", 1, "expect-box ready|waiting", [&r](const Args& a) {
        if (a[0] != "ready" && a[0] != "waiting") return r.Fail("expect-box ready|waiting");
        TimerBox* box = Box(r);
        if (!box) return false;
        // A box in the middle of its opening counts as waiting, even if the timer still calls it
        // ready.
        const bool ready = BoxTimer::IsReady() && !BoxTimer::instance()->opening;
        const std::string shown = ready ? "ready" : "waiting";
        if (shown != a[0])
            return r.Fail("the box is " + shown + (ready ? "" : " (" + box->counterText + " left)") +
                          ", not " + a[0]);
        // A waiting box's counter, where it shows, reads the real time left (a second either way
        // for the frame it was written in).
        const engine::GameObject* counter = box->objCounter.get();
        const engine::GameObject* label = box->textTimerBox.get();
        const auto* text = label ? label->GetComponent<engine::WorldText>() : nullptr;
        // Without a visible counter or a world text there is nothing to compare, and the state
        // alone decides.
        if (ready || !counter || !counter->activeInHierarchy() || !text) return true;
        const engine::TimeSpan left = BoxTimer::instance()->TimeLeft();
        const engine::TimeSpan second = engine::TimeSpan::FromSeconds(1.0);
        // With one hour left, 01:00:00, 01:00:01 and 00:59:59 all pass.
        for (const engine::TimeSpan near : {left, left + second, left - second})
            if (text->text == TimerBox::FormatLeft(near)) return true;
        return r.Fail("the box's counter shows " + text->text + " with " + TimerBox::FormatLeft(left) +
                      " left");
    });
}

} // namespace Economy
