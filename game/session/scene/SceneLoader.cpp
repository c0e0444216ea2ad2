/*
 * Changes scenes behind an overlay, one step at a time. LoadScene asks for the overlay; once it
 * covers the screen, OnOverlayVisible starts the load, OnFrame follows it and then lets the
 * overlay go, and OnOverlayHidden ends the change. Without an animated overlay, two pending flags
 * make OnFrame take the overlay's part. The target UI state is set when loading starts and again
 * on each frame until it is done.
 */
#include "game/session/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IUIStates.h"

void SceneLoader::HoldTargetState() {
    // An empty name means the change asks for no UI state.
    if (targetState.empty()) return;
    const auto state = engine::ParseEnum<UISystem::UIStateID>(targetState);
    if (!state) {
        engine::Log::Error("SceneLoader: unknown UI state " + targetState);
        return;
    }
    GameServices::Get<IUIStates>(world()).SetState(*state, UISystem::UIStateStyle::instant);
}

void SceneLoader::VisitFields(engine::FieldArchive& a) {
    a("animatedOverlay", animatedOverlay);
    a("targetState", targetState);
}

void SceneLoader::OnCreated() {
    // A copy of the persistent UI (the main scene loaded again) must not take over the loader.
    if (instance && instance != this) return;
    instance = this;
    if (engine::SceneManager* scenes = engine::SceneManager::instance())
        m_loadedSubscription =
            scenes->onSceneLoaded.Subscribe([this](engine::Scene& s) { OnSceneLoaded(s); });
}

void SceneLoader::OnStarted() {
    engine::Log::Info("SceneLoader.Start");
    progress = 1.0f;
    hide_instant = false;
    show = false;
}

void SceneLoader::OnDestroyed() {
    m_loadedSubscription.Reset();
    if (instance == this) instance = nullptr;
}

void SceneLoader::LoadScene(const std::string& scene, const std::string& state) {
    SceneLoader* loader = instance;
    if (!loader) {
        engine::Log::Error("SceneLoader.LoadScene: no loader in the persistent UI");
        return;
    }
    loader->instant = false;
    loader->show = true;
    nextScene = scene;
    loader->targetState = state;
    loader->m_phase = Phase::covering;
    // The flag is acted on in a later OnFrame, so LoadScene returns before any listener is called.
    if (!loader->animatedOverlay) loader->m_pendingVisible = true;
}

void SceneLoader::OnOverlayVisible() {
    OnSceneFadeOut.Raise(true);
    progress = 0.0f;
    // Without a next scene the overlay just covers the screen and nothing is loaded.
    if (nextScene.empty()) {
        m_phase = Phase::idle;
        return;
    }
    StartChange();
}

void SceneLoader::StartChange() {
    OnLoadScene.Raise();
    engine::SceneManager* scenes = engine::SceneManager::instance();
    if (!scenes || !scenes->Exists(nextScene)) {
        engine::Log::Error("SceneLoader.DelayedSceneChange: scene not found: " + nextScene);
        m_phase = Phase::idle; // the overlay stays shown
        return;
    }
    m_operation = scenes->LoadSceneAsync(nextScene);
    m_phase = Phase::loading;
    // The screen that asked for the change (the world map) hides now: the target state shows in
    // this same frame, or the old scene's own screen flashes up for a frame before it.
    HoldTargetState();
}

void SceneLoader::OnFrame() {
    // The flag is cleared before the call, so a listener that asks for another scene meanwhile can
    // set it again without losing it. Returning afterwards keeps to one step per frame.
    if (m_pendingVisible) {
        m_pendingVisible = false;
        OnOverlayVisible();
        return;
    }
    if (m_pendingHidden) {
        m_pendingHidden = false;
        OnOverlayHidden();
        return;
    }
    if (m_phase != Phase::loading || !m_operation) return;
    // show is left true on failure, so the overlay stays as it does for a scene that does not
    // exist.
    if (m_operation->failed()) {
        engine::Log::Error("SceneLoader.DelayedSceneChange: scene not found: " + nextScene);
        m_operation.reset();
        m_phase = Phase::idle;
        return;
    }
    if (!m_operation->isDone()) {
        const float p = m_operation->progress();
        // The last stretch is rounded up: 0.97 is shown as it is, 0.98 as 1.
        progress = p >= 0.98f ? 1.0f : p;
        HoldTargetState();
        return;
    }
    progress = 1.0f;
    m_operation.reset();
    // false marks the new scene as ready while still covered; OnOverlayHidden raises true once it
    // can be seen.
    OnSceneFadeIn.Raise(false);
    show = false;
    m_phase = Phase::uncovering;
    if (!animatedOverlay) m_pendingHidden = true;
}

void SceneLoader::OnSceneLoaded(engine::Scene&) {
    // Nothing to release: the engine frees a scene's objects with the scene itself.
    OnSceneFadeIn.Raise(false);
}

void SceneLoader::OnOverlayHidden() {
    m_phase = Phase::idle;
    OnSceneFadeIn.Raise(true);
}
