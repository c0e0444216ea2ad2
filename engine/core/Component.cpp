/*
 * Reaches the world, its clock and its routines through the owning game object, so those calls
 * need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return m_gameObject->transform();
}
World& Component::world() const {
    return m_gameObject->world();
}
const Time& Component::time() const {
    return m_gameObject->world().time();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the world is told, so the world sees the new value; an unattached component
    // just keeps it.
    m_enabled = enabled;
    if (m_gameObject) m_gameObject->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_live && !m_destroyed;
}

RoutineId Component::StartRoutine(Routine routine) {
    return world().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    world().routines().Stop(id);
}
void Component::StopAllRoutines() {
    world().routines().StopAll(*this);
}

} // namespace engine
