#pragma once
// Instantiater: the one way a template becomes a scene object. A copy under a parent sits at the
// parent's origin (identity rotation, scale 1) whatever pose the template was authored with;
// callers that want another pose set it afterwards. A copy without a parent keeps the template's
// own pose. Stateless.
#include "engine/core/GameObject.h"

#include <string>

namespace engine {
class Transform;
}

class Instantiater {
public:
    static engine::GameObject& Instantiate(const engine::GameObject& original, engine::Transform* parent,
                                           bool active, const std::string& name = {});

    // The component of the wanted kind on the copy (on the object itself, then below it).
    template <class T>
    static T* Instantiate(const engine::GameObject& original, engine::Transform* parent, bool active,
                          const std::string& name = {}) {
        engine::GameObject& copy = Instantiate(original, parent, active, name);
        if (T* t = copy.GetComponent<T>()) return t;
        return copy.GetComponentInChildren<T>(true);
    }
};
