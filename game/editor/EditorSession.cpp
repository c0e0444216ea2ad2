/*
 * Switches a scene between riding and editing as the scene state changes. Opening hides the other
 * camera rigs, wakes the editor rig, turns scene input off, shows the placed objects' editor parts
 * and makes sure a start point exists; closing drops held input, hides those parts and gives the
 * view back to the rigs that were hidden. Both ways of changing ordering mode move the camera, the
 * tools' mode and the list drag together, then raise one event, so listeners see a finished
 * change.
 */
#include "game/editor/EditorSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/cameras/PlayerCamera.h"
#include "game/cameras/SceneInput.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/editor/EditorCameraHandler.h"
#include "game/editor/ObjectListTools.h"
#include "game/editor/OverlapSensor.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/editor/SelectionMarker.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/ui/input/InputListenersBehaviour.h"

void EditorSession::VisitFields(engine::FieldArchive& a) {
    a("editorParts", editorParts);
    a("tools", tools);
    a("camHandler", camHandler);
    a("placement", placement);
    a("listenersBehaviour", listenersBehaviour);
    a("openWithSceneState", openWithSceneState);
}

void EditorSession::OnCreated() {
    instance = this;
    // The rig starts switched off even if the scene was authored with it on; Open wakes it.
    if (engine::GameObject* parts = editorParts.get()) parts->SetActive(false);
}

void EditorSession::OnDestroyed() {
    // Only the registered session clears the pointer, so destroying an older one after a newer one
    // was created leaves the newer one registered.
    if (instance == this) instance = nullptr;
}

void EditorSession::OnFrame() {
    if (!openWithSceneState) return;
    const SceneState state = BasicSceneLogic::CurrentState();
    // Acts on changes of state, not on the state itself: a session closed by hand while the state
    // stays `editor` is not reopened on the next frame.
    if (state == m_lastState) return;
    m_lastState = state;
    if (state == SceneState::editor) {
        if (!m_open) Open();
    } else if (m_open)
        Close();
}

SceneEditorObject* EditorSession::objectAutoSelect() const {
    return m_objectAutoSelect.get();
}

EditorObjectAsset* EditorSession::FindAsset(const std::string& name) {
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    engine::SceneManager* scenes = engine::SceneManager::instance();
    if (!scene || !scenes || name.empty()) return nullptr;
    for (const AssetPath& entry : scene->assets().assetsNames) {
        // Cuts at the first underscore only: "meadow_oxer" answers to "oxer", while
        // "meadow_oxer_wide" answers to "oxer_wide" but not to "wide". A name without an
        // underscore matches only in full.
        const size_t cut = entry.name.find('_');
        const bool shortMatch =
            cut != std::string::npos && entry.name.compare(cut + 1, std::string::npos, name) == 0;
        if (entry.name != name && !shortMatch) continue;
        // A matching entry whose template can't be had is passed over and the search goes on; the
        // first one with a template decides the result.
        if (engine::GameObject* t = scenes->templates().Get(entry.path))
            return t->GetComponent<EditorObjectAsset>();
    }
    return nullptr;
}

EditorObjectAsset* EditorSession::SpawnAsset() {
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    engine::SceneManager* scenes = engine::SceneManager::instance();
    if (!scene || !scenes) return nullptr;
    for (const AssetPath& entry : scene->assets().assetsNames)
        if (engine::GameObject* t = scenes->templates().Get(entry.path))
            if (auto* asset = t->GetComponent<EditorObjectAsset>(); asset && asset->isPlayerSpawn())
                return asset;
    return nullptr;
}

void EditorSession::SetEditing(bool editing) {
    for (SceneEditorObject* obj : SceneObjectsTools::PlacedObjects())
        SceneObjectsTools::ShowEditorParts(*obj, editing);
}

void EditorSession::Open() {
    if (m_open) return;
    m_open = true;
    m_placedSpawn = false;
    // The editor rig takes over the view: every other orbit camera rig of the scene steps aside.
    m_hiddenRigs.clear();
    engine::GameObject* parts = editorParts.get();
    for (engine::GameObject* root : world().LiveRoots())
        for (PlayerCamera* cam : root->GetComponentsInChildren<PlayerCamera>(false))
            if (!parts || !cam->transform().IsChildOf(parts->transform())) {
                // Remembered by reference so that Close wakes just the rigs this opening put to
                // sleep. The editor's own camera sits below `parts` and is left out.
                m_hiddenRigs.emplace_back(&cam->gameObject());
                cam->gameObject().SetActive(false);
            }
    if (parts) parts->SetActive(true);
    SceneInput::Enable(false);
    if (EditorCameraHandler* cam = camHandler.get()) cam->SetMaxDistance();
    SceneObjectsTools* t = tools.get();
    if (!t) {
        engine::Log::Error("EditorSession.Open: no scene tools in the editor rig");
        return;
    }
    SetEditing(true);
    t->Init();
    GameServices::Get<IObstacleCourse>(world()).DeletePlayer();
    GameServices::Get<IObstacleCourse>(world()).SetTestArea(true);
    // Normal view at once, ordering off, the list drag on: as if ordering mode had just been left.
    ExitObstacleOrderMode(true);
    if (!t->HasPlayerSpawn()) {
        if (EditorObjectAsset* spawn = SpawnAsset()) {
            m_objectAutoSelect = SceneObjectsTools::CreateSceneObject(spawn, kAutoSpawnPosition,
                                                                      engine::QuatIdentity(), -1, false);
            // Stays false when the course already had a start point or when creating one failed.
            m_placedSpawn = static_cast<bool>(m_objectAutoSelect);
        } else {
            engine::Log::Error("EditorSession.Open: the location has no start point template");
        }
    }
    if (engine::GameObject* root = SceneObjectsTools::ObstacleRoot())
        for (EditorObjectAsset* obstacle : root->GetComponentsInChildren<EditorObjectAsset>(true)) {
            // Bars knocked down in a test ride stand again, held fixed while edited.
            obstacle->mode = EditorObjectAsset::Mode::editor;
            obstacle->Initialize();
        }
    // Runs once the start point has been added and the obstacles set up again, so the order
    // display is built from the final set.
    t->UpdateObstacleOrderVisualization();
    if (SceneEditorObject* autoSelect = m_objectAutoSelect.get()) t->SelectSceneObj(autoSelect);
}

void EditorSession::Close() {
    m_open = false;
    // Held input goes first, while the rig is still awake and before the selection and the mode it
    // may depend on are changed.
    CancelClaims();
    if (SceneObjectsTools* t = tools.get()) {
        if (t->IsOrderingObstacles()) SceneObjectsTools::SetObstacleOrderingMode(false);
        t->DeselectCurrentSelected();
    }
    SetEditing(false);
    if (engine::GameObject* parts = editorParts.get()) parts->SetActive(false);
    for (auto& rig : m_hiddenRigs)
        if (engine::GameObject* go = rig.get()) go->SetActive(true);
    m_hiddenRigs.clear();
    SceneInput::Enable(true);
}

void EditorSession::CancelClaims() {
    InputListenersBehaviour* router = listenersBehaviour.get();
    if (!router) return;
    router->CancelLocker(placement.get());
    router->CancelLocker(tools.get());
}

void EditorSession::SetObstacleOrderMode(bool set, bool force) {
    SceneObjectsTools* t = tools.get();
    // With `force` the whole switch runs again even when the mode already matches, including the
    // event.
    if (!t || (t->IsOrderingObstacles() == set && !force)) return;
    if (EditorCameraHandler* cam = camHandler.get()) cam->SetVerticalView(set, true);
    // Entering ordering mode switches the list drag off below, so an obstacle still being dragged
    // from the list has to be let go first.
    if (set)
        if (InputListenersBehaviour* router = listenersBehaviour.get()) router->CancelLocker(placement.get());
    SceneObjectsTools::SetObstacleOrderingMode(set);
    if (ObjectListTools* drag = placement.get()) drag->SetEnabled(!set);
    onOrderModeChanged.Raise(set);
}

void EditorSession::SwitchToObstacleOrderMode() {
    SceneObjectsTools* t = tools.get();
    if (t && !t->IsOrderingObstacles()) SetObstacleOrderMode(true, false);
}

void EditorSession::ExitObstacleOrderMode(bool isFirstStart) {
    SceneObjectsTools* t = tools.get();
    // On the first start ordering mode is usually off already; the flag lets the call through
    // anyway, so that camera, drag and listeners all get a known starting state.
    if (!t || (!t->IsOrderingObstacles() && !isFirstStart)) return;
    if (EditorCameraHandler* cam = camHandler.get()) cam->SetVerticalView(false, !isFirstStart);
    if (ObjectListTools* drag = placement.get()) drag->SetEnabled(true);
    SceneObjectsTools::SetObstacleOrderingMode(false);
    onOrderModeChanged.Raise(false);
}

void EditorSession::DeleteAllConfirmed() {
    SetObstacleOrderMode(true, false);
    // Entering ordering mode cancels only the list drag's claim, and does nothing if the mode was
    // already on; this also drops what the scene tools hold before the objects go.
    CancelClaims();
    if (SceneObjectsTools* t = tools.get()) t->DeleteAll();
}
