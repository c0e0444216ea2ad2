/*
 * Puts loose pieces back for a run and turns their contacts into sounds and course faults. Init
 * must run first, since it sets the owner through which RaiseFault works. Subclasses change which
 * contact counts but share RaiseFault, so the pieces of one obstacle report a single fault between
 * them.
 */
#include "game/riding/obstacles/ObstaclePiece.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/physics/PhysicsBodies.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/riding/obstacles/Obstacle.h"

void ObstaclePiece::VisitFields(engine::FieldArchive& a) {
    a("enableErrorDetection", enableErrorDetection);
    a("onHitSound", onHitSound);
    a("dostuff", dostuff);
}

Obstacle* ObstaclePiece::owner() const {
    // Gives null when no owner is set or it is not an Obstacle; RaiseFault then does nothing.
    return dynamic_cast<Obstacle*>(m_owner.get());
}

void ObstaclePiece::RememberOwner(Obstacle* pieceOwner) {
    m_owner = pieceOwner;
}

void ObstaclePiece::OnCreated() {
    // Kept in local space, so a reset follows the obstacle if it has been moved.
    m_startPosition = transform().localPosition();
    m_startRotation = transform().localRotation();
}

void ObstaclePiece::OnFrame() {
    // Works once per request and leaves a clip that is already set.
    if (!dostuff) return;
    dostuff = false;
    if (onHitSound.empty()) onHitSound = kDefaultHitSound;
}

void ObstaclePiece::Init(Obstacle* pieceOwner, bool enablePhysics) {
    RememberOwner(pieceOwner);
    transform().SetLocalPosition(m_startPosition);
    transform().SetLocalRotation(m_startRotation);
    PhysicsBodies::PreparePiece(gameObject(), !enablePhysics);
    pieceHitSoundPlayed = false;
}

void ObstaclePiece::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) OnPieceContactStarted({collision.collider->layer()});
}

bool ObstaclePiece::RaiseFault() {
    Obstacle* o = owner();
    // The flag sits on the obstacle: if three bars fall, the first adds the error and the other
    // two stop here until Initialize clears it.
    if (!o || o->IsInError) return false;
    o->SetErrorState();
    GameServices::Get<ICourseErrors>(world()).AddObstaclePieceError();
    return true;
}

void ObstaclePiece::OnPieceContactStarted(const PieceContact& contact) {
    // A bar resting on another bar or on a support is not down yet: only the ground counts.
    if (contact.otherLayer != groundLayer) return;
    // Independent of the fault, so a piece with error detection off still sounds once per Init.
    if (!pieceHitSoundPlayed) {
        pieceHitSoundPlayed = true;
        GameServices::PlayClip(world(), onHitSound, gameObject());
    }
    if (enableErrorDetection) RaiseFault();
}

// Replaces the ground rule: reaching the ground is no fault for this piece, and no clip is played
// here.
void ErrorOnHitPiece::OnPieceContactStarted(const PieceContact& contact) {
    if (contact.otherLayer != playerCollisionLayer) return;
    RaiseFault();
}
