/*
 * Answers how canvas groups affect an object by walking from it up the transform parents, with one
 * shared walk that each query feeds its own test.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>

namespace engine {

namespace {
// Calls fn on each live group from the object upwards until one ignores its parents.
template <class Fn> void ForGroups(const GameObject& go, Fn&& fn) {
    // Disabled groups are skipped, and so is their ignoreParentGroups. That flag takes effect only
    // after the whole object is visited, so sibling groups on it still count.
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false, done = false;
        t->gameObject().ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return true;
            if (!fn(*g)) {
                done = true;
                return false;
            }
            stop = stop || g->ignoreParentGroups;
            return true;
        });
        if (stop || done) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    // Each factor is clamped before multiplying, so nested alphas of 0.5 and 0.5 give 0.25 and an
    // alpha of 3 counts as 1.
    float alpha = 1.0f;
    ForGroups(go, [&](const CanvasGroup& g) {
        alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool allowed = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        // Returning the verdict also ends the walk at the first group that forbids interaction.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool allowed = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) allowed = false;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::VisitFields(FieldArchive& a) {
    a("alpha", alpha);
    a("interactable", interactable);
    a("blocksRaycasts", blocksRaycasts);
    a("ignoreParentGroups", ignoreParentGroups);
}

} // namespace engine
