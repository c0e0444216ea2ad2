#pragma once
// Receives the events of the clips that animate an object: an Animator or ClipPlayer calls every
// live component of its own object that also derives from IAnimationEventListener, in component
// order, with the event's function name and int argument (e.g. "FootHit", 2). A component
// ignores the names it does not know.
#include <string_view>

namespace engine {

struct AnimationEvent;

class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEvent(std::string_view functionName, int intParameter) = 0;
};

} // namespace engine
