/*
 * Registers the editor's component types with the engine's component registry, each under a text
 * name that equals its class name. OrderNumberText, EditorListScrollRekt and SpawnUIEditorObject
 * have no include of their own here; they come in through the headers of the other components.
 */
#include "game/courses/editor/EditorSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/cameras/EditorCameraHandler.h"
#include "game/cameras/SceneCameraTool.h"
#include "game/courses/editor/CourseEditor.h"
#include "game/courses/editor/EditorCommands.h"
#include "game/courses/editor/EditorObjectSelectedMenu.h"
#include "game/courses/editor/EditorObjectsList.h"
#include "game/courses/editor/EditorSession.h"
#include "game/courses/editor/ObjectListTools.h"
#include "game/courses/editor/OverlapSensor.h"
#include "game/courses/editor/RendererFader.h"
#include "game/courses/editor/SceneObjectsTools.h"
#include "game/courses/editor/SelectionMarker.h"
#include "game/courses/editor/UiEditorObject.h"

void RegisterEditorComponents() {
    // Held by reference: the registrations go into the one shared registry and outlast this call.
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
    // The name is plain text that the compiler does not compare with the class, so renaming the
    // class leaves the registered name as it was.
    r.Register<EditorListScrollRekt>("EditorListScrollRekt");
    r.Register<UiEditorObject>("UiEditorObject");
    r.Register<SpawnUIEditorObject>("SpawnUIEditorObject");
    r.Register<EditorObjectSelectedMenu>("EditorObjectSelectedMenu");
}
