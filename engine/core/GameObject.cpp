/*
 * Keeps an object's active flag and component list in step with the world: a change is stored
 * first, dependent state is refreshed, and the world is told last.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : m_world(world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

// Walks up to the root; an inactive or destroyed object on the way, or a root whose scene is unset
// or not live, gives false.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go;
         go = go->m_transform.parent() ? &go->m_transform.parent()->gameObject() : nullptr) {
        if (!go->m_activeSelf || go->m_destroyed) return false;
        if (!go->m_transform.parent()) return go->m_scene && go->m_scene->isLive();
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || m_destroyed) return;
    // Read before the flag changes, so OnActivityChanged receives the old state.
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    m_transform.NoteWidgetChange();
    m_world.OnActivityChanged(*this, was);
}

void GameObject::ForgetLookups() const {
    m_lookups.clear();
    m_transform.NoteWidgetChange();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    ForgetLookups();
    m_world.OnComponentAdded(c);
    return c;
}

} // namespace engine
