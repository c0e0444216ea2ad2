#pragma once
// An animation clip: a length, a loop flag, timed events and float curves bound to abstract
// targets. Clips are immutable data shared (through the controller that loaded them) by every
// runtime that plays them. The engine never resolves a binding itself: evaluators hand
// (binding, value) pairs to their host, and the scene layer applies them to child transforms
// and component properties.
#include "engine/animation/AnimationCurve.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Transform channels a curve can drive directly; anything else is a named component channel.
enum class TransformChannel {
    None,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

// "localPosition.x" -> LocalPositionX; any other text -> None.
TransformChannel ParseTransformChannel(std::string_view property);
const char* TransformChannelName(TransformChannel channel);

// What a curve drives: `path` names a descendant of the animated object by child names joined
// with '/' (empty: the object itself); `property` is a transform channel ("localScale.y") or
// "<ComponentType>.<field>[.<sub>]" such as "CanvasGroup.alpha" or "Image.color.a".
struct AnimationBinding {
    std::string path;
    std::string property;
    TransformChannel channel = TransformChannel::None;

    bool isTransform() const { return channel != TransformChannel::None; }
    // For a component channel: the text before the first '.', and the rest.
    std::string_view componentType() const;
    std::string_view field() const;
    bool operator==(const AnimationBinding& o) const { return path == o.path && property == o.property; }
};

AnimationBinding MakeBinding(std::string path, std::string property);

// A named call into the animated object's components at a clip time.
struct AnimationEvent {
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    float time = 0.0f; // seconds into the clip, within [0, length]
};

struct AnimationCurveBinding {
    AnimationBinding binding;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f; // seconds; a clip of length 0 plays as if it were kDefaultLength
    bool loop = false;
    std::vector<AnimationEvent> events; // kept sorted by time (call SortEvents after editing)
    std::vector<AnimationCurveBinding> curves;

    static constexpr float kDefaultLength = 1.0f;

    float playLength() const { return length > 0.0f ? length : kDefaultLength; }
    void SortEvents();

    // Clip time in seconds at a state's normalised time (loops wrap, others clamp).
    float ClipTime(double normalizedTime) const;

    // Appends the events crossed when normalised time moves from `from` to `to`, in the order
    // they are crossed: times in (from, to] going forward, [to, from) going backward. A looped
    // clip fires each event once per loop crossed, at most `maxLoops` loops (the most recent);
    // returns false if loops were skipped.
    bool CollectEvents(double from, double to, std::vector<const AnimationEvent*>& out,
                       int maxLoops = kMaxLoopsPerStep) const;
    // Events exactly at `normalizedTime` (a state entered there).
    void CollectEventsAt(double normalizedTime, std::vector<const AnimationEvent*>& out) const;

    static constexpr int kMaxLoopsPerStep = 256;
};

} // namespace engine
