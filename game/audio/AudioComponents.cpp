/*
 * Plays effects when objects are enabled or animation states are entered and repeated, and
 * registers these helpers under the names that scenes and controllers use. HorseSounds compares
 * the state's running time with the pass boundary kept in lastLoop to notice a new pass.
 */
#include "game/audio/AudioComponents.h"

#include "engine/animation/AnimatorRuntime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldArchive.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundPlayer.h"

#include <cmath>

void PlaySoundOnEnable::VisitFields(engine::FieldArchive& a) {
    a("soundID", soundID);
}

void PlaySoundOnEnable::OnEnabled() {
    SoundPlayer::PlayStatic(soundID);
}

void HorseSounds::OnStateEnter(engine::AnimatorRuntime&, const engine::AnimatorStateInfo&, int) {
    // With the boundary at 1, an update at 0.4 stays silent, so the sound played on entry is not
    // doubled.
    lastLoop = 1.0f;
    Play();
}

void HorseSounds::OnStateUpdate(engine::AnimatorRuntime&, const engine::AnimatorStateInfo& state, int) {
    // At 1.02 the time is past boundary 1, so the sound plays and the boundary moves to 2; at 1.5
    // nothing happens.
    if (looped && state.normalizedTime > lastLoop) Play();
    lastLoop = std::ceil(state.normalizedTime);
}

void HorseSounds::Play() const {
    SoundPlayer* player = SoundPlayer::instance();
    if (!player) return;
    if (delay > 0.0f)
        player->PlayWithDelay(sound, delay);
    else
        player->Play(sound);
}

void RegisterAudioGameComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<SoundPlayer>("SoundPlayer");
    r.Register<MusicPlayer>("MusicPlayer");
    r.Register<PlaySoundOnEnable>("PlaySoundOnEnable");
    for (const auto& entry : engine::EnumEntries<SoundID>()) {
        const SoundID id = entry.value;
        if (id == SoundID::undef || id == SoundID::COUNT) continue;
        const std::string name = "HorseSounds." + std::string(entry.name);
        // The factory runs later, so it captures the id by value, and each call makes a behaviour
        // with its own lastLoop.
        engine::StateBehaviourRegistry::Register(name, [id] {
            auto b = std::make_unique<HorseSounds>();
            b->sound = id;
            return b;
        });
        engine::StateBehaviourRegistry::Register(name + ".once", [id] {
            auto b = std::make_unique<HorseSounds>();
            b->sound = id;
            b->looped = false;
            return b;
        });
    }
}
