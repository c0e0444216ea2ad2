/*
 * Faults when the horse's layer enters the water trigger.
 */
#include "game/riding/obstacles/ObstacleWater.h"

#include "engine/physics/Collider.h"
#include "game/core/services/GameServices.h"

void ObstacleWater::Init(Obstacle* pieceOwner, bool) {
    // Skips the base reset, so pose and physics body stay untouched.
    RememberOwner(pieceOwner);
}

void ObstacleWater::OnWaterTriggerEntered(const PieceContact& contact) {
    if (contact.otherLayer != playerCollisionLayer) return;
    // Plays on every entry, whereas RaiseFault counts once per run.
    GameServices::PlayClip(world(), onHitSound, gameObject());
    RaiseFault();
}

void ObstacleWater::OnTriggerEnter(engine::Collider& other) {
    OnWaterTriggerEntered({other.layer()});
}
