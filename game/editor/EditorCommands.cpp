/*
 * Records editor changes as commands and plays them backwards or forwards. A command takes the
 * parent, the sibling index and the values it needs when it is built, and looks the object up
 * again by that index when it runs. Before touching the scene it leaves or enters ordering mode,
 * as its kind requires. AddCommand, Undo and Redo work on the list of the current instance and
 * raise events around each step, so listeners can follow the history.
 */
#include "game/editor/EditorCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/services/GameServices.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/editor/SceneObjectsTools.h"

namespace {

engine::GameObject* ParentOf(SceneEditorObject& target) {
    engine::Transform* p = target.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// The index is tested for being negative before the cast, which would turn -1 into a huge unsigned
// value. A child without a SceneEditorObject counts as not found too.
SceneEditorObject* ChildAt(const engine::Ref<engine::GameObject>& parent, int index) {
    engine::GameObject* p = parent.get();
    engine::Transform* child =
        p && index >= 0 ? p->transform().GetChild(static_cast<size_t>(index)) : nullptr;
    SceneEditorObject* obj = child ? child->gameObject().GetComponent<SceneEditorObject>() : nullptr;
    // A history that no longer matches the scene is a fault of ours; say so and change nothing.
    if (!obj) engine::Log::Error("EditorCommands: no placed object at index " + std::to_string(index));
    return obj;
}

} // namespace

// ---- commands

TranslationCommand::TranslationCommand(SceneEditorObject& target, const engine::Vec3& fromPos)
    : parent(ParentOf(target)), childIndex(target.transform().GetSiblingIndex()), fromPosition(fromPos),
      toPosition(target.transform().position()) {}

// The constructor reads toPosition from the target, so the command has to be built after the move,
// with the starting position passed in.
void TranslationCommand::Undo() {
    EditorCommands::LeaveOrderingMode();
    if (SceneEditorObject* obj = ChildAt(parent, childIndex)) obj->transform().SetPosition(fromPosition);
}

void TranslationCommand::Redo() {
    EditorCommands::LeaveOrderingMode();
    if (SceneEditorObject* obj = ChildAt(parent, childIndex)) obj->transform().SetPosition(toPosition);
}

RotationCommand::RotationCommand(SceneEditorObject& target, const engine::Quat& fromRot)
    : parent(ParentOf(target)), childIndex(target.transform().GetSiblingIndex()), fromRotation(fromRot),
      toRotation(target.transform().rotation()) {}

void RotationCommand::Undo() {
    EditorCommands::LeaveOrderingMode();
    if (SceneEditorObject* obj = ChildAt(parent, childIndex)) obj->transform().SetRotation(fromRotation);
}

void RotationCommand::Redo() {
    EditorCommands::LeaveOrderingMode();
    if (SceneEditorObject* obj = ChildAt(parent, childIndex)) obj->transform().SetRotation(toRotation);
}

CreateDeleteCommand::CreateDeleteCommand(SceneEditorObject& created, EditorObjectAsset* asset, bool ordered,
                                         bool deleted)
    : CreateDeleteCommand(created, created.transform().position(), created.transform().rotation(), asset,
                          ordered, deleted) {}

// Takes a pose that may differ from the object's present one. The parent and index are still read
// from the object, so a deletion must be recorded while it is in its place.
CreateDeleteCommand::CreateDeleteCommand(SceneEditorObject& created, const engine::Vec3& prePosition,
                                         const engine::Quat& preRotation, EditorObjectAsset* asset,
                                         bool ordered, bool deleted)
    : fromAsset(asset), position(prePosition), rotation(preRotation), parent(ParentOf(created)),
      childIndex(created.transform().GetSiblingIndex()), isDeleteCommand(deleted), isOrdered(ordered) {}

// The stored index is passed on because other commands in the history find the recreated object by
// it.
void CreateDeleteCommand::Create() {
    SceneObjectsTools::CreateSceneObject(fromAsset.get(), position, rotation, childIndex, isOrdered);
}

// The false keeps this deletion out of the history. A command added from inside an undo or redo
// would make AddCommand drop undone entries while one of them is running.
void CreateDeleteCommand::Delete() {
    if (SceneEditorObject* obj = ChildAt(parent, childIndex)) SceneObjectsTools::DeleteSceneObj(obj, false);
}

void CreateDeleteCommand::Undo() {
    EditorCommands::LeaveOrderingMode();
    if (isDeleteCommand)
        Create();
    else
        Delete();
}

void CreateDeleteCommand::Redo() {
    EditorCommands::LeaveOrderingMode();
    if (isDeleteCommand)
        Delete();
    else
        Create();
}

GroupCreateDeleteCommand::GroupCreateDeleteCommand(const std::vector<SceneEditorObject*>& sceneObjects,
                                                   int lastOrderedIndex, bool deleted)
    : wasDeleteCommand(deleted) {
    // The commands keep the order of the input, and Undo and Redo rely on it ascending by sibling
    // index. Null entries and the player spawn get no command.
    for (SceneEditorObject* obj : sceneObjects) {
        if (!obj || obj->isPlayerSpawn()) continue;
        // Ordered objects come first among the siblings: with lastOrderedIndex 2, indices 0 to 2
        // are ordered and 3 is not, and -1 means none is.
        const bool ordered = lastOrderedIndex >= obj->transform().GetSiblingIndex();
        groupedCommands.push_back(
            std::make_unique<CreateDeleteCommand>(*obj, obj->MyAsset.get(), ordered, deleted));
    }
}

void GroupCreateDeleteCommand::Undo() {
    // A deletion comes back in ascending index order, so every index is free when its turn comes.
    if (wasDeleteCommand)
        for (auto& c : groupedCommands)
            c->Undo();
    else
        for (auto it = groupedCommands.rbegin(); it != groupedCommands.rend(); ++it)
            (*it)->Undo();
}

// Deletes from the highest index down, because removing a child shifts the later ones. Taking 1
// before 2 would leave the second object at 1, and the lookup at 2 would hit its neighbour.
void GroupCreateDeleteCommand::Redo() {
    if (wasDeleteCommand)
        for (auto it = groupedCommands.rbegin(); it != groupedCommands.rend(); ++it)
            (*it)->Redo();
    else
        for (auto& c : groupedCommands)
            c->Redo();
}

SetOrderCommand::SetOrderCommand(SceneEditorObject& target, int oldIndex, bool order)
    : parent(ParentOf(target)), fromIndex(oldIndex), toIndex(target.transform().GetSiblingIndex()),
      isOrderCommand(order) {}

// The object now sits at toIndex, so it is looked up there and sent back to fromIndex by the
// opposite operation. Redo swaps the two indices.
void SetOrderCommand::Undo() {
    EditorCommands::EnterOrderingMode();
    SceneEditorObject* obj = ChildAt(parent, toIndex);
    if (!obj) return;
    if (isOrderCommand)
        SceneObjectsTools::SetUnordered(obj, fromIndex, false);
    else
        SceneObjectsTools::SetOrdered(obj, fromIndex, false);
}

void SetOrderCommand::Redo() {
    EditorCommands::EnterOrderingMode();
    SceneEditorObject* obj = ChildAt(parent, fromIndex);
    if (!obj) return;
    if (isOrderCommand)
        SceneObjectsTools::SetOrdered(obj, toIndex, false);
    else
        SceneObjectsTools::SetUnordered(obj, toIndex, false);
}

// ---- the history

void EditorCommands::VisitFields(engine::FieldArchive& a) {
    a("orderModeOwner", orderModeOwner);
}

void EditorCommands::OnCreated() {
    instance = this;
    // ClearCommands acts through instance, so instance has to be set first.
    ClearCommands();
    ProvideLink<IEditorHistory>(world(), this);
}

void EditorCommands::OnDestroyed() {
    WithdrawLink<IEditorHistory>(world(), this);
    // Clears its own members directly, since instance may already point to another history, which
    // must keep its commands and stay published.
    m_commands.clear();
    m_currentIndex = 0;
    if (instance == this) instance = nullptr;
}

bool EditorCommands::CanUndo() {
    return instance && instance->m_currentIndex < static_cast<int>(instance->m_commands.size());
}

bool EditorCommands::CanRedo() {
    return instance && instance->m_currentIndex > 0;
}

int EditorCommands::CurrentCommandIndex() {
    return instance ? instance->m_currentIndex : 0;
}

int EditorCommands::CommandCount() {
    return instance ? static_cast<int>(instance->m_commands.size()) : 0;
}

// Compares addresses without dereferencing the argument, so a pointer to a command already
// destroyed can be passed.
bool EditorCommands::Holds(const Command* command) {
    if (!instance || !command) return false;
    for (const auto& c : instance->m_commands)
        if (c.get() == command) return true;
    return false;
}

Command* EditorCommands::GetCurrentCommand() {
    if (!instance) return nullptr;
    const int n = static_cast<int>(instance->m_commands.size());
    const int i = instance->m_currentIndex;
    if (i < 0 || i >= n) return nullptr;
    // The list runs oldest first, so undone commands are at its back. With 5 commands and 2
    // undone, the result is element 2. The history keeps ownership, and the pointer dies when the
    // command is dropped or cleared.
    return instance->m_commands[static_cast<size_t>(n - 1 - i)].get();
}

void EditorCommands::AddCommand(std::unique_ptr<CommandBase> command) {
    if (!command) return;
    if (!instance) {
        engine::Log::Warning("EditorCommands: no history in this scene; the change cannot be undone");
        return;
    }
    // Raised before the undone commands are dropped, so listeners still see the old history and
    // its current command.
    instance->OnBeforeCommandAddedCallback.Raise();
    // Each undone command is one element at the back: with 5 commands and 2 undone, 3 remain and
    // the new one becomes the fourth.
    while (instance->m_currentIndex > 0 && !instance->m_commands.empty()) {
        instance->m_commands.pop_back();
        --instance->m_currentIndex;
    }
    instance->m_currentIndex = 0;
    instance->m_commands.push_back(std::move(command));
    instance->OnCommandAddedCallback.Raise();
}

void EditorCommands::Undo() {
    if (!CanUndo()) return;
    EditorCommands& h = *instance;
    h.OnPreCommandCallback.Raise();
    const size_t pos = h.m_commands.size() - 1 - static_cast<size_t>(h.m_currentIndex);
    h.m_commands[pos]->Undo();
    // Counted only after the command has run, so during its Undo it is still the current command.
    ++h.m_currentIndex;
    h.OnUndoCommandCallback.Raise();
}

void EditorCommands::Redo() {
    if (!CanRedo()) return;
    EditorCommands& h = *instance;
    h.OnPreCommandCallback.Raise();
    // Stepping back first makes the index point at the command undone last. With 5 commands and 2
    // undone, the index becomes 1 and element 3 is redone.
    --h.m_currentIndex;
    const size_t pos = h.m_commands.size() - 1 - static_cast<size_t>(h.m_currentIndex);
    h.m_commands[pos]->Redo();
    h.OnRedoCommandCallback.Raise();
}

// Destroys the commands without raising an event, so listeners are not told that undo and redo are
// gone.
void EditorCommands::ClearCommands() {
    if (!instance) return;
    instance->m_commands.clear();
    instance->m_currentIndex = 0;
}

namespace {

// Gives null without a history, an owner or the interface on it, and the callers then switch the
// mode through SceneObjectsTools.
IEditorOrderMode* OrderMode() {
    engine::GameObject* owner =
        EditorCommands::instance ? EditorCommands::instance->orderModeOwner.get() : nullptr;
    return owner ? owner->GetComponent<IEditorOrderMode>() : nullptr;
}

} // namespace

// The screen is asked even when ordering is already off, while the fallback checks the tools'
// state first and does nothing if there is no change to make.
void EditorCommands::LeaveOrderingMode() {
    if (IEditorOrderMode* mode = OrderMode()) return mode->ExitObstacleOrderMode(false);
    if (SceneObjectsTools* tools = SceneObjectsTools::instance; tools && tools->IsOrderingObstacles())
        SceneObjectsTools::SetObstacleOrderingMode(false);
}

void EditorCommands::EnterOrderingMode() {
    if (IEditorOrderMode* mode = OrderMode()) return mode->SwitchToObstacleOrderMode();
    if (SceneObjectsTools* tools = SceneObjectsTools::instance; tools && !tools->IsOrderingObstacles())
        SceneObjectsTools::SetObstacleOrderingMode(true);
}
