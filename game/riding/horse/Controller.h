#pragma once
// Controller: the rider's input for the ridden horse (device tilt for steering, the move, brake
// and jump buttons). Lives on the riding screen for the whole parcours scene; the horse's
// PlayerController reads Move, Turn and the jump flag each physics step.
//
// The tilt reading comes, in this order, from a source given to SetAccelerationSource, from the
// fixed reading given to SetAcceleration (tests and the scripted rider set it), or from the
// platform's accelerometer (engine Input).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/cameras/AuthoredCurve.h"

#include <cstdint>
#include <functional>

class Controller : public engine::Component {
public:
    using AccelerationSource = std::function<engine::Vec3()>;

    // Authored.
    AuthoredCurve TurnSensorCurve{engine::Curve::Linear(-0.5f, -1.0f, 0.5f, 1.0f)};
    float AccelerometerTurnThreshold = 0.05f;
    float AccelerometerFilter = 0.85f;

    // Run time.
    int32_t BrakeInputs = 0;
    float Turn = 0.0f;
    float Move = 0.0f;
    engine::Vec3 filteredAcceleration{0.0f};
    bool uiJump = false;
    bool extMovement = false;

    // Riding screen buttons (press and release).
    void ExternalMove();
    void ExternalBrake();
    void EndExternalMove();
    void ExternalJump(bool down);
    void ResetBrakeInputsCount() { BrakeInputs = 0; }

    // Read by the movement step: the jump flag, cleared by reading.
    bool ConsumeJump();

    // The tilt reading, in g (x is sideways). A fixed reading is used without a source.
    void SetAcceleration(const engine::Vec3& reading) {
        m_fixedAcceleration = reading;
        m_useFixedAcceleration = true;
    }
    // Back to the device's own reading (a scripted rider let go).
    void ClearAcceleration() { m_useFixedAcceleration = false; }
    void SetAccelerationSource(AccelerationSource source) { m_source = std::move(source); }
    engine::Vec3 ReadAcceleration() const;

    // One input step (normally from the physics step).
    void UpdateInput();

    void VisitFields(engine::FieldArchive& a) override;
    // Input is read before the horse moves in the same step.
    int ExecutionOrder() const override { return -100; }

protected:
    void OnPhysicsStep() override { UpdateInput(); }

private:
    AccelerationSource m_source;
    engine::Vec3 m_fixedAcceleration{0.0f};
    bool m_useFixedAcceleration = false;
};
