/*
 * Ties the editor's component types to the names they are registered under, in one pass over the
 * shared registry.
 */
#include "game/editor/EditorSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/editor/CourseEditor.h"
#include "game/editor/EditorCameraHandler.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorObjectSelectedMenu.h"
#include "game/editor/EditorObjectsList.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ObjectListTools.h"
#include "game/editor/OverlapSensor.h"
#include "game/editor/RendererFader.h"
#include "game/editor/SceneCameraTool.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/editor/SelectionMarker.h"
#include "game/editor/UiEditorObject.h"

// Each name is the class name letter for letter, including the spelling of `EditorListScrollRekt`.
// The string and the type are separate arguments, so renaming a class does not change its
// registered name; anything that looks a component up by name depends on the string staying the
// same. A new editor component that is to be found by name needs its own line here.
void RegisterEditorComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<RendererFader>("RendererFader");
    r.Register<SelectionMarker>("SelectionMarker");
    r.Register<OrderNumberText>("OrderNumberText");
    r.Register<OverlapSensor>("OverlapSensor");
    r.Register<SceneObjectsTools>("SceneObjectsTools");
    r.Register<EditorCommands>("EditorCommands");
    r.Register<ObjectListTools>("ObjectListTools");
    r.Register<EditorSession>("EditorSession");
    r.Register<EditorCameraHandler>("EditorCameraHandler");
    r.Register<SceneCameraTool>("SceneCameraTool");
    r.Register<CourseEditor>("CourseEditor");
    r.Register<EditorObjectsList>("EditorObjectsList");
    r.Register<EditorListScrollRekt>("EditorListScrollRekt");
    r.Register<UiEditorObject>("UiEditorObject");
    r.Register<SpawnUIEditorObject>("SpawnUIEditorObject");
    r.Register<EditorObjectSelectedMenu>("EditorObjectSelectedMenu");
}
