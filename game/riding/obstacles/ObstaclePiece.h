#pragma once
// ObstaclePiece: a loose part of an obstacle (bar, plank, wall block). In a ride it is a physics
// body that falls when hit; a plain piece faults when it reaches the ground. ErrorOnHitPiece
// faults as soon as the horse touches it; ObstacleWater faults when the horse steps into it.
// Lives on a child of an obstacle; its owner is set by the obstacle's Initialize.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/scene/FieldArchive.h"

#include <string>

class Obstacle;

// What a piece learns about a contact: the other collider's layer.
struct PieceContact {
    int otherLayer = 0;
};

class ObstaclePiece : public engine::Component, public engine::IPhysicsListener {
public:
    // Physics layer of the ground; a plain piece faults when it touches it.
    static constexpr int groundLayer = 31;
    // Physics layer of the horse's collision body.
    static constexpr int playerCollisionLayer = 14;

    bool enableErrorDetection = true;
    // Clip played when the piece first lands on the ground (or on every splash for water).
    std::string onHitSound;
    // Authoring helper: take the default clip for this piece on its first frame.
    bool dostuff = false;
    bool pieceHitSoundPlayed = false;

    void VisitFields(engine::FieldArchive& a) override;

    Obstacle* owner() const;
    const engine::Vec3& startLocalPosition() const { return m_startPosition; }
    const engine::Quat& startLocalRotation() const { return m_startRotation; }

    virtual void Init(Obstacle* pieceOwner, bool enablePhysics);
    // The piece's collider started touching another collider.
    virtual void OnPieceContactStarted(const PieceContact& contact);

    static constexpr const char* kDefaultHitSound = "barHit";

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    // Fault once per obstacle and run; false when the owner was already in error.
    bool RaiseFault();
    void RememberOwner(Obstacle* pieceOwner);

private:
    engine::Ref<engine::Component> m_owner;
    engine::Vec3 m_startPosition{0.0f};
    engine::Quat m_startRotation = engine::QuatIdentity();
};

// A part that must not be touched at all (a wall, a plank): touching it with the horse faults.
class ErrorOnHitPiece : public ObstaclePiece {
public:
    void OnPieceContactStarted(const PieceContact& contact) override;
};
