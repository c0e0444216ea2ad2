/*
 * Turns touches and static calls into changes to the obstacle root's children. Sibling order and
 * m_lastOrderedIndex together hold the course order, so an operation that carries a child across
 * that bound must adjust the index too, then redraw the line and numbers. For a drag, the press
 * saves the pose, held touches change the object directly, and the release records one command
 * with the old pose. Init reads the objects already placed, so it has to run after they are
 * loaded. Step then animates the order line's fade.
 */
#include "game/editor/SceneObjectsTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/OverlapSensor.h"
#include "game/editor/SelectionMarker.h"
#include "game/session/scene/BasicSceneLogic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMoveThresholdSq = 9.9999994e-11f;
// The dot product of two unit quaternions is the cosine of half the angle between them, so this
// value means a turn of roughly 0.16 degrees.
constexpr float kRotationSameDot = 0.999999f;
constexpr float kZeroVector = 1e-5f;

// This counts all children of the root, while PlacedObjects skips those without a
// SceneEditorObject. The two numberings, and m_lastOrderedIndex with them, agree as long as every
// child of the root carries that component.
int IndexOf(const SceneEditorObject& obj) {
    return obj.transform().GetSiblingIndex();
}

// A vector too short to have a usable direction comes back as zero instead of being divided by a
// length near zero; RotationStep tests for that result.
engine::Vec2 Normalised(const engine::Vec2& v) {
    const float len = glm::length(v);
    return len <= kZeroVector ? engine::Vec2(0.0f) : v / len;
}

} // namespace

const char* ToString(SceneObjectsTools::ToolType type) {
    switch (type) {
    case SceneObjectsTools::ToolType::None:
        return "None";
    case SceneObjectsTools::ToolType::Rotation:
        return "Rotation";
    case SceneObjectsTools::ToolType::Translation:
        return "Translation";
    case SceneObjectsTools::ToolType::ObstacleOrdering:
        return "ObstacleOrdering";
    }
    // Reached when the value is none of the enumerators, for instance after a cast from an
    // integer.
    return "None";
}

void SceneObjectsTools::VisitFields(engine::FieldArchive& a) {
    a("listenerHandler", listenerHandler);
    a("toolsUI", toolsUI);
    a("objectsList", objectsList);
    a("sceneObjectsLayer", sceneObjectsLayer);
    a("orderLineFadeSpeed", orderLineFadeSpeed);
    a("sceneObjectTemplate", sceneObjectTemplate);
}

void SceneObjectsTools::OnCreated() {
    instance = this;
}

void SceneObjectsTools::OnDestroyed() {
    // The subscribed callback captures this, so it has to be dropped before the tool goes away.
    m_preCommand.Reset();
    StopAllRoutines();
    // Another tool may have published itself since; its pointer must survive the destruction of
    // this one.
    if (instance == this) instance = nullptr;
}

// ---- lookups

engine::GameObject* SceneObjectsTools::ObstacleRoot() {
    return BasicSceneLogic::instance ? BasicSceneLogic::instance->ObstacleRoot() : nullptr;
}

std::vector<SceneEditorObject*> SceneObjectsTools::PlacedObjects() {
    std::vector<SceneEditorObject*> out;
    if (engine::GameObject* root = ObstacleRoot()) {
        out.reserve(root->transform().childCount());
        for (engine::Transform* child : root->transform().children())
            if (auto* obj = child->gameObject().GetComponent<SceneEditorObject>()) out.push_back(obj);
    }
    return out;
}

// The index is a sibling index. The sign is tested before the cast, because -1 as size_t would
// become a huge number.
SceneEditorObject* SceneObjectsTools::PlacedAt(int index) {
    engine::GameObject* root = ObstacleRoot();
    engine::Transform* child =
        root && index >= 0 ? root->transform().GetChild(static_cast<size_t>(index)) : nullptr;
    return child ? child->gameObject().GetComponent<SceneEditorObject>() : nullptr;
}

// Prefers the marker the object refers to and falls back to a search among its children. The
// result can be null, so callers test it before use.
SelectionMarker* SceneObjectsTools::MarkerOf(const SceneEditorObject& obj) {
    engine::GameObject* marker = obj.selectionMarker.get();
    if (marker)
        if (auto* m = marker->GetComponent<SelectionMarker>()) return m;
    return obj.GetComponentInChildren<SelectionMarker>(true);
}

OverlapSensor* SceneObjectsTools::SensorOf(const SceneEditorObject& obj) {
    return obj.GetComponentInChildren<OverlapSensor>(true);
}

// Nothing is cached: each call walks the live roots and their children. Step therefore returns
// before calling it unless a fade is running.
engine::LineRenderer* SceneObjectsTools::OrderLine() const {
    // The course manager's order line, found by name: the rig is a template placed in each scene.
    for (engine::GameObject* root : world().LiveRoots())
        for (engine::LineRenderer* line : root->GetComponentsInChildren<engine::LineRenderer>(true))
            if (line->gameObject().name() == "OrderLine") return line;
    return nullptr;
}

// The menu is optional: with no UI object set, or none that carries the interface, the call does
// nothing. ListMark treats the list the same way.
void SceneObjectsTools::MenuTarget(SceneEditorObject* target) {
    engine::GameObject* ui = toolsUI.get();
    if (auto* menu = ui ? ui->GetComponent<ISelectedObjectMenu>() : nullptr) menu->SetTarget(target);
}

void SceneObjectsTools::ListMark(EditorObjectAsset* asset, bool value) {
    engine::GameObject* list = objectsList.get();
    if (auto* l = list ? list->GetComponent<IEditorObjectsList>() : nullptr) l->SetSelected(asset, value);
}

bool SceneObjectsTools::HasPlayerSpawn() const {
    for (SceneEditorObject* obj : PlacedObjects())
        if (obj->isPlayerSpawn()) return true;
    return false;
}

// ---- set-up

void SceneObjectsTools::Init() {
    m_currentValidInputID = -1;
    m_lastOrderedIndex = -1;
    m_currentPressed = nullptr;
    // Both gradients share the line's colours but are kept apart: Step lowers the alpha of
    // m_orderLineGradient during a fade, while m_selectionGradient stays opaque for colouring the
    // markers.
    std::vector<engine::GradientColorKey> keys;
    if (engine::LineRenderer* line = OrderLine()) keys = line->colorGradient.ColorKeys();
    m_orderLineGradient.SetKeys(keys, {{1.0f, 0.0f}});
    m_selectionGradient.SetKeys(keys, {{1.0f, 0.0f}});
    if (BasicSceneLogic* scene = BasicSceneLogic::instance)
        if (const CourseData* course = scene->CurrentCourseData())
            m_lastOrderedIndex = course->LastOrderedObstacleIndex();
    const std::vector<SceneEditorObject*> placed = PlacedObjects();
    // A stored order can name more objects than the file had (or a negative count): the order
    // cannot reach past the placed objects.
    m_lastOrderedIndex = std::clamp(m_lastOrderedIndex, -1, static_cast<int>(placed.size()) - 1);
    for (SceneEditorObject* obj : placed)
        if (obj->isPlayerSpawn()) {
            // The spawn has to be the first child whatever its place in the file. It also counts
            // as ordered, so the last index is at least 0 once a spawn exists.
            obj->transform().SetSiblingIndex(0);
            if (m_lastOrderedIndex < 0) m_lastOrderedIndex = 0;
            break;
        }
    // The connected test keeps a repeated Init from subscribing twice. If EditorCommands does not
    // exist yet, Step tries again each frame.
    if (!m_preCommand.connected() && EditorCommands::instance)
        m_preCommand = EditorCommands::instance->OnPreCommandCallback.Subscribe([this] {
            if (InputListenersBehaviour* router = listenerHandler.get()) router->CancelLocker(this);
        });
}

// ---- placing and removing

SceneEditorObject* SceneObjectsTools::CreateSceneObject(EditorObjectAsset* asset,
                                                        const engine::Vec3& position,
                                                        const engine::Quat& rotation, int siblingIndex,
                                                        bool isOrdered) {
    engine::GameObject* root = ObstacleRoot();
    if (!root) {
        engine::Log::Error("SceneObjectsTools.CreateSceneObject: the scene has no obstacle root");
        return nullptr;
    }
    BasicSceneLogic* scene = BasicSceneLogic::instance;
    // The template path comes from this tool, then from the scene logic. If neither leads to a
    // template, a bare object is created and given the component below, so the rest of the method
    // can rely on obj.
    std::string path = instance ? instance->sceneObjectTemplate : std::string();
    if (path.empty() && scene) path = scene->SceneObjectTemplate;
    engine::SceneManager* scenes = engine::SceneManager::instance();
    engine::GameObject* holderTemplate = path.empty() || !scenes ? nullptr : scenes->templates().Get(path);
    engine::GameObject* placed = nullptr;
    if (holderTemplate) {
        placed = &engine::Instantiate(*holderTemplate, &root->transform(), true);
    } else {
        placed = &root->world().CreateObject("SceneObject", &root->transform());
    }
    placed->transform().SetPositionAndRotation(position, rotation);
    auto* obj = placed->GetComponent<SceneEditorObject>();
    if (!obj)
        obj = &static_cast<SceneEditorObject&>(placed->AddComponent(std::make_unique<SceneEditorObject>()));
    obj->MyAsset = asset;
    // The name a course file stores is the location's dictionary name of the template.
    if (asset && scene && scenes)
        for (const AssetPath& entry : scene->assets().assetsNames)
            if (scenes->templates().Get(entry.path) == &asset->gameObject()) {
                obj->assetName = entry.name;
                break;
            }
    placed->SetName(asset ? obj->StoredName() : std::string("SceneObject"));
    obj->LoadAsset();
    if (EditorObjectAsset* loaded = obj->LoadedAsset.get()) loaded->mode = EditorObjectAsset::Mode::editor;
    ShowEditorParts(*obj, true);
    // Without a tool instance the object is still created and returned, but no order is kept for
    // it.
    if (instance) {
        // A spawn ignores siblingIndex and isOrdered: it goes first and raises the bound, which
        // keeps the same objects ordered after they shift up by one.
        if (obj->isPlayerSpawn()) {
            placed->transform().SetSiblingIndex(0);
            ++instance->m_lastOrderedIndex;
        } else if (siblingIndex >= 0) {
            // Inserting an ordered object pushes the later ones up, so the bound grows too: with a
            // last index of 3, one restored at 2 makes it 4. A negative siblingIndex skips this
            // branch, and isOrdered then has no effect.
            placed->transform().SetSiblingIndex(siblingIndex);
            if (isOrdered) ++instance->m_lastOrderedIndex;
        }
        if (SelectionMarker* marker = MarkerOf(*obj)) {
            const int index = IndexOf(*obj);
            const bool ordered = index <= instance->m_lastOrderedIndex;
            // An object that joins the order while ordering mode is on must light up like the
            // others, which were lit when the mode was entered.
            if (instance->m_isOrderingObstacles && ordered) marker->SetSelected(true, true);
        }
        if (instance->m_lastOrderedIndex >= 0) instance->UpdateObstacleOrderVisualization();
    }
    return obj;
}

// The Ref is taken by value so that the coroutine owns its copy across the wait, and it is checked
// again afterwards because the object may have been destroyed in the meantime.
engine::Routine SceneObjectsTools::DestroyNextFrame(engine::Ref<engine::GameObject> object) {
    co_await engine::NextFrame();
    if (engine::GameObject* go = object.get()) world().DestroyImmediate(*go);
}

void SceneObjectsTools::DeleteSceneObj(SceneEditorObject* sceneObj, bool createCommand) {
    if (!sceneObj || !instance) return;
    SceneObjectsTools& t = *instance;
    // Index and ordered state are read while the object is still a child of the root; once it is
    // detached, its sibling index says nothing about the course.
    const int index = IndexOf(*sceneObj);
    std::unique_ptr<CommandBase> command;
    if (createCommand) {
        const bool ordered = t.m_lastOrderedIndex >= index;
        // With a tool active, the object may stand in a pose that was never recorded, so the
        // command gets the pose saved before the drag instead.
        if (t.m_currentTool == ToolType::None)
            command =
                std::make_unique<CreateDeleteCommand>(*sceneObj, sceneObj->MyAsset.get(), ordered, true);
        else
            command = std::make_unique<CreateDeleteCommand>(*sceneObj, t.m_preTranslatePosition,
                                                            t.m_preRotateRotation, sceneObj->MyAsset.get(),
                                                            ordered, true);
    }
    // Removing an ordered object closes the gap, so the bound drops by one: with a last index of
    // 3, deleting 2 leaves 0 to 2 ordered. Deleting an unordered object leaves it alone.
    if (t.m_lastOrderedIndex >= index) --t.m_lastOrderedIndex;
    if (t.m_currentSelected.get() == sceneObj) {
        t.m_currentSelected = nullptr;
        t.MenuTarget(nullptr);
    }
    if (t.m_currentPressed.get() == sceneObj) t.m_currentPressed = nullptr;
    engine::GameObject& go = sceneObj->gameObject();
    // Destruction waits a frame, but leaving the root takes effect at once: PlacedObjects no
    // longer returns the object, so the redraw below already leaves it out.
    go.transform().SetParent(nullptr, true);
    t.ListMark(sceneObj->MyAsset.get(), false);
    go.transform().SetPosition(kDeletedPosition);
    t.StartRoutine(t.DestroyNextFrame(&go));
    t.UpdateObstacleOrderVisualization();
    if (command) EditorCommands::AddCommand(std::move(command));
}

void SceneObjectsTools::DeleteCurrentSelected() {
    SceneEditorObject* selected = CurrentSelected();
    if (!selected) return;
    // The course's start point stays: a course without one cannot be saved or ridden.
    if (selected->isPlayerSpawn()) {
        engine::Log::Info("SceneObjectsTools.DeleteCurrentSelected: the start point stays");
        return;
    }
    DeleteSceneObj(selected, true);
}

void SceneObjectsTools::DeleteAll() {
    const std::vector<SceneEditorObject*> placed = PlacedObjects();
    // The group is built before the first deletion, while the objects and the last ordered index
    // still describe the full course.
    auto command = std::make_unique<GroupCreateDeleteCommand>(placed, m_lastOrderedIndex, true);
    // Going backwards keeps the indices of the remaining objects valid. With a spawn at 0 and a
    // last index of 2 among four objects, deleting 3 changes nothing, then 2 and 1 lower it to 1
    // and 0, leaving the spawn ordered. Single deletions record nothing, as the group stands for
    // them all.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (!(*it)->isPlayerSpawn()) DeleteSceneObj(*it, false);
    // With no objects but the spawn there is nothing to undo, so an empty group is not added to
    // the history.
    if (!command->groupedCommands.empty()) EditorCommands::AddCommand(std::move(command));
}

// ---- selection and tools

void SceneObjectsTools::SelectSceneObj(SceneEditorObject* obj) {
    SceneEditorObject* previous = CurrentSelected();
    if (previous && previous != obj) {
        if (SelectionMarker* m = MarkerOf(*previous)) m->SetSelected(false, true);
        ListMark(previous->MyAsset.get(), false);
        if (!obj) MenuTarget(nullptr);
    }
    if (obj && obj != previous) {
        m_preRotateRotation = obj->transform().rotation();
        m_preTranslatePosition = obj->transform().position();
        // Set before SetTool, which reads the selection to find the marker it has to change.
        m_currentSelected = obj;
        ListMark(obj->MyAsset.get(), true);
        MenuTarget(obj);
        if (SelectionMarker* m = MarkerOf(*obj)) m->SetSelectedColor(m->SelectedMarkerDefaulColor, false);
        SetTool(m_currentTool);
    }
    m_currentSelected = obj;
}

void SceneObjectsTools::ForceSelectSceneObj(SceneEditorObject* sceneObj, const InputData& input) {
    m_currentValidInputID = input.InputID();
    m_currentPressed = sceneObj;
    // A fresh object from the list appears under the finger, not at the offset of an older press.
    m_movementToolPressOffset = engine::Vec3(0.0f);
    SelectSceneObj(sceneObj);
}

void SceneObjectsTools::DeselectCurrentSelected() {
    SelectSceneObj(nullptr);
    // SelectSceneObj clears the menu only if something was selected; this covers the case where
    // nothing was.
    MenuTarget(nullptr);
}

void SceneObjectsTools::ShowEditorParts(SceneEditorObject& obj, bool editing) {
    obj.SetSelected(editing);
    if (auto* pick = obj.GetComponent<engine::BoxCollider>()) pick->SetEnabled(editing);
    if (OverlapSensor* sensor = SensorOf(obj)) sensor->gameObject().SetActive(editing);
}

// From here on OnPressed and OnReleased ignore the touch, since no ID is tracked. Unlike
// CancelInput, this leaves the object in its present pose.
void SceneObjectsTools::ForgetPressed() {
    m_currentPressed = nullptr;
    m_currentValidInputID = -1;
}

// The tool is stored even with nothing selected; SelectSceneObj applies it to the marker of the
// next object chosen.
void SceneObjectsTools::SetTool(ToolType type) {
    m_currentTool = type;
    SceneEditorObject* selected = CurrentSelected();
    SelectionMarker* m = selected ? MarkerOf(*selected) : nullptr;
    if (!m) return;
    switch (type) {
    case ToolType::None:
        m->SetSelected(true, true);
        break;
    case ToolType::Rotation:
        m->SetRotationMarker(true);
        break;
    case ToolType::Translation:
        m->SetMovementMarker(true);
        break;
    case ToolType::ObstacleOrdering:
        m->SetSelected(false, true);
        break;
    }
}

// ---- ordering

void SceneObjectsTools::SetOrdered(SceneEditorObject* obj, int index, bool createCommand) {
    if (!obj || !instance) return;
    SceneObjectsTools& t = *instance;
    const int old = IndexOf(*obj);
    ++t.m_lastOrderedIndex;
    obj->transform().SetSiblingIndex(index);
    if (SelectionMarker* m = MarkerOf(*obj)) {
        m->SetSelected(true, true);
        m->SetOrderNumberMarker(true);
    }
    t.UpdateObstacleOrderVisualization();
    if (createCommand) EditorCommands::AddCommand(std::make_unique<SetOrderCommand>(*obj, old, true));
}

void SceneObjectsTools::SetUnordered(SceneEditorObject* obj, int index, bool createCommand) {
    if (!obj || !instance) return;
    SceneObjectsTools& t = *instance;
    const int old = IndexOf(*obj);
    // A negative index means the last ordered slot, which the decrement below turns into the first
    // unordered one. With a last index of 3, the object at 1 goes to 3, those at 2 and 3 slide
    // down to 1 and 2, and the bound becomes 2. Lowering the bound first would place it one slot
    // too early.
    obj->transform().SetSiblingIndex(index < 0 ? t.m_lastOrderedIndex : index);
    if (SelectionMarker* m = MarkerOf(*obj)) {
        m->SetSelected(false, true);
        m->SetOrderNumberMarker(false);
    }
    --t.m_lastOrderedIndex;
    t.UpdateObstacleOrderVisualization();
    if (createCommand) EditorCommands::AddCommand(std::make_unique<SetOrderCommand>(*obj, old, false));
}

void SceneObjectsTools::SetObstacleOrderingMode(bool val) {
    if (!instance) return;
    SceneObjectsTools& t = *instance;
    t.m_isOrderingObstacles = val;
    t.m_currentPressed = nullptr;
    t.m_fadeOrderLine = true;
    SceneEditorObject* selected = t.CurrentSelected();
    const std::vector<SceneEditorObject*> placed = PlacedObjects();
    const int last = std::min(t.m_lastOrderedIndex, static_cast<int>(placed.size()) - 1);
    if (val) {
        if (selected) {
            // SetTool switches off the selected marker, so it runs before the loop below, which
            // lights it again if the object is among the ordered ones.
            t.SetTool(ToolType::ObstacleOrdering);
            t.MenuTarget(nullptr);
        }
        for (int i = 0; i <= last; ++i)
            if (SelectionMarker* m = MarkerOf(*placed[static_cast<size_t>(i)])) m->SetSelected(true, true);
        t.UpdateObstacleOrderVisualization();
    } else {
        if (selected) {
            t.SetTool(ToolType::None);
            if (SelectionMarker* m = MarkerOf(*selected))
                m->SetSelectedColor(m->SelectedMarkerDefaulColor, false);
            t.MenuTarget(selected);
        }
        for (int i = 0; i <= last; ++i) {
            SceneEditorObject* obj = placed[static_cast<size_t>(i)];
            // The selected object keeps the marker just switched on above; the other ordered ones
            // lose theirs.
            if (obj == selected) continue;
            if (SelectionMarker* m = MarkerOf(*obj)) m->SetSelected(false, true);
        }
    }
}

void SceneObjectsTools::UpdateObstacleOrderVisualization() {
    engine::LineRenderer* line = OrderLine();
    const std::vector<SceneEditorObject*> placed = PlacedObjects();
    // The bound is held to the objects present, so the indexing below stays inside the list; the
    // stored value itself is not changed.
    const int last = std::min(m_lastOrderedIndex, static_cast<int>(placed.size()) - 1);
    if (last < 0) {
        if (line) line->SetPositionCount(0);
        return;
    }
    // Holds each object's distance from the start along the line, so colours follow distance
    // rather than number. Gaps of 3 and 1 give 0, 3 and 4, hence gradient positions of 0, 0.75 and
    // 1.
    std::vector<float> along(static_cast<size_t>(last) + 1, 0.0f);
    float total = 0.0f;
    for (int i = 1; i <= last; ++i) {
        total += glm::length(placed[static_cast<size_t>(i)]->transform().position() -
                             placed[static_cast<size_t>(i) - 1]->transform().position());
        along[static_cast<size_t>(i)] = total;
    }
    if (line) {
        line->SetPositionCount(last + 1);
        for (int i = 0; i <= last; ++i)
            line->SetPosition(i, placed[static_cast<size_t>(i)]->transform().position());
    }
    for (int i = 0; i <= last; ++i) {
        SceneEditorObject* obj = placed[static_cast<size_t>(i)];
        SelectionMarker* m = MarkerOf(*obj);
        if (!m) continue;
        if (RendererFader* ring = m->SelectedMarkerFader.get()) ring->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        // All ordered objects at one point: no distance to share out, the start colour for all.
        const float fraction = total > 0.0f ? along[static_cast<size_t>(i)] / total : 0.0f;
        m->SetSelectedColor(m_selectionGradient.Evaluate(fraction), true);
        // While ordering, every ordered obstacle shows its number, not only those ordered just now.
        if (m_isOrderingObstacles)
            m->SetOrderNumberMarker(i, true);
        else if (OrderNumberText* text = m->orderNumberMarkerText.get())
            text->SetText(std::to_string(i));
    }
}

void SceneObjectsTools::Step(float dt) {
    if (!m_preCommand.connected() && EditorCommands::instance)
        m_preCommand = EditorCommands::instance->OnPreCommandCallback.Subscribe([this] {
            if (InputListenersBehaviour* router = listenerHandler.get()) router->CancelLocker(this);
        });
    if (!m_fadeOrderLine) return;
    engine::LineRenderer* line = OrderLine();
    // Fade per frame, independent of the frame rate: at a speed of 2, a full fade takes half a
    // second. Switching the mode midway reverses it from the value reached so far.
    const float step = orderLineFadeSpeed * dt;
    if (m_isOrderingObstacles) {
        if (line) line->gameObject().SetActive(true);
        m_currentFadeValue = std::min(1.0f, m_currentFadeValue + step);
        if (m_currentFadeValue >= 1.0f) m_fadeOrderLine = false;
    } else {
        m_currentFadeValue = std::max(0.0f, m_currentFadeValue - step);
        if (m_currentFadeValue <= 0.0f) {
            m_fadeOrderLine = false;
            // The line is switched off only once it has fully faded, whereas fading in switches it
            // on first; otherwise the fade would not be seen.
            if (line) line->gameObject().SetActive(false);
        }
    }
    // The frame that ends the fade also gets here, so the final alpha of 0 or 1 is written. Only
    // the alpha key is replaced; the colours stay.
    if (line) {
        m_orderLineGradient.SetKeys(m_orderLineGradient.ColorKeys(), {{m_currentFadeValue, 0.0f}});
        line->colorGradient = m_orderLineGradient;
    }
}

// ---- touches

SceneEditorObject* SceneObjectsTools::PickAt(const InputData& input) const {
    if (input.IsOnUI()) return nullptr;
    SceneEditorObject* nearest = nullptr;
    for (const engine::RaycastHit& hit : input.SceneHits()) {
        if (!hit.collider || hit.collider->layer() != sceneObjectsLayer) continue;
        auto* obj = hit.collider->gameObject().GetComponent<SceneEditorObject>();
        if (!obj) continue;
        // Where footprints overlap, the finger takes the selected obstacle: otherwise one that was
        // dropped onto another could never be dragged off it again.
        if (obj == CurrentSelected()) return obj;
        // Keeps the first match, so which object wins depends on the order of SceneHits. The loop
        // goes on in case the selected object comes later.
        if (!nearest) nearest = obj;
    }
    return nearest;
}

bool SceneObjectsTools::OnPressDown(const InputData& input) {
    SceneEditorObject* hit = PickAt(input);
    if (!hit) return false;
    // A second finger takes over the tracking but not the saved pose, so a drag it continues on
    // the same object is still undone to where the first finger began.
    if (m_currentValidInputID < 0) {
        m_preRotateRotation = hit->transform().rotation();
        m_preTranslatePosition = hit->transform().position();
    }
    m_currentPressed = hit;
    m_currentValidInputID = input.InputID();
    if (hit == CurrentSelected()) {
        m_previousPressScreenPosition = input.ScreenPosition();
        m_movementToolPressOffset = engine::Vec3(0.0f);
        for (const engine::RaycastHit& g : input.SceneHits())
            if (g.collider && g.collider->layer() == GROUND_LAYER) {
                // The gap between the object and the ground point under the finger, added back in
                // TranslationStep so the object does not jump to the finger. An object at (5, 0,
                // 5) gripped at (4, 0, 5.5) gives (1, 0, -0.5); with the finger at (6, 0, 6) it
                // stands at (7, 0, 5.5).
                m_movementToolPressOffset = hit->transform().position() - g.point;
                break;
            }
    }
    return false;
}

bool SceneObjectsTools::OnPressed(const InputData& input) {
    if (m_currentValidInputID < 0 || input.InputID() != m_currentValidInputID) return false;
    SceneEditorObject* selected = CurrentSelected();
    if (!selected || m_currentPressed.get() != selected) return false;
    switch (m_currentTool) {
    case ToolType::Rotation:
        RotationStep(input);
        break;
    case ToolType::Translation:
        TranslationStep(input);
        break;
    default:
        return false;
    }
    // Updated after the step, because RotationStep measures the turn from the previous position to
    // the present one.
    m_previousPressScreenPosition = input.ScreenPosition();
    return true;
}

bool SceneObjectsTools::OnReleased(const InputData& input) {
    if (m_currentValidInputID < 0 || input.InputID() != m_currentValidInputID) return false;
    SceneEditorObject* under = PickAt(input);
    // The ID is freed at once, but the pressed object is kept until the end, as the checks below
    // compare it with the selection and with what lies under the finger.
    m_currentValidInputID = -1;
    SceneEditorObject* pressed = m_currentPressed.get();
    if (m_isOrderingObstacles) {
        if (under && !under->isPlayerSpawn()) {
            // A tap toggles: beyond the bound the obstacle joins at the end of the order, within
            // it the obstacle leaves. The spawn is excluded above because it has to stay at index
            // 0.
            if (IndexOf(*under) > m_lastOrderedIndex)
                SetOrdered(under, m_lastOrderedIndex + 1, true);
            else
                SetUnordered(under, -1, true);
        }
    } else {
        SceneEditorObject* selected = CurrentSelected();
        if (selected && selected == pressed) {
            if (m_currentTool == ToolType::Translation) {
                const engine::Vec3 d = selected->transform().position() - m_preTranslatePosition;
                // A tap that moved nothing must not leave an empty step in the history.
                if (glm::dot(d, d) >= kMoveThresholdSq)
                    EditorCommands::AddCommand(
                        std::make_unique<TranslationCommand>(*selected, m_preTranslatePosition));
            } else if (m_currentTool == ToolType::Rotation) {
                // A quaternion and its negative are the same rotation, so the sign of the dot
                // product is dropped; without that, an unturned object could count as turned.
                if (std::fabs(glm::dot(selected->transform().rotation(), m_preRotateRotation)) <=
                    kRotationSameDot)
                    EditorCommands::AddCommand(
                        std::make_unique<RotationCommand>(*selected, m_preRotateRotation));
            }
        }
        // Selecting needs press and release on the same object, so a finger that slides from one
        // obstacle to another leaves the selection alone.
        if (under && under == pressed) SelectSceneObj(under);
    }
    m_currentPressed = nullptr;
    return true;
}

// Puts a half-finished drag back to the pose saved at its start, since no command was recorded for
// it. A selection that is not being held stays where it is.
void SceneObjectsTools::CancelInput() {
    SceneEditorObject* selected = CurrentSelected();
    if ((m_currentTool == ToolType::Rotation || m_currentTool == ToolType::Translation) && selected &&
        selected == m_currentPressed.get())
        selected->transform().SetPositionAndRotation(m_preTranslatePosition, m_preRotateRotation);
    m_currentPressed = nullptr;
    m_currentValidInputID = -1;
}

void SceneObjectsTools::RotationStep(const InputData& input) {
    SceneEditorObject* selected = CurrentSelected();
    engine::Camera* camera = engine::Camera::main();
    if (!selected || !camera) return;
    // The turn is the angle swept around the object's centre on the screen, so it does not depend
    // on how far out the finger is.
    const engine::Vec3 c3 = camera->WorldToScreenPoint(selected->transform().position());
    const engine::Vec2 c(c3.x, c3.y);
    const engine::Vec2 d1 =
        Normalised(c - engine::Vec2(m_previousPressScreenPosition.x, m_previousPressScreenPosition.y));
    const engine::Vec2 d2 = Normalised(c - engine::Vec2(input.ScreenPosition().x, input.ScreenPosition().y));
    float step = 0.0f;
    // A finger right on the centre has no direction, so that step turns nothing.
    if (d1 != engine::Vec2(0.0f) && d2 != engine::Vec2(0.0f)) {
        // Rounding can push the dot product just past 1, where acos returns NaN and would spoil
        // the object's angles; hence the clamp.
        step = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f)) * engine::kRad2Deg;
        // About the screen's -z: a finger circling clockwise turns the obstacle clockwise seen
        // from above.
        const float cross = d1.x * d2.y - d1.y * d2.x;
        // The cross product gives the sense of the turn, which acos cannot. A finger going from
        // (1, 0) to (0, 1) around the centre has d1 = (-1, 0) and d2 = (0, -1): the cross product
        // is 1, so the 90 degrees become -90.
        if (cross > 0.0f) step = -step;
    }
    const engine::Vec3 e = selected->transform().localEulerAngles();
    // Only y changes, so any tilt about the other two axes is kept.
    selected->transform().SetLocalEulerAngles({e.x, e.y + step, e.z});
}

void SceneObjectsTools::TranslationStep(const InputData& input) {
    SceneEditorObject* selected = CurrentSelected();
    if (!selected) return;
    // The first hit on the ground layer decides; obstacles under the finger, including the dragged
    // one, are passed over.
    for (const engine::RaycastHit& hit : input.SceneHits())
        if (hit.collider && hit.collider->layer() == GROUND_LAYER) {
            selected->transform().SetPosition(hit.point + m_movementToolPressOffset);
            return;
        }
    // Off the ground the object stays where it last was.
}
