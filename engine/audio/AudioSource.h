#pragma once
// A sound on a scene object: one clip with volume and loop, played, stopped, paused and resumed
// on request (Play restarts), and one-shots of any clip that overlap whatever else plays. A
// source that is disabled or destroyed goes quiet, one-shots included. With `playOnEnable` it
// starts each time it becomes live (star widgets, sounds that play when a screen opens).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnEnable = false;

    void SetClip(std::string_view path) { clip = path.empty() ? nullptr : AudioClipLibrary::Get(path); }
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view path, float volumeScale = 1.0f) {
        PlayOneShot(AudioClipLibrary::Get(path), volumeScale);
    }
    // The main clip (not one-shots) is playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    void SetVolume(float v);

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    AudioSystem& Audio() const;
    std::string SourceName() const;
    int m_voice = 0;
    std::vector<int> m_oneShots;
};

} // namespace engine
