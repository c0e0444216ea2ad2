#pragma once
// SceneObjectsTools: what a child does to the obstacles standing in the location while building a
// course: select one with a tap, move it over the ground, turn it about the vertical axis, put the
// obstacles in jump order (the order line and the numbers show it), delete one or all. Every change
// made here is recorded in the history (EditorCommands), whose undo and redo call back into the
// static operations below with recording off.
//
// An input listener of the editor's router: it never claims a press, and claims a held touch only
// while it is moving or turning the selection, so a drag elsewhere reaches the camera tool.
//
// One per parcours scene (in the editor rig); published as `instance` while it exists. The order of
// the placed objects below the obstacle root is the course order: index 0 is the spawn, 1 to
// `lastOrderedIndex` the ordered obstacles, the rest follow unordered.
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/ui/input/InputListener.h"
#include "game/ui/input/InputListenersBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class LineRenderer;
}
class SelectionMarker;
class OverlapSensor;

// The selected-object menu of the editor screen.
class ISelectedObjectMenu {
public:
    virtual ~ISelectedObjectMenu() = default;
    virtual void SetTarget(SceneEditorObject* target) = 0;
};

// The editor screen's list of placeable obstacles: marks the entry of the selected template.
class IEditorObjectsList {
public:
    virtual ~IEditorObjectsList() = default;
    virtual void SetSelected(EditorObjectAsset* asset, bool value) = 0;
};

class SceneObjectsTools : public InputListener {
public:
    enum class ToolType { None = 0, Rotation = 1, Translation = 2, ObstacleOrdering = 3 };

    static constexpr int GROUND_LAYER = 31;
    // The placed objects' pick volumes and footprints (layers "editorPick" and "editorFootprint").
    static constexpr int kPickLayer = 9;
    static constexpr int kFootprintLayer = 10;
    // Where a deleted object waits for its destruction: far from every footprint, so the overlap
    // sensors it touched hear it leave.
    static constexpr engine::Vec3 kDeletedPosition{-1000.0f, -1000.0f, 0.0f};

    static inline SceneObjectsTools* instance = nullptr;

    // Authored.
    engine::Ref<InputListenersBehaviour> listenerHandler;
    engine::Ref<engine::GameObject> toolsUI;     // carries an ISelectedObjectMenu
    engine::Ref<engine::GameObject> objectsList; // carries an IEditorObjectsList
    int sceneObjectsLayer = kPickLayer;
    float orderLineFadeSpeed = 2.0f;
    // Template path of the placed object; the scene logic's when empty.
    std::string sceneObjectTemplate;

    void VisitFields(engine::FieldArchive& a) override;

    // ---- callable from anywhere (the history, the list's drag, the screen)
    static SceneEditorObject* CreateSceneObject(EditorObjectAsset* asset, const engine::Vec3& position,
                                                const engine::Quat& rotation, int siblingIndex,
                                                bool isOrdered);
    static void DeleteSceneObj(SceneEditorObject* sceneObj, bool createCommand);
    static void SetOrdered(SceneEditorObject* sceneObject, int index, bool createCommand);
    static void SetUnordered(SceneEditorObject* sceneObject, int index, bool createCommand);
    static void SetObstacleOrderingMode(bool val);

    void Init();
    void SelectSceneObj(SceneEditorObject* sceneObject);
    // Follows touch `input` on `sceneObj` as if it had been pressed, and selects it (the list drag).
    void ForceSelectSceneObj(SceneEditorObject* sceneObj, const InputData& input);
    void DeselectCurrentSelected();
    void DeleteCurrentSelected();
    void DeleteAll();
    void SetTool(ToolType type);
    void EnableTranslationTool() { SetTool(ToolType::Translation); }
    void EnableRotationTool() { SetTool(ToolType::Rotation); }
    void DisableTool() { SetTool(ToolType::None); }
    bool HasPlayerSpawn() const;
    void UpdateObstacleOrderVisualization();
    // Forgets the object the finger pressed (the list drag, once its object is placed).
    void ForgetPressed();
    // Markers, footprint and pick volume of a placed object are live only while editing, so a
    // ride's horse never meets them.
    static void ShowEditorParts(SceneEditorObject& obj, bool editing);

    ToolType CurrentActiveTool() const { return m_currentTool; }
    SceneEditorObject* CurrentSelected() const { return m_currentSelected.get(); }
    int LastOrderedObstacle() const { return m_lastOrderedIndex; }
    bool IsOrderingObstacles() const { return m_isOrderingObstacles; }
    int currentValidInputID() const { return m_currentValidInputID; }
    const engine::Vec3& movementToolPressOffset() const { return m_movementToolPressOffset; }
    float currentFadeValue() const { return m_currentFadeValue; }

    // The placed objects in course order (none when the scene has no obstacle root).
    static std::vector<SceneEditorObject*> PlacedObjects();
    static SceneEditorObject* PlacedAt(int index);
    static engine::GameObject* ObstacleRoot();
    static SelectionMarker* MarkerOf(const SceneEditorObject& obj);
    static OverlapSensor* SensorOf(const SceneEditorObject& obj);

    // ---- input listener
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    // The frame's order-line fade (public for the benchmark).
    void Step(float dt);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override { Step(time().deltaTime()); }

private:
    SceneEditorObject* PickAt(const InputData& input) const;
    void RotationStep(const InputData& input);
    void TranslationStep(const InputData& input);
    engine::LineRenderer* OrderLine() const;
    void MenuTarget(SceneEditorObject* target);
    void ListMark(EditorObjectAsset* asset, bool value);
    engine::Routine DestroyNextFrame(engine::Ref<engine::GameObject> object);

    ToolType m_currentTool = ToolType::None;
    engine::Ref<SceneEditorObject> m_currentSelected;
    int m_lastOrderedIndex = -1;
    bool m_isOrderingObstacles = false;
    int m_currentValidInputID = -1;
    engine::Ref<SceneEditorObject> m_currentPressed;
    engine::Vec3 m_preTranslatePosition{0.0f};
    engine::Quat m_preRotateRotation{1, 0, 0, 0};
    engine::Vec3 m_previousPressScreenPosition{0.0f};
    engine::Vec3 m_movementToolPressOffset{0.0f};
    bool m_fadeOrderLine = false;
    float m_currentFadeValue = 0.0f;
    engine::Gradient m_selectionGradient;
    engine::Gradient m_orderLineGradient;
    engine::Subscription m_preCommand;
};

const char* ToString(SceneObjectsTools::ToolType type);
