#pragma once
// InputData: one touch in one frame as the input listeners see it. The ray casts behind
// IsOnUI / IsOnSceneObject are made only when a listener asks, once per frame, because most
// touches never need them. Entries are pooled and refilled by InputListenersBehaviour, so a
// listener must not keep a reference past the call it was handed one in.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace engine {
class World;
}

class InputData {
public:
    enum class InputPhase { PressBegin = 0, Pressed = 1, Ended = 2, Invalid = 3 };

    InputData() = default;
    InputData(engine::World* world, int id, InputPhase phase, const engine::Vec3& screenPosition);

    // Refills the entry for a new frame; the lazy results are forgotten.
    void SetData(int id, InputPhase phase, const engine::Vec3& screenPosition);
    void SetWorld(engine::World* world) { m_world = world; }

    InputPhase Phase() const { return m_phase; }
    const engine::Vec3& ScreenPosition() const { return m_screenPosition; }
    int InputID() const { return m_id; }

    // At least one widget lies under the position.
    bool IsOnUI() const;
    // The main camera's ray through the position hits at least one collider.
    bool IsOnSceneObject() const;
    // Every collider on the main camera's ray (no layer mask, no distance limit, triggers too),
    // nearest first.
    const std::vector<engine::RaycastHit>& SceneHits() const;
    const std::vector<engine::RaycastResult>& UiHits() const;
    bool hasSceneRaycasts() const { return m_hasSceneRaycasts; }
    bool hasUiRaycasts() const { return m_hasUiRaycasts; }

private:
    engine::World* m_world = nullptr;
    InputPhase m_phase = InputPhase::Invalid;
    engine::Vec3 m_screenPosition{0.0f};
    int m_id = -1;
    mutable bool m_hasSceneRaycasts = false;
    mutable bool m_hasUiRaycasts = false;
    mutable std::vector<engine::RaycastHit> m_sceneHits;
    mutable std::vector<engine::RaycastResult> m_uiHits;
};

const char* ToString(InputData::InputPhase phase);
