#pragma once
// OverlapSensor: the footprint of one placed object in the editor. A trigger box the size of the
// obstacle's editorOverlapArea counts the other placed objects' footprints inside it and shows a
// half-transparent red box while any is there; a course with an overlap cannot be saved. Only
// other sensors count: an obstacle's own bars and posts stand inside its own footprint.
//
// On a child of the placed-object template; lives with its placed object. Fits itself (and the
// placed object's pick volume) to the obstacle when it starts.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldArchive.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/courses/IFootprintSensor.h"

class OverlapSensor : public IFootprintSensor, public engine::IPhysicsListener {
public:
    static constexpr engine::Color red{1.0f, 0.0f, 0.0f, 0.5f};

    engine::Ref<engine::BoxCollider> sensorCollider;
    engine::Ref<engine::MeshRenderer> myRenderer;
    engine::Ref<SceneEditorObject> holder;
    engine::Ref<engine::GameObject> visualObject;

    void VisitFields(engine::FieldArchive& a) override;

    int OverlapCount() const override { return m_overlapCount; }
    // Sizes the sensor, the red box and the holder's pick volume to the obstacle's footprint.
    void FitToAsset();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void OnStarted() override;
    // Switched off (a ride, a closed editor), its pairs end without exits: start again from none.
    void OnDisabled() override;

private:
    static bool IsSensor(const engine::Collider& other);
    void ShowBox(bool show);

    int m_overlapCount = 0;
};
