#pragma once
// SoundPlayer: every short effect of the game, by `SoundID`. The table is authored in any order
// and sorted by id at creation. Effects without a source of their own share the player's one
// audio source as overlapping one-shots; an entry that asks for it gets a dedicated source, made
// from the template on first use, so its playing can be asked (`IsPlaying`) and restarted. Obeys
// the sound switch. One component in the UI's persistent scene; the first one is `instance()`
// until it is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/audio/SoundTypes.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

struct SoundInfo {
    std::string editorID;
    SoundID id = SoundID::undef;
    std::string clip; // resource path, "sounds/click.wav"
    engine::Ref<engine::GameObject> source;
    bool instantiateSource = false;
    float volume = 1.0f;

    void VisitFields(engine::FieldArchive& a);
};

class SoundPlayer : public engine::Component {
public:
    std::vector<SoundInfo> sounds;
    engine::Ref<engine::GameObject> sourceTemplate;

    static SoundPlayer* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;
    int ExecutionOrder() const override { return -900; }

    bool Play(SoundID id);
    void PlayWithDelay(SoundID id, float seconds);
    bool IsPlaying(SoundID id) const;
    // The store screen's button sounds (1 and 2 are its two buttons).
    void PlayStoreSound(int32_t storeSound);

    // Through the instance: false (and nothing played) without one.
    static bool PlayStatic(SoundID id) { return s_instance && s_instance->Play(id); }

    const SoundInfo* Entry(SoundID id) const;
    engine::AudioSource* sharedSource() const { return m_audioSource; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool Start(SoundID id);
    engine::Routine Delayed(SoundID id, float seconds);
    static inline SoundPlayer* s_instance = nullptr;
    std::array<int, static_cast<size_t>(SoundID::COUNT)> m_sorted{}; // index + 1 into sounds, 0 none
    engine::AudioSource* m_audioSource = nullptr;
};
