/*
 * Owns the game objects and scenes and carries them through one frame at a time. Components come
 * in through OnComponentAdded, go live through CreateAndEnable and GoLive, and leave through
 * GoDead; these keep m_live sorted, and m_liveVersion tells the per-hook lists used by RunFrame
 * when to rebuild. Destruction has two halves: the object is first detached and flagged, then its
 * hooks run and its memory moves to m_graveyard, which is emptied late in the frame so that raw
 * pointers held by a running walk stay valid. Work put off for later is queued as handles and
 * resolved again before use.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// The lower order runs first and ties go to the component added earlier: (order 0, sequence 9)
// comes before (5, 2), which comes before (5, 7). Sequences are handed out once each, so no two
// components compare equal, and GoDead can find one by its key.
bool RunsBefore(const Component* a, const Component* b, int orderA, int orderB, uint64_t seqA,
                uint64_t seqB) {
    (void)a;
    (void)b;
    return orderA != orderB ? orderA < orderB : seqA < seqB;
}
// A very long frame (a debugger pause, a scripted jump of minutes) must not freeze the game in
// physics catch-up; beyond this many steps the rest of the backlog is dropped with a warning.
constexpr int kMaxPhysicsStepsPerFrame = 5000;
} // namespace

// Scenes are held by unique_ptr, so the raw scene pointers stay valid when m_scenes grows.
// UnloadScene refuses the persistent and template scenes, which keeps those two pointers good for
// the life of the world.
World::World() : m_routines(*this) {
    m_scenes.push_back(std::make_unique<Scene>("Untitled", Scene::Kind::Game));
    m_activeScene = m_scenes.back().get();
    m_scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent));
    m_persistent = m_scenes.back().get();
    m_scenes.push_back(std::make_unique<Scene>("Templates", Scene::Kind::Templates));
    m_templates = m_scenes.back().get();
    s_current = this;
}

World::~World() {
    // Everything goes with its hooks, game scenes first, then persistent objects and templates.
    for (auto& scene : m_scenes)
        if (scene->kind() == Scene::Kind::Game || scene->kind() == Scene::Kind::Loading)
            UnloadSceneObjects(*scene);
    UnloadSceneObjects(*m_persistent);
    UnloadSceneObjects(*m_templates);
    ReleaseGraveyard();
    m_objects.clear();
    // A world created later may have taken s_current over; it must not be cleared from under that
    // one.
    if (s_current == this) s_current = nullptr;
}

// ---- objects --------------------------------------------------------------------------------

GameObject& World::CreateObjectIn(Scene& scene, std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    go.m_scene = &scene;
    // Mirrors the object's slot in m_objects so Release can find it without a search. Whatever
    // moves an object within the vector must update this.
    go.m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    scene.mutableRoots().push_back(&go);
    return go;
}

// The object starts as a root of its parent's scene, or of the active scene if the parent has
// none, so its scene is already right when SetParent runs.
GameObject& World::CreateObject(std::string name, Transform* parent) {
    GameObject& go = CreateObjectIn(parent && parent->gameObject().scene() ? *parent->gameObject().scene()
                                                                           : *m_activeScene,
                                    std::move(name));
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

// First half of destruction, with no hooks run. A child is taken out of its parent's list here,
// while a root only marks its scene's list as stale.
void World::DetachForDestroy(GameObject& go) {
    if (go.m_transform.m_parent) {
        go.m_transform.m_parent->DetachChild(&go.m_transform);
        go.m_transform.m_parent = nullptr;
        go.m_transform.Touch();
    } else if (go.m_scene) {
        go.m_scene->m_dirty = true; // leaves the root list at the next look
    }
    // The flag covers the subtree, so a later Destroy of a child returns at once and adds no
    // second queue entry.
    go.VisitHierarchy(true, [](const GameObject& g) {
        const_cast<GameObject&>(g).m_destroyed = true;
        return true;
    });
}

void World::Destroy(GameObject& go) {
    if (go.m_destroyed) return;
    DetachForDestroy(go);
    // Only the top object is queued, since DestroyNow collects its children. A handle is kept
    // instead of a pointer because the object may be destroyed immediately before the queue is
    // flushed.
    m_destroyQueue.push_back(go.handle());
}

void World::DestroyImmediate(GameObject& go) {
    // A flagged object whose handle still resolves is only waiting in the queue and can be torn
    // down now; one that no longer resolves has already been released.
    if (go.m_destroyed && !Object::Resolve(go.handle())) return;
    if (!go.m_destroyed) DetachForDestroy(go);
    std::erase(m_destroyQueue, go.handle());
    DestroyNow(go);
}

void World::Destroy(Component& c) {
    if (c.m_destroyed) return;
    // This flag stops the component at once: the hook walks, RunStarts and CreateAndEnable all
    // skip it, while OnDisabled and OnDestroyed wait for the flush.
    c.m_destroyed = true;
    c.m_gameObject->ForgetLookups();
    m_destroyQueue.push_back(c.handle());
}

void World::DestroyImmediate(Component& c) {
    if (!Object::Resolve(c.handle())) return;
    c.m_destroyed = true;
    c.m_gameObject->ForgetLookups();
    std::erase(m_destroyQueue, c.handle());
    DestroyComponentNow(c);
}

// Runs in three passes over the whole subtree: disable, OnDestroyed, release. Nothing in the
// subtree is released by this call until all its OnDestroyed hooks have run, so a hook can still
// reach its relatives.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        const auto& kids = g->m_transform.children();
        // Children are pushed in reverse so that they pop in sibling order: for a root R with
        // children A and B the list becomes R, A, A's descendants, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* g : subtree)
        for (auto& c : g->m_components)
            if (c->m_live) GoDead(*c);
    // Walked by index because OnDestroyed may add a component and make the vector reallocate.
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component& c = *g->m_components[i];
            m_routines.StopAll(c);
            // A component that never had OnCreated, because its object was never active, gets no
            // OnDestroyed either. The done flag is set before the call, so a hook that destroys
            // its own object again does not run twice.
            if (c.m_created && !c.m_destroyedHookDone) {
                c.m_destroyedHookDone = true;
                c.OnDestroyed();
            }
        }
    for (GameObject* g : subtree)
        Release(*g);
}

void World::DestroyComponentNow(Component& c) {
    if (c.m_live) GoDead(c);
    m_routines.StopAll(c);
    if (c.m_created && !c.m_destroyedHookDone) {
        c.m_destroyedHookDone = true;
        c.OnDestroyed();
    }
    GameObject& go = *c.m_gameObject;
    for (auto it = go.m_components.begin(); it != go.m_components.end(); ++it) {
        if (it->get() == &c) {
            c.Invalidate();
            // Ownership moves to the graveyard before the erase, so `c` stays readable for callers
            // further up the stack, even if the component is destroying itself.
            m_graveyard.push_back(std::move(*it));
            go.m_components.erase(it);
            go.ForgetLookups();
            break;
        }
    }
}

void World::Release(GameObject& go) {
    for (auto& c : go.m_components)
        c->Invalidate();
    go.Invalidate();
    const size_t index = go.m_worldIndex;
    // An object that was already released no longer sits at its recorded index, so a repeated
    // release stops here.
    if (index >= m_objects.size() || m_objects[index].get() != &go) return;
    m_graveyard.push_back(std::move(m_objects[index]));
    // Fills the gap with the last object instead of shifting the rest: with five objects,
    // releasing index 1 moves the one at 4 into slot 1 and sets its m_worldIndex to 1. The order
    // of m_objects therefore means nothing.
    if (index + 1 != m_objects.size()) {
        m_objects[index] = std::move(m_objects.back());
        m_objects[index]->m_worldIndex = index;
    }
    m_objects.pop_back();
}

void World::ReleaseGraveyard() {
    // No root list may keep a pointer to memory about to go.
    for (auto& scene : m_scenes)
        scene->Compact();
    m_graveyard.clear();
}

// Gives up after 64 passes so that hooks which keep destroying new objects cannot hang the frame;
// what is left stays queued for the next flush.
void World::FlushDestroyQueue() {
    // Destroy hooks may destroy more; keep going until the queue stays empty.
    for (int pass = 0; pass < 64 && !m_destroyQueue.empty(); ++pass) {
        // Swapped out first, because the hooks below push into m_destroyQueue while this list is
        // being walked.
        std::vector<Handle> queue;
        queue.swap(m_destroyQueue);
        for (Handle h : queue) {
            Object* o = Object::Resolve(h);
            // An entry may have died since it was queued. If an object and then one of its
            // components were queued, releasing the object invalidates the component and its entry
            // is skipped here.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

// Given a child, this moves the whole tree it belongs to.
void World::DontDestroyOnLoad(GameObject& go) {
    MoveToScene(go.transform().root().gameObject(), *m_persistent);
}

void World::MoveToScene(GameObject& go, Scene& scene) {
    MoveToScene(std::vector<GameObject*>{&go}, scene);
}

void World::MoveToScene(const std::vector<GameObject*>& objects, Scene& scene) {
    std::vector<std::pair<GameObject*, bool>> moved;
    for (GameObject* go : objects) {
        GameObject& root = go->transform().root().gameObject();
        // Also drops duplicates: if two objects in the list share a root, the second finds that
        // root already in the target scene.
        if (root.m_scene == &scene || root.m_destroyed) continue;
        // Activity is read before the scene changes, because OnActivityChanged needs the old state
        // to compare with the new one.
        moved.push_back({&root, root.activeInHierarchy()});
        if (root.m_scene) std::erase(root.m_scene->mutableRoots(), &root);
        scene.mutableRoots().push_back(&root);
        root.VisitHierarchy(true, [&](const GameObject& g) {
            const_cast<GameObject&>(g).m_scene = &scene;
            return true;
        });
    }
    for (auto& [root, wasActive] : moved)
        if (Object::Resolve(root->handle())) OnActivityChanged(*root, wasActive);
}

// For "UI/Panel/Button" the head is "UI" and the rest is "Panel/Button". If a root of that name
// lacks the rest of the path, the search goes on to later roots of the same name. Returns null
// when nothing matches.
GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& scene : m_scenes) {
        if (!scene->isLive()) continue;
        for (GameObject* root : scene->roots()) {
            if (root->name() != head) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::LiveRoots() const {
    std::vector<GameObject*> out;
    for (const auto& scene : m_scenes)
        if (scene->isLive()) out.insert(out.end(), scene->roots().begin(), scene->roots().end());
    return out;
}

// ---- scenes ---------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name, Scene::Kind kind) {
    m_scenes.push_back(std::make_unique<Scene>(std::move(name), kind));
    return *m_scenes.back();
}

void World::SetActiveScene(Scene& scene) {
    // Other kinds are ignored, so the active scene is always a game scene; UnloadScene relies on
    // this when it drops a loading scene without choosing a new active one.
    if (scene.kind() == Scene::Kind::Game) m_activeScene = &scene;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

void World::UnloadSceneObjects(Scene& scene) {
    // The roots are read afresh on each turn because hooks may add or remove some. The loop ends
    // because DetachForDestroy marks the list stale and the destroyed root drops out at the next
    // read.
    while (!scene.roots().empty()) {
        GameObject& root = *scene.roots().back();
        DetachForDestroy(root);
        DestroyNow(root);
    }
}

void World::UnloadScene(Scene& scene) {
    if (scene.kind() == Scene::Kind::Persistent || scene.kind() == Scene::Kind::Templates) return;
    UnloadSceneObjects(scene);
    if (scene.kind() == Scene::Kind::Loading) {
        std::erase_if(m_scenes, [&](auto& s) { return s.get() == &scene; });
        return;
    }
    if (m_activeScene == &scene) {
        m_activeScene = nullptr;
        // There is no early exit, so the game scene created last wins: with A, B and C made in
        // that order, unloading the active A makes C active.
        for (auto& s : m_scenes)
            if (s.get() != &scene && s->kind() == Scene::Kind::Game) m_activeScene = s.get();
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (!m_activeScene) {
        // Keep one game scene at all times so new objects always have a home.
        (*it)->m_name = "Untitled";
        m_activeScene = it->get();
        return;
    }
    // Frees the Scene itself, so the caller's reference is dead after this.
    m_scenes.erase(it);
}

// ---- lifecycle ------------------------------------------------------------------------------

void World::OnComponentAdded(Component& c) {
    // The sequence is given when the component is added, not when it is enabled, so one that is
    // switched off and on returns to its old place among equals.
    c.m_sequence = m_nextSequence++;
    // Kept as a copy because it is part of the sort key of m_live, which must not change while the
    // component is in that list.
    c.m_order = c.ExecutionOrder();
    if (c.m_gameObject->activeInHierarchy()) CreateAndEnable(c);
}

void World::OnComponentEnabledChanged(Component& c) {
    // Before creation, or under an inactive object, the change needs no action: CreateAndEnable
    // reads m_enabled when the time comes.
    if (!c.m_created || c.m_destroyed || !c.m_gameObject->activeInHierarchy()) return;
    if (c.m_enabled && !c.m_live)
        GoLive(c);
    else if (!c.m_enabled && c.m_live)
        GoDead(c);
}

void World::OnActivityChanged(GameObject& root, bool wasActive) {
    const bool now = root.activeInHierarchy();
    if (now && !wasActive)
        Activate(root);
    else if (!now && wasActive)
        Deactivate(root);
}

void World::CreateAndEnable(Component& c) {
    if (c.m_destroyed) return;
    if (!c.m_created) {
        // Set before the hook so that activity changes made inside OnCreated cannot create the
        // component twice.
        c.m_created = true;
        c.OnCreated();
    }
    // Everything is checked again because OnCreated may have disabled or destroyed the component,
    // deactivated its object, or already brought it live.
    if (c.m_enabled && !c.m_live && !c.m_destroyed && c.m_gameObject->activeInHierarchy()) GoLive(c);
}

void World::Activate(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    // Hooks may add components; walk by index and re-check activity as we go.
    for (size_t i = 0; i < go.m_components.size(); ++i) {
        CreateAndEnable(*go.m_components[i]);
        if (!go.activeInHierarchy()) return;
    }
    // A copy, since hooks may reparent children during the walk; the parent check below skips
    // those that have moved away.
    const std::vector<Transform*> kids = go.m_transform.children();
    for (Transform* child : kids) {
        GameObject& cg = child->gameObject();
        if (cg.m_activeSelf && !cg.m_destroyed && child->parent() == &go.m_transform) Activate(cg);
    }
}

void World::Deactivate(GameObject& go) {
    for (size_t i = 0; i < go.m_components.size(); ++i)
        if (go.m_components[i]->m_live) GoDead(*go.m_components[i]);
    const std::vector<Transform*> kids = go.m_transform.children();
    // A child switched off by itself was already inactive, so its subtree has nothing to disable.
    for (Transform* child : kids)
        if (child->gameObject().m_activeSelf) Deactivate(child->gameObject());
}

void World::GoLive(Component& c) {
    c.m_live = true;
    c.m_gameObject->m_transform.NoteWidgetChange();
    auto pos = std::upper_bound(m_live.begin(), m_live.end(), &c, [](const Component* a, const Component* b) {
        return RunsBefore(a, b, a->m_order, b->m_order, a->m_sequence, b->m_sequence);
    });
    // The component is in the list before OnEnabled runs, so a hook that disables itself at once
    // finds an entry for GoDead to remove. With (0,1), (0,4), (10,2) live, a component with key
    // (0,3) lands second.
    m_live.insert(pos, &c);
    // 0xff marks hooks not looked up yet. HooksOf returns at most 7, so a real result is never
    // mistaken for it.
    if (c.m_hooks == 0xff) c.m_hooks = HooksOf(c);
    ++m_liveVersion;
    // Disabling and enabling again before the next RunStarts queues a second handle; RunStarts
    // drops it by checking m_started.
    if (!c.m_started) m_pendingStart.push_back(c.handle());
    c.OnEnabled();
}

void World::GoDead(Component& c) {
    c.m_live = false;
    c.m_gameObject->m_transform.NoteWidgetChange();
    auto range =
        std::equal_range(m_live.begin(), m_live.end(), &c, [](const Component* a, const Component* b) {
            return RunsBefore(a, b, a->m_order, b->m_order, a->m_sequence, b->m_sequence);
        });
    m_live.erase(std::remove(range.first, range.second, &c), range.second);
    ++m_liveVersion;
    m_routines.StopAll(c);
    c.OnDisabled();
}

void World::RunStarts() {
    // Start hooks may bring more components live, and those start in a further pass. After 16
    // passes the remainder waits for the next call.
    for (int pass = 0; pass < 16 && !m_pendingStart.empty(); ++pass) {
        std::vector<Handle> pending;
        pending.swap(m_pendingStart);
        for (Handle h : pending) {
            auto* c = static_cast<Component*>(Object::Resolve(h));
            // A component disabled before its start is dropped here and not lost: GoLive queues it
            // again when it is next enabled.
            if (!c || c->m_started || !c->m_live || c->m_destroyed || c->m_gameObject->m_destroyed) continue;
            c->m_started = true;
            c->OnStarted();
        }
    }
}

namespace {
constexpr uint8_t kPhysicsStepHook = 1, kFrameHook = 2, kAfterFrameHook = 4, kAllHooks = 7;
} // namespace

// Which per-frame hooks the component's class overrides: its bound hook addresses against those
// of a plain Component (g++ resolves a bound pointer to a virtual member to the final
// overrider). Elsewhere every component counts as having all three.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wold-style-cast"
uint8_t World::HooksOf(Component& c) {
    using Hook = void (*)(Component*);
    struct Hooks {
        Hook physics, frame, after;
    };
    auto of = [](Component& x) {
        return Hooks{(Hook)(x.*(&Component::OnPhysicsStep)), (Hook)(x.*(&Component::OnFrame)),
                     (Hook)(x.*(&Component::OnAfterFrame))};
    };
    // Built once, on the first call, as the reference that the other components' addresses are
    // compared with.
    static const Hooks none = [&of] {
        Component plain;
        return of(plain);
    }();
    const Hooks own = of(c);
    // A class overriding OnPhysicsStep and OnAfterFrame gets 1 + 4 = 5.
    return static_cast<uint8_t>((own.physics != none.physics ? kPhysicsStepHook : 0) |
                                (own.frame != none.frame ? kFrameHook : 0) |
                                (own.after != none.after ? kAfterFrameHook : 0));
}
#pragma GCC diagnostic pop
#else
uint8_t World::HooksOf(Component&) {
    return kAllHooks;
}
#endif

template <class Fn> void World::ForEachHooked(uint8_t hook, size_t list, Fn&& fn) {
    HookList& hooked = m_hookLists[list];
    // Lists start at UINT64_MAX, so the first walk always builds. GoLive and GoDead bump
    // m_liveVersion, and a frame without such changes reuses the lists as they are.
    if (hooked.version != m_liveVersion) {
        hooked.components.clear();
        for (Component* c : m_live)
            if (c->m_hooks & hook) hooked.components.push_back(c);
        hooked.version = m_liveVersion;
    }
    // Hooks may enable, disable or destroy components: walk a snapshot, and skip what went away
    // (memory of destroyed components lives until the end of the frame).
    // The outermost walk reuses one buffer, so a frame allocates nothing here.
    std::vector<Component*> nested;
    // A walk begun inside another walk's hook needs its own buffer, or it would overwrite the
    // snapshot the outer loop is reading.
    std::vector<Component*>& snapshot = m_liveWalks == 0 ? m_liveSnapshot : nested;
    snapshot.assign(hooked.components.begin(), hooked.components.end());
    ++m_liveWalks;
    for (Component* c : snapshot) {
        // The m_started check holds back a component enabled in mid-frame: one created during
        // OnFrame gets no OnAfterFrame that frame, and its frame hooks begin after the next
        // RunStarts.
        if (!c->m_live || !c->m_started || c->m_destroyed || c->m_gameObject->m_destroyed) continue;
        fn(*c);
    }
    --m_liveWalks;
}

// ---- frame ----------------------------------------------------------------------------------

void World::AddStage(FrameStage& stage) {
    if (std::find(m_stages.begin(), m_stages.end(), &stage) != m_stages.end()) return;
    // upper_bound places a stage after those of equal order, so ties run in the order they were
    // added.
    auto pos =
        std::upper_bound(m_stages.begin(), m_stages.end(), &stage,
                         [](const FrameStage* a, const FrameStage* b) { return a->order() < b->order(); });
    m_stages.insert(pos, &stage);
    m_stageSnapshot = std::make_shared<const std::vector<FrameStage*>>(m_stages);
}

void World::RemoveStage(FrameStage& stage) {
    std::erase(m_stages, &stage);
    // A walk in progress keeps its old list and still calls the removed stage, so the stage must
    // stay alive until that walk ends.
    m_stageSnapshot = std::make_shared<const std::vector<FrameStage*>>(m_stages);
}

void World::Post(std::function<void()> callback, int framesFromNow) {
    // At frame 10, a request for 0 frames is raised to 1 and falls due at frame 11.
    m_callbacks.push_back({m_time.m_frameCount + std::max(1, framesFromNow), std::move(callback)});
}

// Due callbacks are taken out before any is called, because a callback may Post and so change
// m_callbacks.
void World::DeliverCallbacks() {
    std::vector<Callback> due;
    for (auto it = m_callbacks.begin(); it != m_callbacks.end();) {
        if (it->frame <= m_time.m_frameCount) {
            due.push_back(std::move(*it));
            it = m_callbacks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& cb : due)
        cb.fn();
}

namespace {
// Laps of the frame's steps for --stats; reads no clock when off.
class StepClock {
public:
    explicit StepClock(bool on) : m_on(on) {
        if (on) m_last = std::chrono::steady_clock::now();
    }
    // The time since the last lap becomes `slot`'s value for this frame.
    void Lap(double& slot) {
        if (m_on) slot = Take();
    }
    // The time since the last lap is added to what `slot` got earlier in this frame.
    void Add(double& slot) {
        if (m_on) slot += Take();
    }

private:
    double Take() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        return seconds;
    }
    bool m_on;
    std::chrono::steady_clock::time_point m_last;
};
} // namespace

void World::RunFrame(float realDelta) {
    // With a time scale of 0.5, 0.02 real seconds advance game time by 0.01.
    RunFrame(realDelta * m_time.m_timeScale, realDelta);
}

void World::RunFrame(float gameDelta, float realDelta) {
    s_current = this;
    Time& t = m_time;
    t.m_frameCount += 1;
    t.m_deltaTime = std::max(0.0f, gameDelta);
    t.m_unscaledDeltaTime = std::max(0.0f, realDelta);
    t.m_time += t.m_deltaTime;
    t.m_realTime += t.m_unscaledDeltaTime;
    m_wallClock.BeginFrame();

    StepClock clock(m_stepTiming);
    // 1-2: platform callbacks, input.
    DeliverCallbacks();
    for (const auto stages = StagesNow(); FrameStage * s : *stages)
        s->BeforeFrame(*this);
    clock.Lap(m_stepTimes.input);
    // 3: start hooks.
    RunStarts();
    clock.Lap(m_stepTimes.starts);
    // 4: fixed physics steps.
    t.m_physicsAccumulator += t.m_deltaTime;
    int steps = 0;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding error from putting off a step that is due.
    while (t.m_physicsAccumulator + 1e-7 >= t.m_fixedDeltaTime) {
        if (++steps > kMaxPhysicsStepsPerFrame) {
            Log::Warning("World: physics fell behind; dropping the rest of a long frame");
            t.m_physicsAccumulator = 0.0;
            break;
        }
        t.m_physicsAccumulator -= t.m_fixedDeltaTime;
        t.m_fixedTime += t.m_fixedDeltaTime;
        t.m_inPhysicsStep = true;
        ForEachHooked(kPhysicsStepHook, 0, [](Component& c) { c.OnPhysicsStep(); });
        for (const auto stages = StagesNow(); FrameStage * s : *stages)
            s->PhysicsStep(*this, t.m_fixedDeltaTime);
        t.m_inPhysicsStep = false;
        // Components brought live during a step get OnStarted before the next step and before the
        // frame hooks.
        RunStarts();
    }
    clock.Lap(m_stepTimes.physics);
    // 5: frame hooks.
    ForEachHooked(kFrameHook, 1, [](Component& c) { c.OnFrame(); });
    clock.Lap(m_stepTimes.frameHooks);
    // 6: timed routines.
    m_routines.ResumeFrame();
    clock.Lap(m_stepTimes.routines);
    // 7: animation.
    for (const auto stages = StagesNow(); FrameStage * s : *stages)
        s->Animate(*this, t.m_deltaTime);
    clock.Lap(m_stepTimes.animation);
    // 8: after-frame hooks.
    ForEachHooked(kAfterFrameHook, 2, [](Component& c) { c.OnAfterFrame(); });
    clock.Lap(m_stepTimes.afterFrame);
    // 9: end-of-frame routines.
    m_routines.ResumeEndOfFrame();
    clock.Add(m_stepTimes.routines);
    // 10: deferred destruction, then facilities' end of frame (scene activation).
    FlushDestroyQueue();
    for (const auto stages = StagesNow(); FrameStage * s : *stages)
        s->EndOfFrame(*this);
    // The stages' EndOfFrame may have destroyed objects, and these go in the same frame. The
    // graveyard is emptied only after this, when the frame's hook walks are over.
    FlushDestroyQueue();
    ReleaseGraveyard();
    clock.Lap(m_stepTimes.endOfFrame);
    // 11: render and audio.
    for (const auto stages = StagesNow(); FrameStage * s : *stages)
        s->Render(*this);
    clock.Lap(m_stepTimes.render);
}

void World::SetPaused(bool paused) {
    m_paused = paused;
    // Hooks may change m_live, so a copy is walked. Unlike the frame walks, this one also reaches
    // components that have not started.
    const std::vector<Component*> snapshot = m_live;
    for (Component* c : snapshot)
        if (c->m_live && !c->m_destroyed) c->OnAppPause(paused);
}

// Components hear of the quit before the onQuit listeners. Nothing is destroyed here; that is left
// to the destructor.
void World::Quit() {
    const std::vector<Component*> snapshot = m_live;
    for (Component* c : snapshot)
        if (c->m_live && !c->m_destroyed) c->OnAppQuit();
    onQuit.Raise();
}

} // namespace engine
