/*
 * Turns a placed object's template into a live child in the scene and answers questions about that
 * template. MyAsset is looked up on every call, so an object without a template answers false or
 * an empty name, and LoadAsset does nothing.
 */
#include "game/courses/EditorObjectAsset.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/core/physics/PhysicsBodies.h"

bool SceneEditorObject::isPlayerSpawn() const {
    const EditorObjectAsset* asset = MyAsset.get();
    return asset && asset->isPlayerSpawn();
}

std::string SceneEditorObject::StoredName() const {
    const EditorObjectAsset* asset = MyAsset.get();
    if (!asset) return {};
    return assetName.empty() ? asset->gameObject().name() : assetName;
}

void SceneEditorObject::LoadAsset() {
    EditorObjectAsset* asset = MyAsset.get();
    if (!asset) return;
    const engine::GameObject& original = asset->gameObject();
    engine::GameObject& copy = engine::Instantiate(original, &transform(), false);
    copy.SetName(StoredName());
    // Zeroing the local pose puts the copy exactly where the placed object stands, whatever pose
    // the template has.
    copy.transform().SetLocalPosition(engine::Vec3(0.0f));
    copy.transform().SetLocalRotation(engine::QuatIdentity());
    PhysicsBodies::SetAllKinematic(copy, true);
    LoadedAsset = copy.GetComponent<EditorObjectAsset>();
    // Listeners receive the template, not the copy; LoadedAsset is already set when they run.
    OnAssetLoaded.Raise(asset);
}

void SceneEditorObject::SetAsGoalObject(bool show) {
    if (engine::GameObject* goal = goalObject.get()) goal->SetActive(show);
}

void SceneEditorObject::SetSelected(bool selected) {
    if (engine::GameObject* marker = selectionMarker.get()) marker->SetActive(selected);
}

void SceneEditorObject::OnDestroyed() {
    OnAssetDestroyed.Raise(MyAsset.get());
}
