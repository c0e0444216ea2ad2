#pragma once
// ScriptedRider: rides a course for tests, scenarios and benchmarks through the inputs a player
// has (device tilt to steer, the jump button), taking off at a chosen point of each jump window.
// Lives on its own object in the parcours scene for the length of one ride.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class ScenarioHost;
class ScenarioRunner;
class World;
} // namespace engine

class Controller;
class Obstacle;

// `slow` takes off as `good` but holds the brake for half of every two seconds on the way.
enum class RideTiming { good, early, late, none, slow };
bool ParseRideTiming(std::string_view text, RideTiming& out);

struct RideResult {
    int32_t jumped = 0;
    int32_t total = 0;
    int32_t faults = 0;
    double seconds = 0.0;
    bool finished = false;     // the course end was raised
    int32_t targetTime = -1;   // the course's target time in seconds (-1 none)
    int32_t stars = -1;        // the stars the riding screen gave (-1 without the screen)
    double resultAfter = -1.0; // seconds from the course end to the result screen (-1: none)
    // "run: jumped=J of N, faults=F, time=T" and ", stars=S" when the riding screen scored it
    std::string Line() const;
};

class ScriptedRider : public engine::Component {
public:
    RideTiming timing = RideTiming::good;
    // Off: the rider only presses jump and the device tilt (the player, a script) steers.
    bool steer = true;

    // Tilt (x of the device acceleration) and jump presses it made; read by tests.
    float tilt() const { return m_tilt; }
    int32_t jumpPresses() const { return m_presses; }

    // The sensor distance at which this rider presses jump for `obstacle`.
    static float TakeOffDistance(const Obstacle& obstacle, RideTiming timing);

    // Runs before the horse's input so each step's tilt and press are seen in the same step.
    int ExecutionOrder() const override { return -200; }

protected:
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    engine::Ref<Controller> m_input;
    float m_tilt = 0.0f;
    float m_clock = 0.0f;
    bool m_braking = false;
    int32_t m_presses = 0;
    const Obstacle* m_pressedFor = nullptr;
};

// Spawns and prepares the horse as the riding screen does at run start, then rides until the
// course end or `maxSeconds` of game time. `runFrame` advances the whole program by one frame.
RideResult RunScriptedRide(engine::World& world, const std::function<void()>& runFrame, RideTiming timing,
                           double maxSeconds);

// The riding screen's ride: rides through the screen's flow and fills the result. False when no
// riding screen is there; the plain scripted ride runs then. With `tapAtEnd` the rider taps the
// screen right after the course end, as an impatient child.
// With `jumpOnly` the rider leaves the steering to the device tilt (and the horse).
struct RideOptions {
    double maxSeconds = 180.0;
    bool tapAtEnd = false;
    bool jumpOnly = false;
};
bool RideThroughScreen(engine::ScenarioRunner& runner, engine::ScenarioHost& host, RideTiming timing,
                       const RideOptions& options, RideResult& result);

void RegisterRideCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
