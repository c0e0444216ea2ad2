/*
 * Holds one touch and makes its scene and UI ray casts on first demand, each cached behind its own
 * flag. SetData must run for every new frame, as it alone resets those flags. The const queries
 * write mutable members, so two threads must not query one entry at the same time.
 */
#include "game/ui/input/InputData.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

InputData::InputData(engine::World* world, int id, InputPhase phase, const engine::Vec3& screenPosition)
    : m_world(world) {
    SetData(id, phase, screenPosition);
}

// Leaves m_world alone; a pooled entry gets its world through SetWorld.
void InputData::SetData(int id, InputPhase phase, const engine::Vec3& screenPosition) {
    m_id = id;
    m_phase = phase;
    m_screenPosition = screenPosition;
    m_hasSceneRaycasts = false;
    m_hasUiRaycasts = false;
    // clear() keeps the capacity, so refilling a pooled entry allocates nothing.
    m_sceneHits.clear();
    m_uiHits.clear();
}

bool InputData::IsOnUI() const {
    return !UiHits().empty();
}

bool InputData::IsOnSceneObject() const {
    return !SceneHits().empty();
}

const std::vector<engine::RaycastHit>& InputData::SceneHits() const {
    if (m_hasSceneRaycasts) return m_sceneHits;
    // Set before the checks below, so a missing camera or physics stage is also remembered as an
    // empty result until the next SetData.
    m_hasSceneRaycasts = true;
    m_sceneHits.clear();
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsStage* physics = m_world ? engine::PhysicsStage::Of(*m_world) : nullptr;
    if (!camera || !physics) return m_sceneHits;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vec2(m_screenPosition.x, m_screenPosition.y));
    m_sceneHits = physics->RaycastAll(ray.origin, ray.direction, -1.0f, 0xffffffffu, true);
    return m_sceneHits;
}

// The reference points at the entry's own vector, which the next SetData empties. Without a world
// or event system the list is empty and IsOnUI answers false.
const std::vector<engine::RaycastResult>& InputData::UiHits() const {
    if (m_hasUiRaycasts) return m_uiHits;
    m_hasUiRaycasts = true;
    m_uiHits.clear();
    if (engine::EventSystem* es = m_world ? engine::EventSystem::Current(*m_world) : nullptr)
        m_uiHits = es->RaycastAll(engine::Vec2(m_screenPosition.x, m_screenPosition.y));
    return m_uiHits;
}

const char* ToString(InputData::InputPhase phase) {
    switch (phase) {
    case InputData::InputPhase::PressBegin:
        return "PressBegin";
    case InputData::InputPhase::Pressed:
        return "Pressed";
    case InputData::InputPhase::Ended:
        return "Ended";
    case InputData::InputPhase::Invalid:
        return "Invalid";
    }
    return "Invalid";
}
