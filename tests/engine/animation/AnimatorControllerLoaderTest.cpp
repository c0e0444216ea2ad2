/*
 * Feeds JSON to the animator controller loader and checks its result: the controller, the errors
 * and the warnings. One test loads a full, correct document and compares the parsed fields, with
 * names already turned into indices. A table of broken documents then expects an error that names
 * the fault, the source name in the log and, where the text is a JSON object at all, a controller
 * without the faulty piece or with a fallback value. Each of those results, null ones included,
 * must also survive an update in an AnimatorRuntime. The last test covers a warning without errors
 * and a file that cannot be read.
 */
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorRuntime.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

// Names are used before they are defined and events are written out of time order, so the checks
// cover resolving and sorting as well as plain reading.
TEST(AnimatorControllerLoader, ReadsEveryPartOfAController) {
    const auto result = AnimatorControllerLoader::LoadFromString(R"({
      // comments are allowed in hand-written controllers
      "name": "Horse",
      "parameters": [
        {"name": "Speed", "type": "float", "default": 0.5},
        {"name": "JumpType", "type": "int", "default": 3},
        {"name": "Selected", "type": "bool", "default": true},
        {"name": "Jump", "type": "trigger"}
      ],
      "clips": [{"name": "Jump", "length": 1.5, "loop": false,
        "events": [{"time": 0.9, "function": "FootHit", "int": 3},
                   {"time": 0.3, "function": "Say", "float": 2.5, "string": "hop"}],
        "curves": [{"path": "Body/Neck", "property": "localEulerAngles.x", "tangents": "smooth",
                    "keys": [[0, 0], [0.75, 20, 0, 0], [1.5, 0]]},
                   {"property": "Image.color.a", "tangents": "step", "keys": [[0, 0], [1, 1]]}]}],
      "layers": [{"name": "Base", "defaultState": "Jump", "states": [
        {"name": "Idle", "transitions": [{"to": "Jump", "duration": 0.25, "fixedDuration": false, "offset": 0.1,
           "conditions": [{"parameter": "JumpType", "mode": "notEqual", "threshold": 0},
                          {"parameter": "Jump", "mode": "if"}]}]},
        {"name": "Jump", "tag": "JumpState", "clip": "Jump", "speed": 1.5, "speedParameter": "Speed",
         "behaviours": ["JumpStateBehavior"],
         "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.9}]}],
        "anyState": [{"to": "Idle", "canTransitionToSelf": true,
                      "conditions": [{"parameter": "Selected", "mode": "ifNot"}]}]}]
    })",
                                                                 "horse.json");
    // The controller is dereferenced below, so a failed load has to stop the test here.
    ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    EXPECT_TRUE(result.warnings.empty());
    const AnimatorController& c = *result.controller;
    EXPECT_EQ(c.name, "Horse");
    ASSERT_EQ(c.parameters.size(), 4u);
    EXPECT_FLOAT_EQ(c.parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(c.parameters[1].defaultInt, 3);
    EXPECT_TRUE(c.parameters[2].defaultBool);
    EXPECT_EQ(c.parameters[3].type, AnimatorParameterType::Trigger);
    // A parameter, a clip and a state are all called Jump; the lookup by id must find the
    // parameter, fourth in its list and so index 3.
    EXPECT_EQ(c.FindParameterById(AnimatorController::NameToId("Jump")), 3);

    ASSERT_EQ(c.clips.size(), 1u);
    const AnimationClip& clip = *c.clips[0];
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].functionName, "Say") << "events are sorted by time";
    EXPECT_FLOAT_EQ(clip.events[0].floatParameter, 2.5f);
    EXPECT_EQ(clip.events[0].stringParameter, "hop");
    EXPECT_EQ(clip.events[1].intParameter, 3);
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[0].binding.path, "Body/Neck");
    EXPECT_EQ(clip.curves[0].binding.channel, TransformChannel::LocalEulerX);
    // 0.75 is the exact time of the middle key, so the curve must return that key's value, 20.
    EXPECT_NEAR(clip.curves[0].curve.Evaluate(0.75f), 20.0f, 1e-5f);
    EXPECT_FALSE(clip.curves[1].binding.isTransform());
    // Image.color.a is split at its first dot, into the component type and a field that may
    // contain dots itself. localEulerAngles.x above maps to a transform channel instead.
    EXPECT_EQ(clip.curves[1].binding.componentType(), "Image");
    EXPECT_EQ(clip.curves[1].binding.field(), "color.a");
    // The keys are 0 at time 0 and 1 at time 1. A straight line would give 0.99 here; a step curve
    // stays at 0 until the next key.
    EXPECT_FLOAT_EQ(clip.curves[1].curve.Evaluate(0.99f), 0.0f) << "step curves hold";
    EXPECT_EQ(c.bindings().size(), 2u);

    ASSERT_EQ(c.layers.size(), 1u);
    const AnimatorLayer& layer = c.layers[0];
    // References by name are stored as indices: Idle is state 0 and Jump state 1, so the default
    // state is 1. Zero is a real reference, as the clip and speedParameter checks below show; the
    // table of bad files expects -1 where a name could not be used.
    EXPECT_EQ(layer.defaultState, 1);
    const AnimatorStateData& jump = layer.states[1];
    EXPECT_EQ(jump.tag, "JumpState");
    EXPECT_EQ(jump.clip, 0);
    EXPECT_FLOAT_EQ(jump.speed, 1.5f);
    EXPECT_EQ(jump.speedParameter, 0);
    EXPECT_EQ(jump.behaviours, std::vector<std::string>{"JumpStateBehavior"});
    ASSERT_EQ(jump.transitions.size(), 1u);
    EXPECT_TRUE(jump.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(jump.transitions[0].exitTime, 0.9f);
    const AnimatorTransition& toJump = layer.states[0].transitions.at(0);
    EXPECT_EQ(toJump.destination, 1);
    EXPECT_FALSE(toJump.hasFixedDuration);
    EXPECT_FLOAT_EQ(toJump.offset, 0.1f);
    ASSERT_EQ(toJump.conditions.size(), 2u);
    EXPECT_EQ(toJump.conditions[0].mode, AnimatorConditionMode::NotEqual);
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    EXPECT_TRUE(layer.anyStateTransitions[0].canTransitionToSelf);
}

// Each bad file is reported by name with the file, and the faulty piece alone is dropped.
TEST(AnimatorControllerLoader, BadFilesAreReportedAndSurvived) {
    // One row: a label printed on failure, the document, a text that at least one error must
    // contain, and a check of the controller, which may be null.
    struct Case {
        const char* what;
        const char* json;
        const char* message;
        std::function<void(const AnimatorController*)> check;
    };
    // Builds a check that the first state of the first layer kept exactly n transitions. n is
    // captured by value because the returned lambda outlives this call. The ASSERT inside leaves
    // only the lambda, not the test.
    auto transitionsOfFirstState = [](size_t n) {
        return [n](const AnimatorController* c) {
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->layers.at(0).states.at(0).transitions.size(), n);
        };
    };
    // A parameter block without outer braces: f is a float and t a trigger. The documents below
    // use them as valid parameters or as ones of the wrong type.
    const char* kHead = R"("parameters": [{"name": "f", "type": "float"}, {"name": "t", "type": "trigger"}])";
    auto withStates = [&](const std::string& states) {
        return std::string("{") + kHead + R"(, "layers": [{"states": [)" + states + "]}]}";
    };
    // These strings are named variables because Case keeps only the pointer from c_str(), which
    // would dangle if it came from a temporary. The exit time here gives the transition something
    // to wait for, so the destination is the only fault.
    const std::string unknownState =
        withStates(R"({"name": "A", "transitions": [{"to": "Nowhere", "hasExitTime": true}]})");
    const std::string unknownParam = withStates(
        R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Ghost", "mode": "if"}]}]})");
    const std::string modeType = withStates(
        R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]})");
    const std::string badMode = withStates(
        R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "bigger", "threshold": 1}]}]})");
    const std::string noThreshold = withStates(
        R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "greater"}]}]})");
    // B exists, but with no condition and no exit time the transition would have nothing to hold
    // it back, so the loader is expected to drop it.
    const std::string neverStays =
        withStates(R"({"name": "A", "transitions": [{"to": "B"}]}, {"name": "B"})");
    const std::string stringExitTime =
        withStates(R"({"name": "A", "transitions": [{"to": "A", "hasExitTime": "yes"}]})");
    const std::string dupState = withStates(R"({"name": "A"}, {"name": "A"})");
    const std::string badSpeedParam = withStates(R"({"name": "A", "speedParameter": "t"})");
    const std::string unknownClip = withStates(R"({"name": "A", "clip": "Missing"})");
    // Each row expects the smallest loss. A bad transition or curve is removed, while a bad value
    // gets a fallback: length -2 becomes 1.0, an event at 3 in a clip of length 1 moves to 1.0, an
    // int default of 1.5 becomes 0 and an unknown default state becomes state 0.
    const Case cases[] = {
        {"not JSON", "{ \"layers\": [", "bad.json: not valid JSON",
         [](const AnimatorController* c) { EXPECT_EQ(c, nullptr); }},
        {"not an object", "[1, 2]", "bad.json: the top level must be an object",
         [](const AnimatorController* c) { EXPECT_EQ(c, nullptr); }},
        {"unknown destination", unknownState.c_str(), "destination state \"Nowhere\" does not exist",
         transitionsOfFirstState(0)},
        {"unknown condition parameter", unknownParam.c_str(), "parameter \"Ghost\" does not exist",
         transitionsOfFirstState(0)},
        {"mode does not fit type", modeType.c_str(), "mode \"if\" does not apply to float parameter \"f\"",
         transitionsOfFirstState(0)},
        {"unknown mode", badMode.c_str(), "mode \"bigger\" is not greater", transitionsOfFirstState(0)},
        {"missing threshold", noThreshold.c_str(), "needs a numeric \"threshold\"",
         transitionsOfFirstState(0)},
        {"transition with nothing to wait for", neverStays.c_str(), "neither conditions nor an exit time",
         transitionsOfFirstState(0)},
        {"wrong field type", stringExitTime.c_str(), "\"hasExitTime\" must be true or false",
         transitionsOfFirstState(0)},
        {"duplicate state", dupState.c_str(), "state \"A\" defined twice",
         [](const AnimatorController* c) { EXPECT_EQ(c->layers.at(0).states.size(), 1u); }},
        {"speed parameter not a float", badSpeedParam.c_str(),
         "speedParameter \"t\" is not a float parameter",
         [](const AnimatorController* c) { EXPECT_EQ(c->layers.at(0).states.at(0).speedParameter, -1); }},
        {"unknown clip", unknownClip.c_str(), "clip \"Missing\" does not exist",
         [](const AnimatorController* c) { EXPECT_EQ(c->layers.at(0).states.at(0).clip, -1); }},
        {"bad parameter type", R"({"parameters": [{"name": "x", "type": "double"}]})",
         "type \"double\" is not float, int, bool or trigger",
         [](const AnimatorController* c) { EXPECT_TRUE(c->parameters.empty()); }},
        {"duplicate parameter",
         R"({"parameters": [{"name": "x", "type": "int"}, {"name": "x", "type": "bool"}]})",
         "parameter \"x\": defined twice",
         [](const AnimatorController* c) {
             // The first definition wins: x stays an int and the later bool is dropped.
             ASSERT_EQ(c->parameters.size(), 1u);
             EXPECT_EQ(c->parameters[0].type, AnimatorParameterType::Int);
         }},
        {"default of the wrong type", R"({"parameters": [{"name": "b", "type": "bool", "default": "yes"}]})",
         "\"default\" must be true or false",
         [](const AnimatorController* c) { EXPECT_FALSE(c->parameters.at(0).defaultBool); }},
        {"fractional int default", R"({"parameters": [{"name": "i", "type": "int", "default": 1.5}]})",
         "\"default\" must be a 32-bit integer",
         [](const AnimatorController* c) { EXPECT_EQ(c->parameters.at(0).defaultInt, 0); }},
        {"non-positive clip length", R"({"clips": [{"name": "c", "length": -2}]})",
         "needs a positive \"length\"",
         [](const AnimatorController* c) { EXPECT_FLOAT_EQ(c->clips.at(0)->length, 1.0f); }},
        {"event outside the clip",
         R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 3, "function": "F"}]}]})",
         "is outside the clip",
         [](const AnimatorController* c) { EXPECT_FLOAT_EQ(c->clips.at(0)->events.at(0).time, 1.0f); }},
        {"event without function", R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.5}]}]})",
         "needs a \"function\"",
         [](const AnimatorController* c) { EXPECT_TRUE(c->clips.at(0)->events.empty()); }},
        {"malformed curve key",
         R"({"clips": [{"name": "c", "length": 1, "curves": [{"property": "localScale.y", "keys": [[0, 1, 2]]}]}]})",
         "each key must be",
         [](const AnimatorController* c) { EXPECT_TRUE(c->clips.at(0)->curves.empty()); }},
        {"decreasing key times",
         R"({"clips": [{"name": "c", "length": 1, "curves": [{"property": "localScale.y", "keys": [[1, 1], [0, 2]]}]}]})",
         "key times must not decrease",
         [](const AnimatorController* c) { EXPECT_TRUE(c->clips.at(0)->curves.empty()); }},
        {"unknown default state",
         R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}, {"name": "B"}]}]})",
         "default state \"Z\" does not exist",
         [](const AnimatorController* c) { EXPECT_EQ(c->layers.at(0).defaultState, 0); }},
        {"layer without states", R"({"layers": [{"name": "Empty"}]})", "layer \"Empty\": has no states",
         [](const AnimatorController* c) { EXPECT_EQ(c->layers.size(), 1u); }},
    };
    for (const Case& c : cases) {
        // Created inside the loop and before the load, so the log check below is about this row's
        // document.
        LogCapture log;
        const auto result = AnimatorControllerLoader::LoadFromString(c.json, "bad.json");
        // ok() must be false even for rows that keep a usable controller, so it is not a
        // substitute for a null check.
        EXPECT_FALSE(result.ok()) << c.what;
        ASSERT_FALSE(result.errors.empty()) << c.what;
        bool found = false;
        // One document may cause several errors, so the expected text may be in any of them.
        for (const std::string& e : result.errors)
            found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << result.errors.front();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json")) << c.what;
        c.check(result.controller.get());
        // Whatever survived must still run.
        AnimatorRuntime rt(result.controller);
        // Covers the odd leftovers too: the null controller of the first two rows, a layer without
        // states and a state whose clip index is -1.
        rt.Update(0.5f);
    }
}

TEST(AnimatorControllerLoader, UnknownKeysWarnAndMissingFilesReport) {
    LogCapture log;
    // The misspelt key stands beside the correct one, so the transition is complete and the
    // warning about hasExitime is the only message expected.
    const auto typo = AnimatorControllerLoader::LoadFromString(
        R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "hasExitime": true, "hasExitTime": true}]}]}]})",
        "typo.json");
    EXPECT_TRUE(typo.errors.empty());
    ASSERT_EQ(typo.warnings.size(), 1u);
    EXPECT_NE(typo.warnings[0].find("unknown key \"hasExitime\""), std::string::npos);

    // The path must appear in the log message, so that the log alone tells which file failed.
    const auto missing = AnimatorControllerLoader::LoadFromFile("/nonexistent/anim/ctrl.json");
    EXPECT_EQ(missing.controller, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/anim/ctrl.json: cannot be read"));
}

} // namespace
