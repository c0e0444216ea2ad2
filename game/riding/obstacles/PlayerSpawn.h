#pragma once
// PlayerSpawn: the start point placed in every course (record 0 of a course file). Makes the
// ridden horse from its rig template when a run needs one. Lives inside its placed object; the
// horse it made belongs to the course manager.
#include "game/courses/EditorObjectAsset.h"

#include <string>

class CourseRider;

class PlayerSpawn : public EditorObjectAsset {
public:
    // Template path of the ridden horse rig ("riding/HorseRig" is templates/riding/HorseRig.json).
    std::string playerTemplate;
    engine::Ref<engine::GameObject> marker;
    engine::Ref<engine::GameObject> player;

    void VisitFields(engine::FieldArchive& a) override;
    bool isPlayerSpawn() const override { return true; }

    // Makes the horse under `parent` at this spawn's world position and rotation. Null (with an
    // error) when the template is missing or carries no PlayerController.
    CourseRider* SpawnPlayer(engine::Transform* parent);
    void SetMarkerVisible(bool visible);
    // The start marker stands while the course is edited and goes for a ride.
    void Initialize() override { SetMarkerVisible(mode == Mode::editor); }
};
