#pragma once
// ObstacleCourseManager: turns the obstacles placed under the obstacle root into a run. Fixes the
// jump order, tracks the next obstacle, counts an obstacle when the horse passes through it in
// order, raises the course end after the last one, and spawns and removes the ridden horse. One
// per parcours scene, published as instance from creation to destruction.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <memory>
#include <vector>

class Obstacle;
class CourseRider;
class PlayerSpawn;

enum class TestAreaType { undef = 0, riding = 1, editor = 2 };

class ObstacleCourseManager : public engine::Component {
public:
    // Set at creation, cleared at destruction.
    static inline ObstacleCourseManager* instance = nullptr;
    static constexpr int groundLayer = 31;

    std::vector<engine::Ref<Obstacle>> obstacles;
    int32_t nextObstacleIndex = 0;
    engine::Ref<PlayerSpawn> playerSpawn;
    // The ridden horse the spawn made (its controller).
    engine::Ref<CourseRider> playerController;
    // Drawn by the course editor to show the jump order.
    engine::Ref<engine::GameObject> obstacleOrderLine;
    engine::Ref<engine::GameObject> testArea;
    engine::Ref<engine::GameObject> testAreaEditor;

    // Raised when the last obstacle is jumped.
    static inline engine::Event<> StartCourseEndAnimation;

    void VisitFields(engine::FieldArchive& a) override;

    // Prepares a run from the placed objects; nothing without a manager.
    static void BuildCourse(bool enable);
    // The horse passed through `jumpedObstacle`.
    void TryJump(Obstacle* jumpedObstacle);

    // Makes a horse at the spawn point unless one exists (with force, anew); true when a horse
    // exists afterwards.
    static bool SpawnPlayer(bool force);
    static void DeletePlayer();
    static void HidePlayer();
    void SetTestAreaType(TestAreaType type);
    engine::GameObject* GetObstacleOrderLine() const { return obstacleOrderLine.get(); }

    Obstacle* NextObstacle() const;
    int32_t obstacleCount() const { return static_cast<int32_t>(obstacles.size()); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Build(bool enable);

    // The world's obstacle course service while this manager lives.
    class Link;
    std::shared_ptr<Link> m_link;
};
