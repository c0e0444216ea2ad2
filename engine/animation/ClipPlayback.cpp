/*
 * Runs a normalised clock over the current clip and turns each step into events and curve values
 * for the host. Play only resets the state, so nothing reaches the host before the next Update. A
 * handler may call back into this object while events go out, so Update finishes with its own
 * copies of the clip, the events and the time.
 */
#include "engine/animation/ClipPlayback.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

void ClipPlayback::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) m_clips.push_back(std::move(clip));
}

bool ClipPlayback::Play(std::string_view clipName) {
    for (const auto& c : m_clips)
        if (c->name == clipName) return Play(c);
    Log::Warning("ClipPlayback.Play: no clip \"" + std::string(clipName) + "\"");
    return false;
}

bool ClipPlayback::Play(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return false;
    m_current = std::move(clip);
    m_time = 0.0;
    m_playing = true;
    m_entered = false;
    return true;
}

void ClipPlayback::Stop() {
    m_playing = false;
}

void ClipPlayback::Update(float dt) {
    if (!m_playing || !m_current) return;
    const AnimationClip& clip = *m_current;
    m_events.clear();
    if (!m_entered) {
        clip.CollectEventsAt(0.0, m_events);
        m_entered = true;
    }
    // A dt of 0.5 on a clip of play length 2 gives 0.25; a negative, infinite or NaN dt gives 0,
    // so time never runs backwards.
    const double step = std::isfinite(dt) && dt > 0.0f ? dt / clip.playLength() : 0.0;
    double to = m_time + step;
    if (!clip.loop && to >= 1.0) {
        to = 1.0;
        // Cleared before the events go out, so a Play made by a handler is not undone.
        m_playing = false;
    }
    clip.CollectEvents(m_time, to, m_events);
    m_time = to;
    if (!m_host) return;
    // Keep the clip alive even if a handler plays another one.
    const std::shared_ptr<const AnimationClip> hold = m_current;
    // Copied because a nested Update would clear m_events during the loop.
    const std::vector<const AnimationEvent*> events = m_events;
    for (const AnimationEvent* e : events)
        m_host->OnAnimationEvent(*e);
    if (m_current != hold) return; // a handler started another clip; its pose comes next Update
    const float t = hold->ClipTime(to);
    for (const AnimationCurveBinding& c : hold->curves)
        m_host->ApplyCurveValue(c.binding, c.curve.Evaluate(t));
}

} // namespace engine
