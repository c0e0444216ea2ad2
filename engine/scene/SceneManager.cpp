/*
 * Loads one named scene at a time, in steps spread over frames. LoadSceneAsync only queues a
 * request; BeforeFrame advances it, first through Prepare, which picks a code builder or parses
 * content into a staging scene, then by building roots in batches and reading their fields.
 * EndOfFrame activates a built request once its operation allows it, while LoadSceneNow runs the
 * same steps in one call. The request lives in m_pending, and whoever drops it early must also
 * unload its staging scene.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// `staging` stays null for a scene built by code. `parsed` and `built` decide which step
// BeforeFrame takes next.
struct SceneManager::Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    Scene* staging = nullptr;
    std::unique_ptr<ContentBuilder> builder;
    Builder code;
    bool parsed = false;
    bool built = false;
};

SceneManager::SceneManager(World& world, ContentSource source)
    : m_world(world), m_source(source), m_templates(world, source) {
    s_instance = this;
    m_world.AddStage(*this);
}

SceneManager::~SceneManager() {
    m_world.RemoveStage(*this);
    if (m_pending && m_pending->staging) m_world.UnloadScene(*m_pending->staging);
    // A manager created later may have taken over the instance, which must then stay.
    if (s_instance == this) s_instance = nullptr;
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) const {
    if (m_builders.count(std::string(name))) return true;
    return m_source && m_source("scenes/" + std::string(name)).has_value();
}

const std::string& SceneManager::activeSceneName() const {
    return m_world.activeScene().name();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    if (m_pending) {
        // One load at a time: the newer wish replaces the older one.
        m_pending->op->m_failed = true;
        m_pending->op->m_done = true;
        if (m_pending->staging) m_world.UnloadScene(*m_pending->staging);
        m_pending.reset();
    }
    m_pending = std::make_unique<Pending>();
    m_pending->name = std::move(name);
    m_pending->op = op;
    return op;
}

bool SceneManager::Prepare(Pending& p) {
    // A registered builder wins over a content file of the same name.
    auto b = m_builders.find(p.name);
    if (b != m_builders.end()) {
        p.code = b->second;
        // Nothing is left to spread over frames; the builder itself runs in Activate.
        p.parsed = p.built = true;
        return true;
    }
    std::optional<std::string> text = m_source ? m_source("scenes/" + p.name) : std::nullopt;
    if (!text) {
        Log::Error("SceneManager: scene not found: " + p.name);
        return false;
    }
    // Stored before parsing, so that the caller can unload the staging scene when Parse fails.
    p.staging = &m_world.CreateScene(p.name + " (loading)", Scene::Kind::Loading);
    p.builder = std::make_unique<ContentBuilder>(m_world, *p.staging, "scenes/" + p.name, &m_templates);
    if (!p.builder->Parse(*text)) return false;
    p.parsed = true;
    return true;
}

void SceneManager::BeforeFrame(World&) {
    if (!m_pending) return;
    Pending& p = *m_pending;
    if (!p.parsed) {
        if (!Prepare(p)) {
            p.op->m_failed = true;
            p.op->m_done = true;
            if (p.staging) m_world.UnloadScene(*p.staging);
            m_pending.reset();
            return;
        }
        p.op->m_progress = 0.1f;
        return;
    }
    if (!p.built) {
        p.built = p.builder->BuildSome(m_rootsPerFrame);
        const size_t total = p.builder->rootCount();
        const float share =
            total ? static_cast<float>(p.builder->builtCount()) / static_cast<float>(total) : 1.0f;
        // Building covers 0.1 to 0.9: with 16 of 64 roots built the share is 0.25 and the progress
        // 0.3.
        p.op->m_progress = 0.1f + 0.8f * share;
        // Runs once, after the last root has been built.
        if (p.built) p.builder->ReadFields();
    } else {
        p.op->m_progress = 0.9f;
    }
}

void SceneManager::EndOfFrame(World&) {
    if (!m_pending || !m_pending->built || !m_pending->op->allowSceneActivation) return;
    // The request leaves m_pending first, so a builder or an onSceneLoaded handler can start
    // another load without cancelling this one halfway.
    std::unique_ptr<Pending> p = std::move(m_pending);
    Activate(*p);
}

void SceneManager::Activate(Pending& p) {
    // The old game scene goes first (with its destroy hooks), then the new one comes alive.
    Scene& old = m_world.activeScene();
    // `old` is fetched before the switch, because afterwards activeScene() would give the new
    // scene.
    Scene& fresh = m_world.CreateScene(p.name);
    m_world.SetActiveScene(fresh);
    m_world.UnloadScene(old);
    if (p.code) {
        p.code(m_world, fresh);
    } else if (p.staging) {
        // The root list is passed as a copy, as the move takes the objects out of the staging
        // scene.
        m_world.MoveToScene(std::vector<GameObject*>(p.staging->roots()), fresh);
        m_world.UnloadScene(*p.staging);
    }
    p.op->m_progress = 1.0f;
    // Set before the event is raised, so handlers see the operation as finished.
    p.op->m_done = true;
    Log::Info("SceneManager: scene loaded: " + p.name);
    onSceneLoaded.Raise(fresh);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    auto op = LoadSceneAsync(name);
    Pending& p = *m_pending;
    if (!Prepare(p)) {
        if (p.staging) m_world.UnloadScene(*p.staging);
        m_pending.reset();
        return false;
    }
    if (p.builder) {
        // The largest size_t puts no practical limit on the batch, so one call builds all roots.
        p.builder->BuildSome(static_cast<size_t>(-1));
        p.builder->ReadFields();
    }
    p.built = true;
    std::unique_ptr<Pending> owned = std::move(m_pending);
    Activate(*owned);
    return true;
}

} // namespace engine
