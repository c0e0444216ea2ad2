#pragma once
// BasicSceneLogic: the logic of one parcours (location) scene. Builds the selected course from its
// file into the scene under the obstacle root, switches the scene between course selection,
// riding and editing, saves edited courses and drives the crowd. One per parcours scene, published
// as instance from creation until destruction or Unset; owns the course data it loaded and the
// placed objects it made.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/IScreens.h"
#include "game/courses/AssetsDictionary.h"
#include "game/courses/CourseData.h"
#include "game/session/scene/SceneTypes.h"

#include <optional>
#include <string>
#include <vector>

// One authored entry of the location's asset dictionary.
struct AuthoredAssetPath {
    std::string path;
    std::string name;
    void VisitFields(engine::FieldArchive& a) {
        a("path", path);
        a("name", name);
    }
};

class BasicSceneLogic : public engine::Component, public IParcoursScene {
public:
    // Set at creation, cleared at destruction.
    static inline BasicSceneLogic* instance = nullptr;
    static constexpr float kDegToRad = 0.017453292f;

    engine::Ref<engine::GameObject> obstacleRoot;
    engine::Ref<engine::GameObject> preStartCameraAnimation;
    engine::Ref<engine::GameObject> courseSelectionCameraAnimation;
    engine::Ref<engine::GameObject> hoofParticles;
    // The crowd's animated object (integer parameter "cheer").
    engine::Ref<engine::GameObject> publicCheeringAnimator;
    std::vector<AuthoredAssetPath> assetDataMap;
    // Template path of the placed-object holder; a bare holder is made when it is missing.
    std::string SceneObjectTemplate;

    void VisitFields(engine::FieldArchive& a) override;

    static void SetSceneState(SceneState state);
    static SceneState CurrentState() { return instance ? instance->m_state : SceneState::undef; }
    static void SetPublicCheering(int32_t cheer);
    static SaveResult SaveNewCourse(const std::string& name, int32_t targetTime, int32_t lastOrderedObstacle);
    static SaveResult SaveCurrentCourse(int32_t completionTimeTarget, int32_t lastOrderedObstacleIndex);
    static SaveResult SaveCurrentCourse();
    // Saves the placed objects as a new course of the player's, keeping the current target time
    // and order (the editor's save as; also used by scenarios).
    static SaveResult SaveCurrentCourseAs(const std::string& name);
    // The riding camera looks at the course as the course list shows it (after a ride, before a
    // test ride).
    static void ShowCourseSelectionCamera();
    // Forgets the instance (the world map does this when leaving the location).
    static void Unset();

    engine::GameObject* ObstacleRoot() const { return obstacleRoot.get(); }
    int32_t SceneObjectsCount() const;
    engine::GameObject* PreStartCameraAnimation() const { return preStartCameraAnimation.get(); }
    engine::GameObject* CourseSelectionCameraAnimation() const override {
        return courseSelectionCameraAnimation.get();
    }
    engine::GameObject* SceneSpecificHoofParticles() const { return hoofParticles.get(); }
    const CourseData* CurrentCourseData() const {
        return m_currentCourseData ? &*m_currentCourseData : nullptr;
    }
    const AssetsDictionary& assets() const { return m_assets; }
    // The crowd's current "cheer" value (-1 calm).
    int32_t publicCheer() const { return m_cheer; }

    // Reads the course named by the selection and places its objects; public for the editor's
    // test ride and for tests.
    void LoadCourse();
    void DestroyCourse();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Apply(SceneState state);
    engine::GameObject& MakePlacedObject(const std::string& name);
    std::vector<PlacedCourseObject> CollectPlaced() const;

    AssetsDictionary m_assets;
    std::optional<CourseData> m_currentCourseData;
    std::vector<engine::Ref<engine::GameObject>> m_currentObstacles;
    SceneState m_state = SceneState::undef;
    int32_t m_cheer = -1;
    double m_createdAt = 0.0;
};
