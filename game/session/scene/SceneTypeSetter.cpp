/*
 * Marks the root of the object's hierarchy, not just the object, then removes the component.
 */
#include "game/session/scene/SceneTypeSetter.h"

#include "engine/core/World.h"

void DontDestroyOnLoad::OnStarted() {
    world().DontDestroyOnLoad(gameObject().transform().root().gameObject());
    world().Destroy(*this);
}
