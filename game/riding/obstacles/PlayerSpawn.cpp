/*
 * Reads the start point's authored fields, switches its marker and makes the ridden horse from a
 * rig template. The template is looked up first, and without one nothing is created.
 */
#include "game/riding/obstacles/PlayerSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/riding/obstacles/CourseRider.h"

void PlayerSpawn::VisitFields(engine::FieldArchive& a) {
    EditorObjectAsset::VisitFields(a);
    a("playerTemplate", playerTemplate);
    a("marker", marker);
}

void PlayerSpawn::SetMarkerVisible(bool visible) {
    if (engine::GameObject* m = marker.get()) m->SetActive(visible);
}

CourseRider* PlayerSpawn::SpawnPlayer(engine::Transform* parent) {
    engine::SceneManager* scenes = engine::SceneManager::instance();
    // Without a scene manager, or with an empty template name, the lookup is skipped and the error
    // path below is taken.
    engine::GameObject* rig =
        scenes && !playerTemplate.empty() ? scenes->templates().Get(playerTemplate) : nullptr;
    if (!rig) {
        engine::Log::Error("PlayerSpawn.SpawnPlayer: no horse rig template '" + playerTemplate + "'");
        return nullptr;
    }
    engine::GameObject& horse = engine::Instantiate(*rig, parent, false);
    horse.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // Set before the rider is looked up, so player refers to the new horse even when null is
    // returned.
    player = &horse;
    CourseRider* controller = horse.GetComponentInChildren<CourseRider>(true);
    if (!controller)
        engine::Log::Error("PlayerSpawn.SpawnPlayer: the rig '" + playerTemplate +
                           "' has no PlayerController");
    return controller;
}
