/*
 * Counts how many other footprints touch this one and shows the box while the count is above zero.
 * Trigger enters and exits move the count, disabling clears it, and the fitting step gives the
 * box, the sensor and the pick volume the same size and centre so that what is seen, tested and
 * touched agree.
 */
#include "game/editor/OverlapSensor.h"

#include "engine/core/GameObject.h"

void OverlapSensor::VisitFields(engine::FieldArchive& a) {
    a("sensorCollider", sensorCollider);
    a("myRenderer", myRenderer);
    a("holder", holder);
    a("visualObject", visualObject);
}

void OverlapSensor::OnStarted() {
    if (engine::MeshRenderer* r = myRenderer.get()) r->material().color = red;
    // Counts that arrived before the first frame stand; the box follows them.
    ShowBox(m_overlapCount > 0);
    FitToAsset();
}

void OverlapSensor::OnDisabled() {
    m_overlapCount = 0;
    ShowBox(false);
}

void OverlapSensor::FitToAsset() {
    SceneEditorObject* owner = holder.get();
    EditorObjectAsset* asset = owner ? owner->LoadedAsset.get() : nullptr;
    if (!asset) return;
    const EditorOverlapArea& area = asset->editorOverlapArea;
    if (engine::GameObject* box = visualObject.get()) {
        box->transform().SetLocalScale(area.size);
        box->transform().SetLocalPosition(area.center);
    }
    if (engine::BoxCollider* sensor = sensorCollider.get()) {
        sensor->SetSize(area.size);
        sensor->SetCenter(area.center);
    }
    // The pick volume of the placed object is the same footprint, so a finger anywhere on the
    // obstacle's ground area takes it.
    if (auto* pick = owner->GetComponent<engine::BoxCollider>()) {
        pick->SetSize(area.size);
        pick->SetCenter(area.center);
    }
}

bool OverlapSensor::IsSensor(const engine::Collider& other) {
    const OverlapSensor* sensor = other.gameObject().GetComponent<OverlapSensor>();
    // Having the component is not enough: the collider must be the very one its sensor uses, so
    // another collider on the same object is not counted.
    return sensor && sensor->sensorCollider.get() == &other;
}

void OverlapSensor::ShowBox(bool show) {
    if (engine::GameObject* box = visualObject.get()) box->SetActive(show);
}

void OverlapSensor::OnTriggerEnter(engine::Collider& other) {
    if (&other == sensorCollider.get() || !IsSensor(other)) return;
    ++m_overlapCount;
    ShowBox(true);
}

void OverlapSensor::OnTriggerExit(engine::Collider& other) {
    if (&other == sensorCollider.get() || !IsSensor(other)) return;
    // Tested before the decrement: going from 2 to 1 keeps the box, going from 1 to 0 hides it. An
    // exit arriving at 0 leaves the count at 0.
    if (m_overlapCount == 1) ShowBox(false);
    if (m_overlapCount > 0) --m_overlapCount;
}
