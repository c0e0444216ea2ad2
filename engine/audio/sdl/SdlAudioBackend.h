#pragma once
// Makes voices audible with SDL2_mixer: each voice is a mixer channel playing a chunk loaded
// once per clip from its packaged file. Owned by the world's audio system. Create() answers a
// muted recorder instead, after one warning, when the machine has no sound device.
//
// The mixer library is opened when the device is (not linked): it brings some thirty codec and
// synthesizer libraries that every start would otherwise load before its first line of code,
// headless runs included, which never play a sound.
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {
struct OpenedAudio;
}

namespace engine::sdl {

class SdlAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<AudioBackend> Create();
    // The same device opened on a worker thread (DeferredAudioBackend): the game starts at once
    // and is heard as soon as the device answers.
    static std::unique_ptr<AudioBackend> CreateInBackground();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    void Start(int voice, const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;

private:
    struct Impl;
    SdlAudioBackend();
    // Opens the device without logging (safe on a worker thread): the backend, or null and why.
    static OpenedAudio Open();
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine::sdl
