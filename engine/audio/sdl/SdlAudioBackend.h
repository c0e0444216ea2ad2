#pragma once
// Makes voices audible with SDL2_mixer: each voice is a mixer channel playing a chunk loaded
// once per clip from its packaged file. Owned by the world's audio system. Create() answers a
// muted recorder instead, after one warning, when the machine has no sound device.
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine::sdl {

class SdlAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<AudioBackend> Create();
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
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine::sdl
