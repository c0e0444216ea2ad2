/*
 * Turns a selected course file into obstacle objects under one root, and turns those objects back
 * into a saved course. SetSceneState drives it: Apply clears the course for the course selection
 * and otherwise calls LoadCourse, which gives each record an object with a SceneEditorObject on
 * it. Riding keeps the objects the editor worked on, so unsaved changes are still there in a test
 * ride. Saving goes the other way: CollectPlaced lists the objects as they stand now and the
 * course data writes that list. The static methods work on the published instance, and the save
 * methods answer FILEERROR without one.
 */
#include "game/session/scene/BasicSceneLogic.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerFolder.h"

#include "game/cameras/CamOptions.h"
#include "game/cameras/CameraAnimation.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/IUIStates.h"
#include "game/courses/CourseSaveData.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/courses/IFootprintSensor.h"
#include "game/courses/UserCourseSave.h"
#include "game/session/Game.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/session/scene/SceneSpecificData.h"
#include <cmath>
#include <filesystem>

void BasicSceneLogic::VisitFields(engine::FieldArchive& a) {
    a("obstacleRoot", obstacleRoot);
    a("preStartCameraAnimation", preStartCameraAnimation);
    a("courseSelectionCameraAnimation", courseSelectionCameraAnimation);
    a("hoofParticles", hoofParticles);
    a("publicCheeringAnimator", publicCheeringAnimator);
    a("assetDataMap", assetDataMap);
    a("SceneObjectTemplate", SceneObjectTemplate);
}

void BasicSceneLogic::OnCreated() {
    instance = this;
    // Before the game state turns to `parcours`: the player camera then asks for the view.
    ProvideLink<IParcoursScene>(world(), this);
    m_createdAt = time().realtimeSinceStartup();
    // GenerateFromSerializedValues takes no arguments, so the dictionary's own list has to be
    // filled before it runs. Clearing first keeps entries from being listed twice.
    m_assets.assetsNames.clear();
    for (const AuthoredAssetPath& entry : assetDataMap)
        m_assets.assetsNames.push_back({entry.path, entry.name});
    m_assets.GenerateFromSerializedValues();
    // A parcours scene puts the game state into `parcours`; tools and tests run without one.
    if (Game* game = Game::instance()) game->SetState(GameState::parcours);
}

// The length of the visit is counted from m_createdAt, and without scene settings it is reported
// under an empty id. The instance test leaves a newer scene's logic published if it has already
// taken this one's place.
void BasicSceneLogic::OnDestroyed() {
    m_currentCourseData.reset();
    if (instance == this) instance = nullptr;
    WithdrawLink<IParcoursScene>(world(), this);
    const SceneSpecificData* settings = SceneSpecificData::instance;
    GameServices::Get<IEventTracker>(world()).TimeAtLocation(settings ? settings->courseID : std::string(),
                                                             time().realtimeSinceStartup() - m_createdAt);
}

// The link is withdrawn while the pointer still leads to the object. The object itself is not
// destroyed here, but from now on CurrentState answers undef.
void BasicSceneLogic::Unset() {
    if (instance) WithdrawLink<IParcoursScene>(instance->world(), instance);
    instance = nullptr;
}

// Counts the root's direct children, whether LoadCourse placed them or something else did; 0
// without a root.
int32_t BasicSceneLogic::SceneObjectsCount() const {
    const engine::GameObject* root = obstacleRoot.get();
    return root ? static_cast<int32_t>(root->transform().childCount()) : 0;
}

void BasicSceneLogic::SetSceneState(SceneState state) {
    if (!instance) {
        engine::Log::Error("BasicSceneLogic.SetSceneState: no parcours scene for " +
                           std::string(engine::ToName(state)));
        return;
    }
    instance->Apply(state);
}

// m_state is set first, so CurrentState already gives the new state to whatever the calls below
// reach. The course is loaded before the UI state changes, so the editor or booster screen opens
// on objects that are already placed.
void BasicSceneLogic::Apply(SceneState state) {
    m_state = state;
    SetPublicCheering(-1);
    SceneSpecificData::PlayAtmo(state == SceneState::editor, true);
    GameServices::Get<ITutorial>(world()).RestoreOverlay();
    if (state == SceneState::courseSelection) {
        DestroyCourse();
        return;
    }
    LoadCourse();
    if (state == SceneState::editor) {
        GameServices::Get<IUIStates>(world()).SetState(UISystem::UIStateID::courseEditor,
                                                       UISystem::UIStateStyle::instant);
        return;
    }
    if (state == SceneState::riding) {
        // The editor's selection is taken off before the ride is built, so no obstacle enters the
        // ride marked as selected. Children without a SceneEditorObject are passed over.
        if (engine::GameObject* root = obstacleRoot.get())
            for (engine::Transform* child : root->transform().children())
                if (auto* placed = child->gameObject().GetComponent<SceneEditorObject>())
                    placed->SetSelected(false);
        GameServices::Get<IObstacleCourse>(world()).BuildCourse(false);
        // A test ride from the editor uses no boosters: it goes straight to the riding screen.
        GameServices::Get<IUIStates>(world()).SetState(CourseSelectionFlags::editorMode
                                                           ? UISystem::UIStateID::riding
                                                           : UISystem::UIStateID::boosterSelection,
                                                       UISystem::UIStateStyle::standard);
    }
}

// Needs both a player camera and the scene's view, and otherwise does nothing. The target named by
// the view's CameraAnimation comes first; CameraOptions found within the view serve when it names
// none. With neither, the camera is updated but gets no new options.
void BasicSceneLogic::ShowCourseSelectionCamera() {
    PlayerCamera* camera = PlayerCamera::Instance;
    engine::GameObject* view = instance ? instance->CourseSelectionCameraAnimation() : nullptr;
    if (!camera || !view) return;
    // The view's camera target, as the camera takes it when the parcours starts.
    CameraOptions* options = nullptr;
    if (const CameraAnimation* animation = view->GetComponent<CameraAnimation>())
        options = animation->cameraTarget.get();
    if (!options) options = view->GetComponentInChildren<CameraOptions>(true);
    camera->UpdateFromController(false, false, 0.0f, 0.0f, 0.0f, true);
    if (options) camera->SetControlOptions(options, nullptr);
}

// The sound comes before the instance check, so it does not depend on a parcours scene. m_cheer
// changes only once a crowd object is known, so publicCheer keeps its former value in a scene
// without a crowd.
void BasicSceneLogic::SetPublicCheering(int32_t cheer) {
    SceneSpecificData::PlayCheerSound(cheer);
    if (!instance) return;
    if (!instance->publicCheeringAnimator) {
        engine::Log::Error("public cheer animator not present in scene specific settings");
        return;
    }
    instance->m_cheer = cheer;
    if (auto* animator = instance->publicCheeringAnimator->GetComponentInChildren<engine::Animator>(true))
        animator->SetInt("cheer", cheer);
}

// Precondition: obstacleRoot is set, which LoadCourse checks before its loop. An empty template
// path, an absent scene manager and a template that is not found all end in a bare object.
engine::GameObject& BasicSceneLogic::MakePlacedObject(const std::string& name) {
    engine::GameObject& root = *obstacleRoot.get();
    engine::GameObject* holderTemplate = nullptr;
    if (!SceneObjectTemplate.empty())
        if (engine::SceneManager* scenes = engine::SceneManager::instance())
            holderTemplate = scenes->templates().Get(SceneObjectTemplate);
    engine::GameObject* placed = nullptr;
    if (holderTemplate) {
        placed = &engine::Instantiate(*holderTemplate, &root.transform(), false);
    } else {
        placed = &world().CreateObject(name, &root.transform());
    }
    placed->SetName(name);
    // The holder template may already carry this component. Adding it when absent lets LoadCourse
    // use the holder without a null test.
    if (!placed->GetComponent<SceneEditorObject>()) placed->AddComponent<SceneEditorObject>();
    return *placed;
}

void BasicSceneLogic::LoadCourse() {
    const std::string& path = CourseSaveData::SelectedCourseFilePath;
    // An empty selection drops the course data alone; objects already under the root stay where
    // they are.
    if (path.empty()) {
        m_currentCourseData.reset();
        return;
    }
    // A repeated call for the loaded file changes nothing, which is what preserves edits between
    // editor and test ride. To read the same file afresh, DestroyCourse has to run first, because
    // it resets the data tested here.
    if (m_currentCourseData && m_currentCourseData->FilePath() == path) return;

    for (auto& ref : m_currentObstacles)
        if (engine::GameObject* go = ref.get()) world().Destroy(*go);
    m_currentObstacles.clear();
    // The data is filled before the root is checked, so CurrentCourseData answers for the selected
    // path even in a scene where nothing can be placed.
    m_currentCourseData.emplace(path);
    m_currentCourseData->LoadRawData(CourseSelectionFlags::customMode,
                                     [](std::string_view p) { return ReadPackagedCourse(p); });
    if (!obstacleRoot) {
        engine::Log::Error("BasicSceneLogic.LoadCourse: the scene has no obstacle root");
        return;
    }
    // A file that could not be read in full keeps the records before the broken one; an absent
    // list is a course without objects.
    const auto& records = m_currentCourseData->CourseAssets();
    if (!records) return;
    engine::SceneManager* scenes = engine::SceneManager::instance();
    for (const ObstacleData& record : *records) {
        engine::GameObject* assetTemplate = nullptr;
        // Two lookups: the dictionary turns the record's name into a template path, then the scene
        // manager turns the path into a template. A miss in either leaves assetTemplate null.
        if (const std::string* assetPath = m_assets.GetAsset(record.ObstacleAssetName))
            assetTemplate = scenes ? scenes->templates().Get(*assetPath) : nullptr;
        engine::GameObject& placed = MakePlacedObject(record.ObstacleAssetName);
        // Position and rotation are relative to the root, the same frame CollectPlaced reads them
        // in, so a course saved without changes keeps its numbers wherever the root stands.
        placed.transform().SetLocalPosition(record.Position);
        placed.transform().SetLocalRotation(engine::QuatFromEuler(record.Rotation));
        auto* holder = placed.GetComponent<SceneEditorObject>();
        // An unknown name leaves a placeholder that keeps the course order; it is never saved.
        if (assetTemplate) {
            holder->MyAsset = assetTemplate->GetComponent<EditorObjectAsset>();
            holder->assetName = record.ObstacleAssetName;
            if (!holder->MyAsset)
                engine::Log::Error("BasicSceneLogic.LoadCourse: template '" + record.ObstacleAssetName +
                                   "' has no obstacle asset");
            // Called last, when the holder already knows its asset and name.
            holder->LoadAsset();
        }
        // Placeholders are recorded too, so the next load removes them with the rest.
        m_currentObstacles.emplace_back(&placed);
    }
}

// Empties the root completely, including objects that are not in m_currentObstacles. The editor
// history goes first, so no step outlives the objects it was made on.
void BasicSceneLogic::DestroyCourse() {
    GameServices::Get<IEditorHistory>(world()).Clear();
    if (engine::GameObject* root = obstacleRoot.get()) {
        // The loop ends only when the child count reaches zero, so each child has to leave the
        // root at once; a removal put off to the end of the frame would keep it running forever.
        while (root->transform().childCount() > 0)
            world().DestroyImmediate(root->transform().GetChild(0)->gameObject());
    }
    m_currentObstacles.clear();
    m_currentCourseData.reset();
}

namespace {

// An obstacle's editor footprint on the ground: a rectangle turned with the obstacle.
struct Footprint {
    // Stays false for an object without a loaded asset; such a footprint overlaps nothing.
    bool valid = false;
    // Ground plane coordinates: the second component of each Vec2 is world z, and half holds half
    // the width and half the depth.
    engine::Vec2 centre{0.0f}, axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f}, half{0.0f};

    // Separating axes of two rectangles: apart when some edge direction separates them.
    bool Overlaps(const Footprint& o) const {
        if (!valid || !o.valid) return false;
        const engine::Vec2 d = o.centre - centre;
        for (const engine::Vec2& axis : {axisX, axisZ, o.axisX, o.axisZ}) {
            // r1 and r2 are half the lengths of the two rectangles' shadows on the axis. A square
            // with half sides of 1 has r = 1 along its own edges, but about 0.707 + 0.707 = 1.414
            // along an axis turned by 45 degrees.
            const float r1 =
                half.x * std::fabs(glm::dot(axisX, axis)) + half.y * std::fabs(glm::dot(axisZ, axis));
            const float r2 =
                o.half.x * std::fabs(glm::dot(o.axisX, axis)) + o.half.y * std::fabs(glm::dot(o.axisZ, axis));
            // With >=, rectangles that merely touch count as apart: two aligned squares with half
            // sides of 1 and centres 2 apart give 2 >= 1 + 1. At 1.5 apart no axis separates them
            // and they overlap.
            if (std::fabs(glm::dot(d, axis)) >= r1 + r2) return false;
        }
        return true;
    }
};

Footprint FootprintOf(const engine::GameObject& placed) {
    Footprint f;
    const auto* holder = placed.GetComponent<SceneEditorObject>();
    const EditorObjectAsset* asset = holder ? holder->LoadedAsset.get() : nullptr;
    if (!asset) return f;
    const EditorOverlapArea& area = asset->editorOverlapArea;
    const engine::Transform& t = placed.transform();
    const engine::Vec3 c = t.TransformPoint(area.center);
    const engine::Vec3 x = t.rotation() * engine::Vec3(1.0f, 0.0f, 0.0f);
    const engine::Vec3 z = t.rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    f.centre = {c.x, c.z};
    // An axis tipped upright has almost no length on the ground, and normalizing it would divide
    // by nearly zero. The default axis stands in for it.
    f.axisX = glm::length(engine::Vec2(x.x, x.z)) > 1e-5f ? glm::normalize(engine::Vec2(x.x, x.z)) : f.axisX;
    f.axisZ = glm::length(engine::Vec2(z.x, z.z)) > 1e-5f ? glm::normalize(engine::Vec2(z.x, z.z)) : f.axisZ;
    // A negative size would give a negative reach and hide overlaps, hence the absolute values.
    f.half = {std::fabs(area.size.x) * 0.5f, std::fabs(area.size.z) * 0.5f};
    f.valid = true;
    return f;
}

} // namespace

// Lists the active children in the root's order, with local placement and an overlap count for
// each. placed and footprints grow together, one entry each per child, because the pair loop uses
// the same index for both.
std::vector<PlacedCourseObject> BasicSceneLogic::CollectPlaced() const {
    std::vector<PlacedCourseObject> placed;
    std::vector<Footprint> footprints;
    bool sensorsLive = false;
    if (engine::GameObject* root = obstacleRoot.get()) {
        for (engine::Transform* child : root->transform().children()) {
            engine::GameObject& go = child->gameObject();
            if (!go.activeInHierarchy()) continue;
            PlacedCourseObject entry;
            if (auto* holder = go.GetComponent<SceneEditorObject>()) {
                // A placeholder has no MyAsset, so its template name stays empty.
                if (holder->MyAsset) entry.templateName = holder->StoredName();
                entry.isPlayerSpawn = holder->isPlayerSpawn();
            }
            // What the editor's footprint sensor counts: a course with obstacles standing in each
            // other is refused.
            if (const auto* sensor = go.GetComponentInChildren<IFootprintSensor>(true)) {
                entry.overlapCount = sensor->OverlapCount();
                // One live sensor is enough for the sensors' counts to stand for the whole course.
                sensorsLive = sensorsLive || sensor->isActiveAndEnabled();
            }
            entry.localPosition = child->localPosition();
            entry.localEulerAngles = child->localEulerAngles();
            placed.push_back(std::move(entry));
            footprints.push_back(FootprintOf(go));
        }
    }
    // The sensors count only while the editor is open; a save after a test ride (the time limit)
    // measures the footprints themselves, so an overlap made before the ride is not saved either.
    if (!sensorsLive)
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j)
                if (footprints[i].Overlaps(footprints[j])) {
                    // Each pair is visited once and raises both sides. If the first object
                    // overlaps the second and third, which are clear of each other, the counts
                    // rise by 2, 1 and 1.
                    ++placed[i].overlapCount;
                    ++placed[j].overlapCount;
                }
    return placed;
}

// Writes the objects in the scene as a new course in the player's folder for the selected
// location. FILEERROR comes back before anything is created when there is no instance, storage
// folder or location.
SaveResult BasicSceneLogic::SaveNewCourse(const std::string& name, int32_t targetTime,
                                          int32_t lastOrderedObstacle) {
    if (!instance) return SaveResult::FILEERROR;
    UserCourseLocation location;
    location.storageFolder = GameServices::Get<IPlayerStorage>(instance->world()).CoursesFolder();
    location.id = SelectedLocationId();
    location.filename = location.id.empty() ? std::string() : LocationFolder(location.id);
    if (location.storageFolder.empty() || location.filename.empty()) {
        engine::Log::Error("BasicSceneLogic.SaveNewCourse: no storage folder or location selected");
        return SaveResult::FILEERROR;
    }
    // The location's folder is made on the first save there.
    engine::PlayerFolder::CreateDirectories(std::filesystem::path(location.storageFolder) /
                                            location.filename);
    const std::vector<PlacedCourseObject> placed = instance->CollectPlaced();
    return SaveNewUserCourse(location, name, placed, targetTime, lastOrderedObstacle,
                             instance->m_currentCourseData);
}

// Saves the objects into the course already loaded, so it needs course data; a course that has no
// file yet goes through SaveNewCourse.
SaveResult BasicSceneLogic::SaveCurrentCourse(int32_t completionTimeTarget,
                                              int32_t lastOrderedObstacleIndex) {
    if (!instance || !instance->m_currentCourseData) return SaveResult::FILEERROR;
    const std::vector<PlacedCourseObject> placed = instance->CollectPlaced();
    return instance->m_currentCourseData->Save(placed, completionTimeTarget, lastOrderedObstacleIndex);
}

// Keeps the target time and obstacle order the course was loaded or last saved with, and takes
// only the placement from the scene.
SaveResult BasicSceneLogic::SaveCurrentCourse() {
    if (!instance || !instance->m_currentCourseData) return SaveResult::FILEERROR;
    const CourseData& data = *instance->m_currentCourseData;
    return SaveCurrentCourse(data.CompletionTimeTarget(), data.LastOrderedObstacleIndex());
}

// Requires a loaded course, since the target time and order come from it, although the result is
// written as a new one.
SaveResult BasicSceneLogic::SaveCurrentCourseAs(const std::string& name) {
    if (!instance || !instance->m_currentCourseData) return SaveResult::FILEERROR;
    const CourseData& data = *instance->m_currentCourseData;
    return SaveNewCourse(name, data.CompletionTimeTarget(), data.LastOrderedObstacleIndex());
}
