#pragma once
// Registers "AudioSource" for content files. Safe to call more than once.
namespace engine {
void RegisterAudioComponents();
} // namespace engine
