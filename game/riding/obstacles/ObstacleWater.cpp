#include "game/riding/obstacles/ObstacleWater.h"

#include "game/riding/obstacles/RunHooks.h"

void ObstacleWater::Init(Obstacle* pieceOwner, bool) {
    RememberOwner(pieceOwner);
}

void ObstacleWater::OnWaterTriggerEntered(const PieceContact& contact) {
    if (contact.otherLayer != playerCollisionLayer) return;
    if (!onHitSound.empty() && RunHooks::SoundsEnabled()) RunHooks::PlaySound(onHitSound, gameObject());
    RaiseFault();
}
