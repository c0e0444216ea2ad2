/*
 * Copies a template, resets the local pose if there is a parent, then sets the active state and
 * name.
 */
#include "game/services/components/Instantiater.h"

#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"

engine::GameObject& Instantiater::Instantiate(const engine::GameObject& original, engine::Transform* parent,
                                              bool active, const std::string& name) {
    engine::GameObject& copy = engine::Instantiate(original, parent, false);
    // Done before SetActive, so code that runs on activation finds the reset pose.
    if (parent) {
        copy.transform().SetLocalPosition(engine::Vec3(0.0f));
        copy.transform().SetLocalRotation(engine::QuatIdentity());
        copy.transform().SetLocalScale(engine::Vec3(1.0f));
    }
    copy.SetActive(active);
    if (!name.empty()) copy.SetName(name);
    return copy;
}
