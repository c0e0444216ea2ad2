#pragma once
// MusicPlayer: the loops of the game (music, atmospheres, the horse's sounds in the care
// station) by `LoopSoundID`. Starting a loop silences every other loop of its type, so music
// cross-fades into music and an atmosphere into an atmosphere; fades run on game time. A loop
// has an audio source only while it is audible or fading: the source is copied from the template
// when the loop starts and destroyed once it has faded out. Music loops obey the music switch,
// all others the sound switch; a switch turned off pauses the sources and turning it on resumes
// them. The first player is `instance()`; a second one stays unregistered and logs it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/audio/SoundTypes.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

struct MusicInfo {
    std::string editorName;
    LoopSoundID id = LoopSoundID::none;
    LoopSoundType type = LoopSoundType::none;
    std::string sound; // clip resource path
    float volume = 1.0f;
    bool play = false;
    engine::Ref<engine::GameObject> source;
    float progress = 0.0f;

    bool isMusic() const { return type == LoopSoundType::music; }
    void VisitFields(engine::FieldArchive& a);
};

class MusicPlayer : public engine::Component {
public:
    std::vector<MusicInfo> sounds;
    float timeFadeIn = 1.0f;
    float timeFadeOut = 1.0f;
    engine::Ref<engine::GameObject> sourceTemplate;

    static MusicPlayer* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;
    int ExecutionOrder() const override { return -900; }

    static void Play(LoopSoundID id, bool fadeIn);
    static void Stop(LoopSoundID id, bool fadeOut);
    static void Stop(LoopSoundType type, bool fadeOut);
    static void Pause(bool pauseSounds, bool pauseMusic);
    // The first table entry with that id; null (logged unless `none`) when there is none.
    static MusicInfo* GetInfo(LoopSoundID id);

    // Advances every fade by `deltaTime` seconds (the frame does this with game time).
    void Fade(float deltaTime);
    size_t fadingCount() const { return m_fading.size(); }
    // The source's audio component of a loop that has one.
    engine::AudioSource* SourceOf(const MusicInfo& info) const;
    // Loops that should be audible now (play set and source present), in table order.
    std::vector<LoopSoundID> Playing() const;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void PlayLoop(MusicInfo& info, bool fadeIn);
    void StopLoop(MusicInfo& info, bool fadeOut);
    void SetProgress(MusicInfo& info, float p);
    void AddFading(MusicInfo& info);
    void ApplySwitches();
    bool SwitchOn(const MusicInfo& info) const;

    static inline MusicPlayer* s_instance = nullptr;
    std::vector<size_t> m_fading; // indices into sounds
    engine::SubscriptionSet m_subscriptions;
};
