/*
 * Binds the AudioSource class to its type name in the shared component registry.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<AudioSource>("AudioSource");
}

} // namespace engine
