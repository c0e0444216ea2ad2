#pragma once
// Where sounds go. The audio system decides what plays and for how long (on the real clock, the
// same in a window and headless); a backend only makes it audible. Voices are numbered by the
// system and never reused within a run.
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void Start(int voice, const AudioClip& clip, float volume, bool loop,
                       const std::string& source) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // True when nothing is heard (no device): the game plays on regardless.
    virtual bool muted() const { return false; }
    // Once per frame, before the voices advance (a backend still opening its device hands over).
    virtual void Update() {}
};

struct AudioLogEntry {
    enum class Action { Play, Stop, Pause, Resume, Volume };
    Action action = Action::Play;
    int voice = 0;
    std::string clip;   // the clip's name
    std::string source; // the playing object's path or name
    float volume = 1.0f;
    bool loop = false;
};

// Backend for tests and headless runs, and the muted fallback: records every request in order.
// Owned by the audio system it was installed in.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxEntries = 4096;

    const char* name() const override { return "null"; }
    void Start(int voice, const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool muted() const override { return true; }

    // Oldest first; the oldest entries are dropped past kMaxEntries so long runs stay bounded.
    const std::vector<AudioLogEntry>& log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // How many times a clip (by name) was started.
    int PlayCount(const std::string& clipName) const;

private:
    void Record(AudioLogEntry entry);
    std::vector<AudioLogEntry> m_log;
    std::vector<std::pair<int, std::string>> m_voiceClips; // for the names of stop/pause entries
};

} // namespace engine
