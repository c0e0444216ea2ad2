#pragma once
// Plays one clip at a time with no state machine: one-off UI flourishes, badges, removal
// animations. Owned by the component that drives it; it shares the clips it plays. Events and
// curve values go to the same IAnimatorHost as a controller runtime's, in that order, after
// the time has advanced. A one-shot clip stops at its end (its last pose and its end events
// are delivered); a looped one plays until Stop or another Play.
#include "engine/animation/AnimatorRuntime.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class ClipPlayback {
public:
    ClipPlayback() = default;
    // Clips Play(name) may pick from, e.g. the clips of a loaded controller file.
    explicit ClipPlayback(std::vector<std::shared_ptr<const AnimationClip>> clips)
        : m_clips(std::move(clips)) {}

    void SetHost(IAnimatorHost* host) { m_host = host; }
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return m_clips; }

    // Starts a clip from its beginning (events at time 0 fire with the next Update). False, with
    // a warning, if no clip has that name; what was playing goes on then.
    bool Play(std::string_view clipName);
    bool Play(std::shared_ptr<const AnimationClip> clip);
    void Stop();

    void Update(float dt);

    bool isPlaying() const { return m_playing; }
    const AnimationClip* clip() const { return m_current.get(); }
    // Seconds into the clip (looped clips wrap).
    float time() const { return m_current ? m_current->ClipTime(m_time) : 0.0f; }

private:
    std::vector<std::shared_ptr<const AnimationClip>> m_clips;
    std::shared_ptr<const AnimationClip> m_current;
    IAnimatorHost* m_host = nullptr;
    double m_time = 0.0; // normalised
    bool m_playing = false;
    bool m_entered = false; // start events delivered
    std::vector<const AnimationEvent*> m_events;
};

} // namespace engine
