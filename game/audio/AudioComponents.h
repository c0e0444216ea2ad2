#pragma once
// Two small sound helpers for scene content.
//
// PlaySoundOnEnable: plays its effect each time its object becomes active (a star of the result
//   screen popping up, a panel that opens with a sound).
// HorseSounds: a state behaviour of the horse's animation controller that plays an effect when
//   the state is entered and again each time a further pass of a looping state begins. States
//   name it "HorseSounds.<sound id>" (looped) or "HorseSounds.<sound id>.once"; one registration
//   per sound id, made by RegisterAudioComponents.
#include "engine/animation/StateBehaviour.h"
#include "engine/core/Component.h"
#include "game/audio/SoundTypes.h"

class PlaySoundOnEnable : public engine::Component {
public:
    SoundID soundID = SoundID::undef;
    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnEnabled() override;
};

class HorseSounds : public engine::StateBehaviour {
public:
    SoundID sound = SoundID::undef;
    float delay = 0.0f;
    bool looped = true;
    float lastLoop = 0.0f;

    void OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
    void OnStateUpdate(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

private:
    void Play() const;
};

void RegisterAudioGameComponents();
