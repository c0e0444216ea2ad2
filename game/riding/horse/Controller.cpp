#include "game/riding/horse/Controller.h"

#include "engine/core/MathUtil.h"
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
    return m_source ? m_source() : m_fixedAcceleration;
}

void Controller::UpdateInput() {
    if (!extMovement) Move = 0.0f;
    Turn = 0.0f;
    engine::Vec3 reading = ReadAcceleration();
    // A broken sensor value steers nothing rather than poisoning the filter.
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) reading = {};
    if (std::fabs(reading.x) < AccelerometerTurnThreshold) {
        filteredAcceleration = {};
        return;
    }
    const float f = engine::Clamp(AccelerometerFilter, 0.0f, 1.0f);
    filteredAcceleration += (reading - filteredAcceleration) * f;
    Turn = TurnSensorCurve.Evaluate(filteredAcceleration.x);
}

void Controller::VisitFields(engine::FieldArchive& a) {
    a("TurnSensorCurve", TurnSensorCurve);
    a("AccelerometerTurnThreshold", AccelerometerTurnThreshold);
    a("AccelerometerFilter", AccelerometerFilter);
}
