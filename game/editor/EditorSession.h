#pragma once
// EditorSession: opens and closes the course editor in a parcours scene: switches to the editor's
// camera rig and tools, prepares the placed objects for editing (markers, footprints, obstacles in
// editor mode), places a start point in a course without one, and owns ordering mode (camera top
// view, tools' ordering mode). It does for the scene what the editor screen does when it opens;
// until that screen exists it opens with the scene state `editor` of the parcours scene logic, which
// is also how the scenarios start the editor. The history's order-mode requests come here.
//
// On the root of the editor rig of each parcours scene; the history (EditorCommands) sits beside it
// and outlives a test ride.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldArchive.h"
#include "game/editor/EditorCommands.h"
#include "game/session/scene/SceneTypes.h"

#include <string>
#include <vector>

class EditorCameraHandler;
class EditorObjectAsset;
class ObjectListTools;
class InputListenersBehaviour;
class SceneEditorObject;
class SceneObjectsTools;

class EditorSession : public engine::Component, public IEditorOrderMode {
public:
    static inline EditorSession* instance = nullptr;
    // Where a course without a start point gets one.
    static constexpr engine::Vec3 kAutoSpawnPosition{-10.0f, 0.0f, -10.0f};

    // Authored.
    engine::Ref<engine::GameObject> editorParts; // router, tools and camera rig: live while editing
    engine::Ref<SceneObjectsTools> tools;
    engine::Ref<EditorCameraHandler> camHandler;
    engine::Ref<ObjectListTools> placement;
    engine::Ref<InputListenersBehaviour> listenersBehaviour;
    // Follow the parcours scene state (until the editor screen opens the session itself).
    bool openWithSceneState = true;

    void VisitFields(engine::FieldArchive& a) override;

    void Open();
    void Close();
    bool isOpen() const { return m_open; }

    // Ordering mode with the camera's top view; nothing when already so, unless forced.
    void SetObstacleOrderMode(bool set, bool force);
    // Raised whenever ordering mode is entered or left (by a button or by the history), so the
    // screen can swap its buttons and hide or show the obstacle list.
    engine::Event<bool> onOrderModeChanged;
    void SwitchToObstacleOrderMode() override;
    void ExitObstacleOrderMode(bool isFirstStart) override;
    // Drops what the list drag and the scene tools hold (before a save, a delete, an undo).
    void CancelClaims();
    // The confirmed "delete everything": ordering mode on, then every obstacle but the start.
    void DeleteAllConfirmed();

    SceneEditorObject* objectAutoSelect() const;
    // The last opening placed the start point itself (a new course).
    bool placedSpawnOnOpen() const { return m_placedSpawn; }

    // The location's template for a name from its asset dictionary ("meadow_oxer"), or for the
    // short name after the location's prefix ("oxer"); none when unknown.
    static EditorObjectAsset* FindAsset(const std::string& name);
    // The location's start-point template.
    static EditorObjectAsset* SpawnAsset();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void SetEditing(bool editing);

    bool m_open = false;
    bool m_placedSpawn = false;
    SceneState m_lastState = SceneState::undef;
    engine::Ref<SceneEditorObject> m_objectAutoSelect;
    std::vector<engine::Ref<engine::GameObject>> m_hiddenRigs;
};
