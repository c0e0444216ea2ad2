#pragma once
// EditorCommands: the editor's undo history. One linear list of commands while a course is open
// in the editor, newest first; `currentIndex` counts the undone ones at its head. Adding a change
// drops what could have been redone. Commands never hold placed objects (an undone deletion and a
// redone creation make new ones); they name an object by its parent and its index there, which
// holds because the history is strictly linear.
//
// A component of the editor scene; the history lives in it, reachable through `instance` while it
// exists, and is emptied when it is created, destroyed, and whenever the course leaves the scene
// (it offers itself as the world's IEditorHistory while it lives).
// Undo and redo call the tools with recording off, so they never add commands themselves.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/IScreens.h"

#include <memory>
#include <vector>

class EditorObjectAsset;
class SceneEditorObject;

class Command {
public:
    virtual ~Command() = default;
    // Set on the one command after which the course was last saved.
    bool IsValidSaveState = false;
};

class CommandBase : public Command {
public:
    virtual void Redo() = 0;
    virtual void Undo() = 0;
};

class TranslationCommand : public CommandBase {
public:
    TranslationCommand(SceneEditorObject& target, const engine::Vec3& fromPos);
    void Redo() override;
    void Undo() override;

    engine::Ref<engine::GameObject> parent;
    int childIndex = -1;
    engine::Vec3 fromPosition{0.0f}, toPosition{0.0f};
};

class RotationCommand : public CommandBase {
public:
    RotationCommand(SceneEditorObject& target, const engine::Quat& fromRot);
    void Redo() override;
    void Undo() override;

    engine::Ref<engine::GameObject> parent;
    int childIndex = -1;
    engine::Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
};

class CreateDeleteCommand : public CommandBase {
public:
    CreateDeleteCommand(SceneEditorObject& created, EditorObjectAsset* asset, bool ordered, bool deleted);
    CreateDeleteCommand(SceneEditorObject& created, const engine::Vec3& prePosition,
                        const engine::Quat& preRotation, EditorObjectAsset* asset, bool ordered,
                        bool deleted);
    void Redo() override;
    void Undo() override;

    engine::Ref<EditorObjectAsset> fromAsset;
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Ref<engine::GameObject> parent;
    int childIndex = -1;
    bool isDeleteCommand = false;
    bool isOrdered = false;

private:
    void Create();
    void Delete();
};

class GroupCreateDeleteCommand : public CommandBase {
public:
    GroupCreateDeleteCommand(const std::vector<SceneEditorObject*>& sceneObjects, int lastOrderedIndex,
                             bool deleted);
    void Redo() override;
    void Undo() override;

    std::vector<std::unique_ptr<CreateDeleteCommand>> groupedCommands; // ascending index order
    bool wasDeleteCommand = false;
};

class SetOrderCommand : public CommandBase {
public:
    SetOrderCommand(SceneEditorObject& target, int oldIndex, bool order);
    void Redo() override;
    void Undo() override;

    engine::Ref<engine::GameObject> parent;
    int fromIndex = -1, toIndex = -1;
    bool isOrderCommand = false;
};

// What the history asks of the editor screen: leave ordering mode before a move, turn or
// placement is undone or redone, enter it before an order change is. Without a screen the
// history switches the tools' ordering mode itself.
class IEditorOrderMode {
public:
    virtual ~IEditorOrderMode() = default;
    virtual void SwitchToObstacleOrderMode() = 0;
    virtual void ExitObstacleOrderMode(bool isFirstStart) = 0;
};

class EditorCommands : public engine::Component, public IEditorHistory {
public:
    static inline EditorCommands* instance = nullptr;

    // The object carrying the IEditorOrderMode of the editor screen.
    engine::Ref<engine::GameObject> orderModeOwner;

    // Raised before every undo and redo (the tools drop a claimed touch).
    engine::Event<> OnPreCommandCallback;
    engine::Event<> OnBeforeCommandAddedCallback;
    engine::Event<> OnCommandAddedCallback;
    engine::Event<> OnUndoCommandCallback;
    engine::Event<> OnRedoCommandCallback;

    void VisitFields(engine::FieldArchive& a) override;

    static bool CanUndo();
    static bool CanRedo();
    static int CurrentCommandIndex();
    static int CommandCount();
    // The newest command in effect (the one the next undo reverts), or none.
    static Command* GetCurrentCommand();
    // Whether the history still holds this command (a mark may outlive a dropped one).
    static bool Holds(const Command* command);
    static void AddCommand(std::unique_ptr<CommandBase> command);
    static void Undo();
    static void Redo();
    static void ClearCommands();
    // The scene flow empties the history through the world's services when the course goes.
    void Clear() override { ClearCommands(); }
    void ext_Undo() { Undo(); }
    void ext_Redo() { Redo(); }

    // Used by the commands.
    static void LeaveOrderingMode();
    static void EnterOrderingMode();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // Oldest first, so adding and dropping the newest is cheap; position p of the history (0 =
    // newest) is m_commands[size - 1 - p].
    std::vector<std::unique_ptr<CommandBase>> m_commands;
    int m_currentIndex = 0;
};
