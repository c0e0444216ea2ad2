#pragma once
// The world's sound: starts, stops and times voices for the audio sources and hands them to the
// installed backend. Each voice runs on the real clock (sound does not slow down with the game's
// time scale) and ends when its clip's length has passed, so "is it playing" reads the same in
// a window and headless. One per world, made on first use with a recording null backend; the
// app installs the real one. Advanced in the world's render step.
#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameStage.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class World;

class AudioSystem : public FrameStage {
public:
    static constexpr int kOrder = 1100; // after rendering

    // The world's audio system, created (with a NullAudioBackend) and added as a stage on first use.
    static AudioSystem& Of(World& world);
    // Replaces the backend; voices already playing keep their timing but stay silent.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }
    // The backend as the null recorder, when it is one (tests read its log).
    NullAudioBackend* recorder() { return dynamic_cast<NullAudioBackend*>(m_backend.get()); }

    // Returns the voice id (>0). A clip that is not available still gets a voice, which ends on
    // the next update: callers see a sound that is over at once instead of a failure.
    int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
             const std::string& source);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void SetVolume(int voice, float volume);
    // False once stopped or over; false while paused.
    bool IsPlaying(int voice) const;
    bool IsPaused(int voice) const;
    size_t voiceCount() const { return m_voices.size(); }

    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);

    int order() const override { return kOrder; }
    void Render(World& world) override;
    // Advances every voice by real seconds (Render does this with the frame's real delta).
    void Advance(float realSeconds);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        float elapsed = 0.0f;
        bool loop = false;
        bool paused = false;
    };
    std::unique_ptr<AudioBackend> m_backend = std::make_unique<NullAudioBackend>();
    std::unordered_map<int, Voice> m_voices;
    int m_nextVoice = 1;
    float m_masterVolume = 1.0f;
};

} // namespace engine
