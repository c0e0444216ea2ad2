/*
 * Ties a ClipPlayback to a scene object: it fills the clip list from the source asset, steps the
 * playback in Evaluate and, as its host, passes events and curve values on to the applier. The
 * applier is made in OnCreated; until then both are dropped. While enabled, the component is
 * registered with the world's AnimationStage, if there is one.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/animation/AnimationApplier.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"

namespace engine {

ClipPlayer::ClipPlayer() {
    m_playback.SetHost(this);
}
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::SetSource(std::string path) {
    m_source = std::move(path);
    m_loaded = false;
    LoadSource();
}

void ClipPlayer::LoadSource() {
    if (m_loaded || m_source.empty()) return;
    // Set before the load, so a source that fails is not tried again by every Play; SetSource or
    // reading the fields allows another attempt.
    m_loaded = true;
    if (auto controller = Animator::LoadController(m_source))
        for (const auto& clip : controller->clips)
            m_playback.AddClip(clip);
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    m_playback.AddClip(std::move(clip));
}

bool ClipPlayer::Play(std::string_view name) {
    LoadSource();
    return m_playback.Play(name);
}

void ClipPlayer::Stop() {
    m_playback.Stop();
}
bool ClipPlayer::isPlaying() const {
    return m_playback.isPlaying();
}
const AnimationClip* ClipPlayer::clip() const {
    return m_playback.clip();
}

void ClipPlayer::Evaluate(float dt) {
    // Tested before the step, not after it: a one-shot clip stops inside Update, and its last pose
    // must still be flushed.
    if (!m_playback.isPlaying()) return;
    m_playback.Update(dt);
    if (m_applier) m_applier->Flush();
}

void ClipPlayer::VisitFields(FieldArchive& a) {
    a("source", m_source);
    a("playOnStart", m_playOnStart);
    a("unscaledTime", m_unscaledTime);
    // Only marks the clips as due; OnCreated or the next Play by name loads them.
    if (a.reading()) m_loaded = false;
}

void ClipPlayer::OnAnimationEvent(const AnimationEvent& event) {
    if (m_applier) m_applier->DeliverEvent(event);
}

void ClipPlayer::ApplyCurveValue(const AnimationBinding& binding, float value) {
    if (m_applier) m_applier->Apply(binding, value);
}

void ClipPlayer::OnCreated() {
    m_applier = std::make_unique<AnimationApplier>(gameObject());
    LoadSource();
}

void ClipPlayer::OnStarted() {
    if (!m_playOnStart.empty()) Play(m_playOnStart);
}

void ClipPlayer::OnEnabled() {
    if (AnimationStage* stage = AnimationStage::Of(world())) {
        stage->Register(*this);
        m_registered = true;
    }
}

void ClipPlayer::OnDisabled() {
    // True only if a stage was found in OnEnabled, so Unregister always answers an earlier
    // Register.
    if (!m_registered) return;
    if (AnimationStage* stage = AnimationStage::Of(world())) stage->Unregister(*this);
    m_registered = false;
}

} // namespace engine
