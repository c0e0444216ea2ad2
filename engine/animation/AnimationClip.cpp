/*
 * Converts normalised time, where 1.0 is one full play, into seconds of a clip and into the events
 * crossed on the way. The conversions go through playLength(), so a clip of length 0 causes no
 * division by zero. Both event queries append pointers into `events`, which stay good only while
 * that vector is unchanged.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct ChannelName {
    TransformChannel channel;
    const char* name;
};
constexpr ChannelName kChannelNames[] = {
    {TransformChannel::LocalPositionX, "localPosition.x"},
    {TransformChannel::LocalPositionY, "localPosition.y"},
    {TransformChannel::LocalPositionZ, "localPosition.z"},
    {TransformChannel::LocalEulerX, "localEulerAngles.x"},
    {TransformChannel::LocalEulerY, "localEulerAngles.y"},
    {TransformChannel::LocalEulerZ, "localEulerAngles.z"},
    {TransformChannel::LocalScaleX, "localScale.x"},
    {TransformChannel::LocalScaleY, "localScale.y"},
    {TransformChannel::LocalScaleZ, "localScale.z"},
};
} // namespace

TransformChannel ParseTransformChannel(std::string_view property) {
    for (const ChannelName& c : kChannelNames)
        if (property == c.name) return c.channel;
    return TransformChannel::None;
}

const char* TransformChannelName(TransformChannel channel) {
    for (const ChannelName& c : kChannelNames)
        if (c.channel == channel) return c.name;
    return "none";
}

// "Image.color.a" gives "Image" here and "color.a" from field(); text with no dot is all type and
// no field. The views point into `property`, so they must not outlive the binding.
std::string_view AnimationBinding::componentType() const {
    if (isTransform()) return "Transform";
    const std::string_view p = property;
    const size_t dot = p.find('.');
    return dot == std::string_view::npos ? p : p.substr(0, dot);
}

std::string_view AnimationBinding::field() const {
    const std::string_view p = property;
    const size_t dot = p.find('.');
    return dot == std::string_view::npos ? std::string_view{} : p.substr(dot + 1);
}

AnimationBinding MakeBinding(std::string path, std::string property) {
    AnimationBinding b;
    // Parsed before `property` is moved from below.
    b.channel = ParseTransformChannel(property);
    b.path = std::move(path);
    b.property = std::move(property);
    return b;
}

void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// With a 2 s clip, 2.25 gives 0.5 s when looped and 2 s when not; -0.25 gives 1.5 s looped,
// because floor rounds down, and 0 s otherwise.
float AnimationClip::ClipTime(double normalizedTime) const {
    const double len = playLength();
    double n = normalizedTime;
    if (loop) {
        n -= std::floor(n);
    } else {
        n = std::clamp(n, 0.0, 1.0);
    }
    return static_cast<float>(n * len);
}

bool AnimationClip::CollectEvents(double from, double to, std::vector<const AnimationEvent*>& out,
                                  int maxLoops) const {
    if (events.empty() || from == to) return true;
    const double len = playLength();
    auto at = [&](const AnimationEvent& e) { return static_cast<double>(e.time) / len; };
    const bool forward = to > from;
    if (!loop) {
        // Outside [0, 1] a clamped clip stands still, so only the overlap can cross events.
        if (forward) {
            for (const AnimationEvent& e : events)
                if (at(e) > from && at(e) <= to) out.push_back(&e);
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (at(*it) >= to && at(*it) < from) out.push_back(&*it);
        }
        return true;
    }
    bool complete = true;
    if (forward) {
        // One pass per loop number touched. Going from 0.8 to 2.3, an event at 0.5 is tested at
        // 0.5, 1.5 and 2.5, and only 1.5 lies in the range, so it fires once.
        double first = std::floor(from);
        const double last = std::floor(to);
        if (last - first + 1.0 > maxLoops) {
            // Keeps the newest loops: from 0.5 to 300.2 with a limit of 256, first becomes 45, and
            // 45 to 300 makes 256 passes.
            first = last - maxLoops + 1.0;
            complete = false;
        }
        for (double k = first; k <= last; k += 1.0)
            for (const AnimationEvent& e : events) {
                const double x = k + at(e);
                if (x > from && x <= to) out.push_back(&e);
            }
    } else {
        double first = std::floor(from);
        const double last = std::floor(to);
        if (first - last + 1.0 > maxLoops) {
            first = last + maxLoops - 1.0;
            complete = false;
        }
        for (double k = first; k >= last; k -= 1.0)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double x = k + at(*it);
                if (x >= to && x < from) out.push_back(&*it);
            }
    }
    return complete;
}

// CollectEvents leaves out its starting point going forward, so an event at the very time a state
// is entered is found here instead. The comparison is exact: in a 2 s clip an event at 0.5 s
// matches 0.25, and also 3.25 when looped.
void AnimationClip::CollectEventsAt(double normalizedTime, std::vector<const AnimationEvent*>& out) const {
    if (events.empty()) return;
    const double len = playLength();
    double n = normalizedTime;
    if (loop) {
        n -= std::floor(n);
    } else if (n < 0.0 || n > 1.0) {
        return;
    }
    for (const AnimationEvent& e : events)
        if (static_cast<double>(e.time) / len == n) out.push_back(&e);
}

} // namespace engine
