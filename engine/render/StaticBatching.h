#pragma once
// Merges scenery that never moves into one mesh per look, so a course of fences, poles and
// trees costs a handful of draw calls instead of hundreds. `StaticBatching::Combine` works on
// any subtree; `StaticBatchRoot` does it for its own object when the scene starts. Merged
// renderers are disabled, not destroyed, so the game can still find and inspect them (and a
// disabled original shows again only if the game enables it on purpose).
#include "engine/core/Component.h"

namespace engine {

class GameObject;

namespace StaticBatching {

struct Result {
    int merged = 0;  // renderers folded into combined meshes
    int batches = 0; // combined renderers made
};

// Live mesh renderers below `root` (root included) with the same look and shadow setting are
// merged into a child "Combined <material>" of root. Groups of one are left alone.
Result Combine(GameObject& root);

} // namespace StaticBatching

class StaticBatchRoot : public Component {
public:
    StaticBatching::Result lastResult;

protected:
    void OnStarted() override;
};

} // namespace engine
