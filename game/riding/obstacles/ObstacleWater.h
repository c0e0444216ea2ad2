#pragma once
// ObstacleWater: the water of a water jump. Nothing in it moves; a hoof in the water (the horse's
// collision body entering its trigger volume) splashes every time and faults once per run.
#include "game/riding/obstacles/ObstaclePiece.h"

class ObstacleWater : public ObstaclePiece {
public:
    static constexpr const char* kDefaultSplashSound = "waterSplash";

    void Init(Obstacle* pieceOwner, bool enablePhysics) override;
    // Water ignores solid contacts.
    void OnPieceContactStarted(const PieceContact&) override {}
    // Something entered the water's trigger volume.
    void OnWaterTriggerEntered(const PieceContact& contact);
    void OnTriggerEnter(engine::Collider& other) override;
};
