/*
 * Gathers button presses and tilt into Move, Turn and a jump flag. Button calls latch their values
 * between steps; UpdateInput then drops a released Move and recomputes Turn from the filtered
 * tilt.
 */
#include "game/riding/horse/Controller.h"

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"

#include <cmath>

void Controller::ExternalMove() {
    Move = 1.0f;
    extMovement = true;
}

void Controller::ExternalBrake() {
    Move = -1.0f;
    ++BrakeInputs;
    extMovement = true;
}

// Move keeps its last value until the next UpdateInput sees the lowered flag and zeroes it.
void Controller::EndExternalMove() {
    extMovement = false;
}

void Controller::ExternalJump(bool down) {
    uiJump = down;
}

bool Controller::ConsumeJump() {
    const bool jump = uiJump;
    uiJump = false;
    return jump;
}

engine::Vec3 Controller::ReadAcceleration() const {
    if (m_source) return m_source();
    if (m_useFixedAcceleration) return m_fixedAcceleration;
    // The device's accelerometer, when the platform samples one for this world.
    if (const engine::Input* input = world().services().Get<engine::Input>()) return input->acceleration();
    return engine::Vec3(0.0f);
}

void Controller::UpdateInput() {
    if (!extMovement) Move = 0.0f;
    Turn = 0.0f;
    engine::Vec3 reading = ReadAcceleration();
    // A broken sensor value steers nothing rather than poisoning the filter.
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) reading = {};
    // The dead zone tests the raw reading, not the filtered one. Levelling the device therefore
    // stops the steering at once, and the next tilt starts from zero.
    if (std::fabs(reading.x) < AccelerometerTurnThreshold) {
        filteredAcceleration = {};
        return;
    }
    const float f = engine::Clamp(AccelerometerFilter, 0.0f, 1.0f);
    // The share is per step, not scaled by time. With 0.85, a steady x of 0.2 filters to 0.17,
    // then 0.1955.
    filteredAcceleration += (reading - filteredAcceleration) * f;
    Turn = TurnSensorCurve.Evaluate(filteredAcceleration.x);
}

void Controller::VisitFields(engine::FieldArchive& a) {
    a("TurnSensorCurve", TurnSensorCurve);
    a("AccelerometerTurnThreshold", AccelerometerTurnThreshold);
    a("AccelerometerFilter", AccelerometerFilter);
}
