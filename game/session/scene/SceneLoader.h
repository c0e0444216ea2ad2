#pragma once
// SceneLoader: changes the game scene behind the loading overlay. Covers the screen, loads the
// next scene while forcing the wanted UI state, then uncovers it. Lives on the persistent UI's
// overlay (it must outlive the scene it replaces), published as instance while it exists.
//
// The overlay's show and hide animations end in OnOverlayVisible / OnOverlayHidden. Until the
// overlay has an animation controller, the loader treats them as ending on the next frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldArchive.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class Scene;
} // namespace engine

class SceneLoader : public engine::Component {
public:
    // Set at creation, cleared at destruction.
    static inline SceneLoader* instance = nullptr;
    // Overlay controller flags, as the overlay's animation reads them.
    bool show = false;
    bool instant = false;
    bool hide_instant = false;
    // Loading progress 0..1 (the overlay's slider).
    float progress = 0.0f;
    // Whether the overlay animates by itself (then it calls OnOverlayVisible / OnOverlayHidden).
    bool animatedOverlay = false;
    // UI state set while the new scene loads, by name.
    std::string targetState;

    static inline std::string nextScene;
    static inline engine::Event<bool> OnSceneFadeOut;
    static inline engine::Event<bool> OnSceneFadeIn;
    static inline engine::Event<> OnLoadScene;

    void VisitFields(engine::FieldArchive& a) override;

    static void LoadScene(const std::string& scene, const std::string& targetState);
    void OnOverlayVisible();
    void OnOverlayHidden();
    bool isLoading() const { return m_operation != nullptr; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void StartChange();
    // The UI state the loading screen holds while the scene loads (authored by name).
    void HoldTargetState();
    void OnSceneLoaded(engine::Scene&);

    enum class Phase { idle, covering, loading, uncovering };
    Phase m_phase = Phase::idle;
    std::shared_ptr<engine::AsyncOperation> m_operation;
    engine::Subscription m_loadedSubscription;
    bool m_pendingVisible = false;
    bool m_pendingHidden = false;
};
