#pragma once
// Obstacle: one jumpable obstacle of a course (vertical, oxer, wall, water). Sits on the root of
// an obstacle template instance inside a placed object; lives as long as that placed object. The
// course manager numbers the obstacles of a run and asks each to reset its loose pieces; the horse
// reads its jump data when it faces it.
#include "game/courses/EditorObjectAsset.h"
#include "game/riding/obstacles/JumpData.h"

#include <cstdint>
#include <string>

class Obstacle : public EditorObjectAsset {
public:
    // Physics layer of bars, and the support colliders bars rest on.
    static constexpr int obstacleBarLayer = 21;
    static constexpr engine::Vec3 supportSize{0.075f, 0.025f, 0.075f};
    static constexpr const char* baseBarPath = "BarPrefabs/";
    static constexpr float barLength = 2.8f;
    // Physics layer of merged scenery meshes.
    static constexpr int combinedMeshLayer = 25;

    JumpData jumpData;
    engine::Ref<engine::GameObject> arrow;
    int32_t jumpOrder = -1;
    bool useBarSupports = true;
    engine::Ref<engine::GameObject> barRoot;
    bool IsInError = false;

    void VisitFields(engine::FieldArchive& a) override;

    // Clears the fault and puts every active piece back where it started; pieces fall when hit only
    // in a ride (playable mode), never while edited.
    void Initialize() override;
    void ShowUserInterface();
    void HideUserInterface();
    void SetErrorState() { IsInError = true; }

    // Content preparation: replaces the placeholder children of barRoot by bar templates named
    // like them (BarPrefabs/<name>), each with two support boxes under its ends.
    void CreateBars();
    // Merging meshes needs mesh renderers, which the engine does not have yet; kept as the seam
    // where merging will go, it leaves the obstacle unchanged.
    void CombineMeshes() {}

protected:
    void OnCreated() override;
};
