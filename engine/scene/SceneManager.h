#pragma once
// Named scenes, loaded over several frames behind a progress value and activated at the end of a
// frame (one game scene at a time; persistent objects stay). A scene is a content file
// "scenes/<name>" or a builder registered in code.
#include "engine/core/Event.h"
#include "engine/core/FrameStage.h"
#include "engine/scene/ContentBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Scene;
class World;

class AsyncOperation {
public:
    // 0..1; stays at 0.9 while the activation is held back, 1 once done.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;
    // True when the scene could not be loaded (not found, or unreadable content).
    bool failed() const { return m_failed; }

private:
    friend class SceneManager;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
};

class SceneManager : public FrameStage {
public:
    using Builder = std::function<void(World&, Scene&)>;

    SceneManager(World& world, ContentSource source);
    ~SceneManager() override;

    int order() const override { return -100; }
    void BeforeFrame(World&) override;
    void EndOfFrame(World&) override;

    void RegisterBuilder(std::string name, Builder builder);
    bool Exists(std::string_view name) const;
    // Starts loading; the previous game scene is replaced when the new one activates.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    // Loads and activates within the call (tools, tests, the first scene of a run).
    bool LoadSceneNow(const std::string& name);
    bool isLoading() const { return m_pending != nullptr; }
    const std::string& activeSceneName() const;

    // After a scene was activated, before its first frame.
    Event<Scene&> onSceneLoaded;

    TemplateLibrary& templates() { return m_templates; }
    // Objects per frame while loading (keeps the loading bar moving).
    void SetRootsPerFrame(size_t n) { m_rootsPerFrame = n ? n : 1; }

    static SceneManager* instance() { return s_instance; }

private:
    struct Pending;
    void Activate(Pending& p);
    bool Prepare(Pending& p);

    World& m_world;
    ContentSource m_source;
    TemplateLibrary m_templates;
    std::unordered_map<std::string, Builder> m_builders;
    std::unique_ptr<Pending> m_pending;
    size_t m_rootsPerFrame = 16;
    static inline SceneManager* s_instance = nullptr;
};

} // namespace engine
