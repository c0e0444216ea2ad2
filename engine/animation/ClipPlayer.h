#pragma once
// A scene object's one-off clips without a state machine (badges, removal flourishes): Play a
// clip by name from the clips of the asset at `source` (a controller or clip library resource
// path), optionally one on start (`playOnStart`). Curves and events are applied like an
// Animator's (same targets and listeners); runs on game time, or real time with `unscaledTime`,
// in the animation stage.
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationApplier;
class FieldArchive;

class ClipPlayer : public Component, public IAnimatorHost {
public:
    ClipPlayer();
    ~ClipPlayer() override;

    const std::string& source() const { return m_source; }
    void SetSource(std::string resourcePath);
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    // False, with a warning, when no clip has that name (what was playing goes on).
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const;
    const AnimationClip* clip() const;

    bool unscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

    void Evaluate(float dt);

    void VisitFields(FieldArchive& a) override;

    void OnAnimationEvent(const AnimationEvent& event) override;
    void ApplyCurveValue(const AnimationBinding& binding, float value) override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void LoadSource();
    std::string m_source;
    std::string m_playOnStart;
    bool m_unscaledTime = false;
    bool m_loaded = false;
    ClipPlayback m_playback;
    std::unique_ptr<AnimationApplier> m_applier;
    bool m_registered = false;
};

} // namespace engine
