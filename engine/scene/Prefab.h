#pragma once
// Copying object trees (templates, list entries, obstacles) and dumping them for inspection.
#include "engine/scene/FieldArchive.h"

namespace engine {

class World;

// Deep copy with every component's current field values. References that point inside the copied
// tree are remapped to the copies; references outside stay. The copy keeps the original's name and
// active state; with a parent it is attached (keeping world placement or not), otherwise it becomes
// a root of the active scene. Components of an active copy are created inside this call.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

// Readable dump of an object tree: names, activity, poses and each component's fields.
Json DumpObject(const GameObject& object);

} // namespace engine
