/*
 * Drops destroyed objects from a scene's root list lazily, on the next read after m_dirty is set.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::vector<GameObject*>& Scene::roots() const {
    Compact();
    return m_roots;
}

void Scene::Compact() const {
    if (!m_dirty) return;
    std::erase_if(m_roots, [](const GameObject* go) { return go->isDestroyed(); });
    m_dirty = false;
}

} // namespace engine
