// One frame of 100 animated objects: a looping trot with curves and foot events, jumps
// triggered in turn so several blends are always in flight, and a host that only sums.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times one frame of 100 animators in two setups fed from the same controller text: bare
// AnimatorRuntime objects reporting to a shared host, and Animator components inside a World with
// child transforms to pose. Both build everything ahead of the timed loop; each iteration then
// sets Speed, fires Jump on the animators whose turn it is, and advances by 1/60 s. The host gives
// events and curve values a cheap destination, and its totals feed the results of the first
// benchmark. It is declared before the runtimes that get its address, so it is destroyed after
// them.
class NullHost : public engine::IAnimatorHost {
public:
    void OnAnimationEvent(const engine::AnimationEvent&) override { ++events; }
    void ApplyCurveValue(const engine::AnimationBinding&, float value) override { sum += value; }
    long events = 0;
    float sum = 0.0f;
};

// The looping Trot curves begin and end on the same value, so the wrap from 0.8 s to 0 makes no
// step in the pose. The curve paths are names of child objects, which the scene benchmark has to
// recreate. Neither benchmark writes Turn or mode.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 1}, {"name": "Turn", "type": "float"},
                 {"name": "Jump", "type": "trigger"}, {"name": "mode", "type": "int"}],
  "clips": [
    {"name": "Trot", "length": 0.8, "loop": true,
     "events": [{"time": 0.1, "function": "FootHit", "int": 0}, {"time": 0.3, "function": "FootHit", "int": 1},
                {"time": 0.5, "function": "FootHit", "int": 2}, {"time": 0.7, "function": "FootHit", "int": 3}],
     "curves": [{"path": "Body", "property": "localPosition.y", "tangents": "smooth", "keys": [[0, 0], [0.4, 0.1], [0.8, 0]]},
                {"path": "Body/Neck", "property": "localEulerAngles.x", "tangents": "smooth", "keys": [[0, 0], [0.4, 5], [0.8, 0]]},
                {"path": "Body/Tail", "property": "localEulerAngles.y", "keys": [[0, -10], [0.4, 10], [0.8, -10]]}]},
    {"name": "Jump", "length": 1.2,
     "curves": [{"path": "Body", "property": "localPosition.y", "tangents": "smooth", "keys": [[0, 0], [0.6, 1.2], [1.2, 0]]},
                {"path": "Body/Neck", "property": "localEulerAngles.x", "keys": [[0, 0], [0.6, -15], [1.2, 0]]}]}],
  "layers": [{"defaultState": "Trot", "states": [
    {"name": "Trot", "clip": "Trot", "speedParameter": "Speed", "transitions": [
      {"to": "Jump", "duration": 0.2, "conditions": [{"parameter": "Jump", "mode": "if"}]},
      {"to": "Stand", "duration": 0.3, "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 3}]}]},
    {"name": "Jump", "clip": "Jump", "tag": "JumpState", "transitions": [
      {"to": "Trot", "hasExitTime": true, "exitTime": 0.9, "duration": 0.2}]},
    {"name": "Stand"}],
    "anyState": [{"to": "Stand", "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 9}]}]}]
})";

void BM_HundredAnimatorsOneFrame(benchmark::State& state) {
    auto controller = engine::AnimatorControllerLoader::LoadFromString(kController, "bench.json").controller;
    NullHost host;
    std::vector<std::unique_ptr<engine::AnimatorRuntime>> animators;
    for (int i = 0; i < 100; ++i) {
        auto rt = std::make_unique<engine::AnimatorRuntime>(controller);
        rt->SetHost(&host);
        // Spreads the starting phases: runtime i is advanced by 0.013 * i seconds, from 0 to 1.287
        // s, which covers more than one 0.8 s Trot loop, so the foot events do not all fall in the
        // same frame.
        rt->Update(0.013f * static_cast<float>(i));
        animators.push_back(std::move(rt));
    }
    // Names are turned into ids once, outside the loop, so the lookup is not part of the figure.
    const int speed = engine::AnimatorController::NameToId("Speed");
    const int jump = engine::AnimatorController::NameToId("Jump");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            engine::AnimatorRuntime& rt = *animators[i];
            // Cycles through 1.000 to 1.006, so each frame writes a value different from the one
            // before.
            rt.SetFloat(speed, 1.0f + 0.001f * static_cast<float>(frame % 7));
            // Each animator jumps every 90 frames, 1.5 s apart, longer than the 1.2 s Jump clip.
            // With 100 animators, one or two fire per frame: in frame 1 only index 89, in frame 85
            // indices 5 and 95.
            if ((frame + static_cast<int>(i)) % 90 == 0) rt.SetTrigger(jump);
            rt.Update(1.0f / 60.0f);
        }
    }
    // Using the sum keeps the compiler from dropping the curve additions.
    benchmark::DoNotOptimize(host.sum);
    state.counters["events/frame"] =
        static_cast<double>(host.events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HundredAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

// The same through scene objects: the animation stage of a world frame, with poses written to
// real child transforms (an otherwise empty frame around it).
void BM_HundredAnimatorComponentsOneFrame(benchmark::State& state) {
    engine::World world;
    engine::AnimationStage::Install(world);
    auto controller = engine::AnimatorControllerLoader::LoadFromString(kController, "bench.json").controller;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& horse = world.CreateObject("Horse");
        // Body, Body/Neck and Body/Tail must match the curve paths in the controller, relative to
        // the object that carries the Animator.
        engine::GameObject& body = world.CreateObject("Body", &horse.transform());
        world.CreateObject("Neck", &body.transform());
        world.CreateObject("Tail", &body.transform());
        auto& a = horse.AddComponent<engine::Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    const int speed = engine::Animator::StringToHash("Speed");
    const int jump = engine::Animator::StringToHash("Jump");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            animators[i]->SetFloat(speed, 1.0f + 0.001f * static_cast<float>(frame % 7));
            if ((frame + static_cast<int>(i)) % 90 == 0) animators[i]->SetTrigger(jump);
        }
        // There is no Update call here: the installed stage advances the animators within the
        // frame, so the parameters have to be set before it runs.
        world.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_HundredAnimatorComponentsOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
