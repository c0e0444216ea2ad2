#pragma once
// Scenario commands for the wheel of fortune, each done the way a child would: `wheel-swing SPEED`
// grabs the disc and swings it round its centre, letting go at SPEED degrees per second (positive
// counter-clockwise; 0 is a tap), `expect-wheel-segment N` waits for the wheel to stop and checks
// the segment, `wheel-collect` taps the collect button, `wheel-retry` the video button, and
// `expect-wheel free|video|none` checks what the wheel offers now.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace Economy {

void AddWheelScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace Economy
