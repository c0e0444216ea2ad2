#pragma once
// A world with a 1280x720 screen, one root canvas at reference 1280x720 (scale 1) and an event
// system, plus helpers to place widgets and to tap and drag through the real touch queue.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace uitest {

using namespace engine;

struct UiFixture {
    World world;
    Input& input = Input::Of(world);
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    UiFixture() {
        input.SetScreenSize(1280, 720);
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        GameObject& es = world.CreateObject("EventSystem");
        events = &es.AddComponent<EventSystem>();
        Frame();
    }

    // A widget with fixed anchors at the centre of `parent` (the canvas by default).
    GameObject& Widget(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr,
                       Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
        GameObject& go = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go;
    }

    void Frame(float dt = 1.0f / 60.0f) { world.RunFrame(dt); }

    void Tap(Vec2 p) {
        input.QueueTouchDown(0, p);
        input.QueueTouchUp(0, p);
        Frame();
        Frame();
    }

    // Press at a, move to b in `steps` frames, release at b.
    void Drag(Vec2 a, Vec2 b, int steps = 4) {
        input.QueueTouchDown(0, a);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input.QueueTouchMove(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        input.QueueTouchUp(0, b);
        Frame();
    }
};

} // namespace uitest
