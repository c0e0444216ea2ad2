#pragma once
// Alpha, interactivity and raycast blocking for a whole subtree of widgets (a screen's fade, a
// locked list). Multiplies down through nested groups unless ignoreParentGroups is set. A plain
// component; graphics and selectables ask it through the static helpers below.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the live groups' alpha on the object and above it (1 when there are none).
    static float EffectiveAlpha(const GameObject& go);
    // False when a live group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject& go);
    // False when a live group on the object or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject& go);

    void VisitFields(FieldArchive& a) override;
};

} // namespace engine
