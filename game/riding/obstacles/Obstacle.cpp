#include "game/riding/obstacles/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/riding/obstacles/ObstaclePiece.h"

void Obstacle::VisitFields(engine::FieldArchive& a) {
    EditorObjectAsset::VisitFields(a);
    a("jumpData", jumpData);
    a("arrow", arrow);
    a("useBarSupports", useBarSupports);
    a("barRoot", barRoot);
}

void Obstacle::OnCreated() {
    if (engine::GameObject* marker = arrow.get()) {
        engine::Vec3 p = marker->transform().localPosition();
        p.y += 0.025f;
        marker->transform().SetLocalPosition(p);
        marker->SetActive(false);
    }
}

void Obstacle::Initialize() {
    IsInError = false;
    const bool enablePhysics = mode == Mode::playable;
    for (ObstaclePiece* piece : gameObject().GetComponentsInChildren<ObstaclePiece>(false))
        piece->Init(this, enablePhysics);
}

void Obstacle::ShowUserInterface() {
    if (engine::GameObject* marker = arrow.get()) marker->SetActive(true);
}

void Obstacle::HideUserInterface() {
    if (engine::GameObject* marker = arrow.get()) marker->SetActive(false);
}
