/*
 * Plays sounds by holding voice ids, while the voices themselves live in the AudioSystem of the
 * object's world. An m_voice of 0 means no main voice. The system does not report the end of a
 * voice, so a held id may be stale; that is harmless, because ids are not reused and the system
 * ignores unknown ones.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSource::Audio() const {
    return AudioSystem::Of(gameObject().world());
}

std::string AudioSource::SourceName() const {
    return gameObject().name();
}

void AudioSource::Play() {
    AudioSystem& audio = Audio();
    if (m_voice) audio.Stop(m_voice);
    m_voice = 0;
    if (!clip) return;
    m_voice = audio.Play(clip, volume, loop, SourceName());
}

void AudioSource::Stop() {
    AudioSystem& audio = Audio();
    if (m_voice) audio.Stop(m_voice);
    m_voice = 0;
}

void AudioSource::Pause() {
    if (m_voice) Audio().Pause(m_voice);
}

void AudioSource::UnPause() {
    if (m_voice) Audio().Resume(m_voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioSystem& audio = Audio();
    // Drops the ids of finished one-shots so the list stays short. Both tests are needed, as a
    // paused voice does not count as playing.
    std::erase_if(m_oneShots, [&audio](int v) { return !audio.IsPlaying(v) && !audio.IsPaused(v); });
    // The scale multiplies the source's volume, so 0.5 with a scale of 0.5 starts at 0.25; a later
    // SetVolume leaves it alone.
    m_oneShots.push_back(
        audio.Play(oneShot, volume * std::clamp(volumeScale, 0.0f, 1.0f), false, SourceName()));
}

bool AudioSource::isPlaying() const {
    return m_voice && Audio().IsPlaying(m_voice);
}
bool AudioSource::isPaused() const {
    return m_voice && Audio().IsPaused(m_voice);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (m_voice) Audio().SetVolume(m_voice, volume);
}

void AudioSource::VisitFields(FieldArchive& a) {
    std::string path = clip ? clip->path : std::string();
    const std::string before = path;
    a("clip", path);
    a("volume", volume);
    a("loop", loop);
    a("playOnEnable", playOnEnable);
    if (a.reading()) {
        volume = std::clamp(volume, 0.0f, 1.0f);
        // An unchanged path keeps the clip object already held.
        if (path != before) SetClip(path);
    }
}

void AudioSource::OnEnabled() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisabled() {
    AudioSystem& audio = Audio();
    Stop();
    for (int v : m_oneShots)
        audio.Stop(v);
    m_oneShots.clear();
}

void AudioSource::OnDestroyed() {
    // After a normal disable nothing is held, and Audio(), which may create a system, is not
    // called.
    if (m_voice || !m_oneShots.empty()) OnDisabled();
}

} // namespace engine
