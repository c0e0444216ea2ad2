#pragma once
// The world: every scene object, the scenes, the clocks, the routines, the services and the
// facilities' frame stages. One world per running game; tests build a fresh one each. The frame
// order is written down in docs/frame_order.md and implemented in World::RunFrame.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/FrameStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run (set while one exists; the last created wins).
    static World* current() { return s_current; }

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Services& services() { return m_services; }
    // Local date and time, read once per frame (virtual in headless runs).
    WallClock& wallClock() { return m_wallClock; }
    RoutineScheduler& routines() { return m_routines; }

    // Objects. New roots join the active scene unless a parent is given.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateObjectIn(Scene& scene, std::string name);
    // Deferred: the object leaves its parent and every lookup now; hooks and memory at frame end.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Now: hooks run at once; memory is released at the end of the frame.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Path of names joined by "/", starting at a root of any live scene.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> LiveRoots() const;

    // Scenes.
    Scene& activeScene() { return *m_activeScene; }
    Scene& persistentScene() { return *m_persistent; }
    Scene& templateScene() { return *m_templates; }
    Scene& CreateScene(std::string name, Scene::Kind kind = Scene::Kind::Game);
    void SetActiveScene(Scene& scene);
    // Destroys every object of the scene (with hooks) and forgets it. The last game scene stays
    // (emptied and renamed), so new objects always have a home.
    void UnloadScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;
    void MoveToScene(GameObject& root, Scene& scene);
    // Moves all roots first and only then brings them alive, so creation hooks find each other.
    void MoveToScene(const std::vector<GameObject*>& roots, Scene& scene);

    // Frame stages of the facilities; not owned.
    void AddStage(FrameStage& stage);
    void RemoveStage(FrameStage& stage);

    // Queue a callback for step 1 of a later frame (never inside the current call).
    void Post(std::function<void()> callback, int framesFromNow = 1);

    // One frame: `realDelta` seconds of real time pass, and realDelta * timeScale of game time.
    void RunFrame(float realDelta);
    // One frame with game and real time advancing independently (headless driver).
    void RunFrame(float gameDelta, float realDelta);

    // Wall seconds each step of the last frame took, kept only while step timing is on (the
    // window's --stats); off, a frame reads no clock.
    struct StepTimes {
        double input = 0;      // steps 1-2: callbacks and the stages' BeforeFrame (input, UI)
        double starts = 0;     // step 3
        double physics = 0;    // step 4, with the starts between steps
        double frameHooks = 0; // step 5
        double routines = 0;   // steps 6 and 9
        double animation = 0;  // step 7
        double afterFrame = 0; // step 8
        double endOfFrame = 0; // step 10
        double render = 0;     // step 11
    };
    void SetStepTiming(bool on) { m_stepTiming = on; }
    const StepTimes& lastStepTimes() const { return m_stepTimes; }

    // Platform notices delivered to every live component.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }
    void Quit();
    Event<> onQuit;

    size_t objectCount() const { return m_objects.size(); }

    // Counts every change the UI layout pass reads that has no other trace: a widget moved,
    // reparented, (de)activated, a component of it coming or going, a widget's rectangle or a
    // text set. Each change takes the next stamp and writes it on its transform's way up to
    // the root (Transform::NoteLayoutChange), so each canvas knows whether its own tree changed.
    uint64_t uiChangeStamp() const { return m_uiChanges; }
    uint64_t NextUiChangeStamp() { return ++m_uiChanges; }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnActivityChanged(GameObject& root, bool wasActive);

private:
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void CreateAndEnable(Component& c);
    void GoLive(Component& c);
    void GoDead(Component& c);
    void RunStarts();
    // Walks the live components whose class has the hook (`hook` is one bit of
    // Component::m_hooks, `list` its index), in hook order.
    template <class Fn> void ForEachHooked(uint8_t hook, size_t list, Fn&& fn);
    static uint8_t HooksOf(Component& c);
    // Each step walks the stages as they stood when it began (stages may come and go during
    // it); the list is shared and copied only when it changes.
    std::shared_ptr<const std::vector<FrameStage*>> StagesNow() const { return m_stageSnapshot; }
    void DestroyNow(GameObject& go);
    void UnloadSceneObjects(Scene& scene);
    void DestroyComponentNow(Component& c);
    void FlushDestroyQueue();
    void DetachForDestroy(GameObject& go);
    void ReleaseGraveyard();
    void Release(GameObject& go);
    void DeliverCallbacks();

    Time m_time;
    WallClock m_wallClock;
    Services m_services;
    RoutineScheduler m_routines;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistent = nullptr;
    Scene* m_templates = nullptr;
    std::vector<Component*> m_live; // sorted by (ExecutionOrder, sequence)
    std::vector<Handle> m_pendingStart;
    std::vector<Handle> m_destroyQueue;
    std::vector<std::unique_ptr<Object>> m_graveyard;
    std::vector<FrameStage*> m_stages;
    std::shared_ptr<const std::vector<FrameStage*>> m_stageSnapshot =
        std::make_shared<const std::vector<FrameStage*>>();
    std::vector<Component*> m_liveSnapshot;
    int m_liveWalks = 0;
    // m_live filtered per frame hook (physics step, frame, after frame): most components have
    // none of them, and a walk need not visit those. Rebuilt when m_live changed.
    struct HookList {
        std::vector<Component*> components;
        uint64_t version = UINT64_MAX;
    };
    HookList m_hookLists[3];
    uint64_t m_liveVersion = 0;
    struct Callback {
        int64_t frame;
        std::function<void()> fn;
    };
    std::vector<Callback> m_callbacks;
    uint64_t m_nextSequence = 1;
    uint64_t m_uiChanges = 0;
    bool m_paused = false;
    bool m_stepTiming = false;
    StepTimes m_stepTimes;
    static inline World* s_current = nullptr;
};

} // namespace engine
