/*
 * Fills the process-wide component registry with pairs of a C++ class and a name string. A lookup
 * of one of these names depends on this having run first.
 */
#include "game/riding/obstacles/RidingSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/riding/obstacles/JumpIndicator.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/ObstacleSensor.h"
#include "game/riding/obstacles/ObstacleWater.h"
#include "game/riding/obstacles/PlayerSpawn.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/SceneLoader.h"
#include "game/session/scene/SceneSpecificData.h"
#include "game/session/scene/SceneTypeSetter.h"

void RegisterRidingComponents() {
    // Bound by reference so that the entries land in the shared registry; plain auto would ask for
    // a local copy.
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<BasicSceneLogic>("BasicSceneLogic");
    r.Register<SceneSpecificData>("SceneSpecificData");
    r.Register<SceneLoader>("SceneLoader");
    r.Register<SceneTypeSetter>("SceneTypeSetter");
    // The string is separate from the class name, although the two agree in each entry here.
    // Renaming a class leaves its string as it was, and content that names the component depends
    // on the string.
    r.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
    r.Register<EditorObjectAsset>("EditorObjectAsset");
    r.Register<SceneEditorObject>("SceneEditorObject");
    r.Register<Obstacle>("Obstacle");
    r.Register<ObstaclePiece>("ObstaclePiece");
    r.Register<ErrorOnHitPiece>("ErrorOnHitPiece");
    r.Register<ObstacleWater>("ObstacleWater");
    r.Register<ObstacleSensor>("ObstacleSensor");
    r.Register<PlayerSpawn>("PlayerSpawn");
    r.Register<JumpIndicator>("JumpIndicator");
    r.Register<ObstacleCourseManager>("ObstacleCourseManager");
}
