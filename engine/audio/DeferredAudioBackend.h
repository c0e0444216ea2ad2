#pragma once
// Opens the real sound device on a worker thread once the first picture is out (its first
// Update, in the audio step after the frame was presented), so the first picture waits for
// neither the device (a sound server may take a tenth of a second to answer) nor the loading of
// the mixer's codec libraries, which would also hold the dynamic loader while the software GL
// compiles the first frame's shaders. Until the device is open it keeps every voice it is asked for; then it
// hands the ones still playing to the device, loops and one-shots alike (a one-shot started
// then is heard from its beginning, a moment late), with their volume and pause. The notes the
// opener writes are logged on the game's thread at the hand-over, never from the worker.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct OpenedAudio {
    std::unique_ptr<AudioBackend> backend; // null: play on muted
    std::vector<LogEntry> notes;           // logged at the hand-over, in order
};

class DeferredAudioBackend : public AudioBackend {
public:
    using Opener = std::function<OpenedAudio()>;

    // Nothing is opened yet: the first Update (or WaitUntilReady) starts the worker.
    explicit DeferredAudioBackend(Opener open);
    // Waits for the worker, so the device is never left half open.
    ~DeferredAudioBackend() override;

    const char* name() const override;
    void Start(int voice, const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool muted() const override { return !m_device || m_device->muted(); }
    void Update() override;

    // True once the device (or the muted fallback) took over.
    bool ready() const { return m_device != nullptr; }
    // Blocks until the worker is done and hands over (tests; a quit that must hear the end).
    void WaitUntilReady();

private:
    struct Kept {
        AudioClip clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        std::string source;
    };
    void TryHandOver();
    void HandOver(OpenedAudio opened);

    void BeginOpening();

    Opener m_open;
    std::future<OpenedAudio> m_opening;
    std::unique_ptr<AudioBackend> m_device;
    std::map<int, Kept> m_kept; // by voice id: the hand-over starts them in the order asked
};

} // namespace engine
