/*
 * Prepares a course run, advances it obstacle by obstacle and manages the ridden horse. Build
 * collects the spawn and the obstacles, and their order in the list becomes the jump order.
 * TryJump then moves nextObstacleIndex forward until it equals the obstacle count, which ends the
 * run. Other code gets in through the static calls, which use instance, or through the Link
 * service registered with the world. SpawnPlayer needs the spawn that Build found.
 */
#include "game/riding/obstacles/ObstacleCourseManager.h"

#include "game/core/services/GameServices.h"
#include "game/core/services/IObstacleCourse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/riding/obstacles/CourseRider.h"
#include "game/riding/obstacles/JumpIndicator.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/PlayerSpawn.h"
#include "game/session/scene/BasicSceneLogic.h"

namespace {

// The goal mark belongs to the placed object around the obstacle; an obstacle without one is left
// alone.
void SetGoal(Obstacle& obstacle, bool show) {
    if (auto* placed = obstacle.GetComponentInParent<SceneEditorObject>(true)) placed->SetAsGoalObject(show);
}

} // namespace

void ObstacleCourseManager::VisitFields(engine::FieldArchive& a) {
    a("obstacleOrderLine", obstacleOrderLine);
    a("testArea", testArea);
    a("testAreaEditor", testAreaEditor);
}

// Adapts the manager to the course service. It holds a plain reference to the manager, so it must
// be withdrawn before the manager goes away.
class ObstacleCourseManager::Link final : public IObstacleCourse {
public:
    explicit Link(ObstacleCourseManager& owner) : m_owner(owner) {}
    void BuildCourse(bool enable) override { m_owner.Build(enable); }
    void DeletePlayer() override { ObstacleCourseManager::DeletePlayer(); }
    void SetTestArea(bool editor) override {
        m_owner.SetTestAreaType(editor ? TestAreaType::editor : TestAreaType::riding);
    }
    void SwitchTestAreaOff() override { m_owner.SetTestAreaType(TestAreaType::undef); }

private:
    ObstacleCourseManager& m_owner;
};

void ObstacleCourseManager::OnCreated() {
    instance = this;
    m_link = std::make_shared<Link>(*this);
    ProvideLink<IObstacleCourse>(world(), m_link.get());
}

void ObstacleCourseManager::OnDestroyed() {
    if (m_link) WithdrawLink<IObstacleCourse>(world(), m_link.get());
    if (instance == this) instance = nullptr;
}

Obstacle* ObstacleCourseManager::NextObstacle() const {
    // After the last jump the index equals the count, so this answers null and TryJump ignores
    // further passes.
    if (nextObstacleIndex < 0 || nextObstacleIndex >= obstacleCount()) return nullptr;
    return obstacles[static_cast<size_t>(nextObstacleIndex)].get();
}

void ObstacleCourseManager::BuildCourse(bool enable) {
    if (instance) instance->Build(enable);
}

void ObstacleCourseManager::Build(bool enable) {
    BasicSceneLogic* scene = BasicSceneLogic::instance;
    engine::GameObject* root = scene ? scene->ObstacleRoot() : nullptr;
    // Cleared before the root is checked, so a failed build leaves an empty run and not the
    // previous one.
    obstacles.clear();
    nextObstacleIndex = 0;
    playerSpawn = nullptr;
    if (!root) engine::Log::Error("ObstacleCourseManager.BuildCourse: no obstacle root");

    if (root) {
        for (PlayerSpawn* spawn : root->GetComponentsInChildren<PlayerSpawn>(false)) {
            if (!spawn->enabled()) continue;
            playerSpawn = spawn;
            // The first enabled spawn wins; later ones are ignored.
            break;
        }
        if (!playerSpawn)
            engine::Log::Error("spawn not found");
        else
            playerSpawn->SetMarkerVisible(false);

        for (Obstacle* obstacle : root->GetComponentsInChildren<Obstacle>(false))
            obstacles.emplace_back(obstacle);
        // Runs backwards so that an erase does not shift entries still to be checked. The order of
        // the rest is kept.
        for (size_t i = obstacles.size(); i-- > 0;)
            if (!obstacles[i] || !obstacles[i]->enabled())
                obstacles.erase(obstacles.begin() + static_cast<long>(i));
    }

    for (size_t i = 0; i < obstacles.size(); ++i) {
        Obstacle& obstacle = *obstacles[i];
        // Has to precede Initialize, which reads the mode to decide whether the pieces get
        // physics.
        obstacle.mode = EditorObjectAsset::Mode::playable;
        obstacle.Initialize();
        obstacle.jumpOrder = static_cast<int32_t>(i);
        obstacle.HideUserInterface();
        // Written for every obstacle, so a goal mark from an earlier run is cleared too. With
        // three obstacles, i = 2 gets it.
        SetGoal(obstacle, i + 1 == obstacles.size());
    }
    if (Obstacle* next = NextObstacle()) {
        JumpIndicator::Show();
        next->ShowUserInterface();
    } else {
        // A course without obstacles never shows the indicator, also after an earlier run.
        JumpIndicator::Hide();
    }
    // The run has been prepared by now whatever enable says; the flag just switches this
    // component.
    SetEnabled(enable);
}

void ObstacleCourseManager::TryJump(Obstacle* jumped) {
    Obstacle* next = NextObstacle();
    // Compares positions in the order, so with obstacle 2 due, passing 1 again or 3 too early
    // changes nothing.
    if (!next || !jumped || jumped->jumpOrder != next->jumpOrder) return;
    const bool last = nextObstacleIndex + 1 == obstacleCount();
    if (last) {
        // Zero input takes the horse from the rider before the course end is announced.
        if (CourseRider* horse = playerController.get()) horse->SetControlOverride(0.0f, 0.0f, false);
        StartCourseEndAnimation.Raise();
    }
    next->HideUserInterface();
    if (!last) {
        JumpIndicator::Show();
        if (Obstacle* following = obstacles[static_cast<size_t>(nextObstacleIndex + 1)].get())
            following->ShowUserInterface();
    } else {
        SetGoal(*next, false);
        JumpIndicator::Hide();
    }
    // Moved last, because the steps above still use the old index to find the following obstacle.
    ++nextObstacleIndex;
}

bool ObstacleCourseManager::SpawnPlayer(bool force) {
    ObstacleCourseManager* self = instance;
    if (!self) return false;
    // DeletePlayer also clears playerController, which lets the check below spawn a new horse.
    if (force) DeletePlayer();
    // Spawned under the manager's transform; DeletePlayer relies on that to find the top of the
    // rig.
    if (self->playerSpawn && !self->playerController)
        self->playerController = self->playerSpawn->SpawnPlayer(&self->transform());
    return static_cast<bool>(self->playerController);
}

void ObstacleCourseManager::DeletePlayer() {
    ObstacleCourseManager* self = instance;
    if (!self) return;
    if (CourseRider* horse = self->playerController.get()) {
        // The rig is the object the spawn made below the manager; the controller may sit inside it.
        engine::Transform* rig = &horse->transform();
        // Climbs to the direct child of the manager. For manager > rig > body with the controller
        // on body, it stops at rig.
        while (rig->parent() && rig->parent() != &self->transform())
            rig = rig->parent();
        // A horse that is not below the manager ends the climb at a scene root; falling back to
        // its own object spares unrelated parents.
        if (rig->parent() != &self->transform()) rig = &horse->transform();
        self->world().Destroy(rig->gameObject());
    }
    self->playerController = nullptr;
}

void ObstacleCourseManager::HidePlayer() {
    ObstacleCourseManager* self = instance;
    if (!self) return;
    // playerController is kept, so SpawnPlayer without force does not replace a hidden horse.
    if (CourseRider* horse = self->playerController.get()) horse->gameObject().SetActive(false);
}

void ObstacleCourseManager::SetTestAreaType(TestAreaType type) {
    // undef matches neither comparison, so it turns both areas off.
    if (engine::GameObject* area = testArea.get()) area->SetActive(type == TestAreaType::riding);
    if (engine::GameObject* area = testAreaEditor.get()) area->SetActive(type == TestAreaType::editor);
}
