#pragma once
// CamControl: drives the free camera rig of the main scene. The camera stands at a fixed view
// (the start menu), hovers over the paddock (drag within the rig's area, glide after a flick,
// pinch or wheel zoom), or flies to the view of a tapped object and back. Every change of view
// is a timed blend between two poses. One per main scene (process-wide `instance` while it
// lives); it answers the game state's play / menu requests as the world's scene camera.
#include "game/cameras/CamInterface.h"
#include "game/cameras/CameraTarget.h"
#include "game/cameras/MovePosition.h"
#include "game/cameras/SceneInput.h"
#include "game/core/services/ISceneCamera.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <array>
#include <cstdint>
#include <vector>

class IClickable;
class IClickTarget;

enum class CamMode : int32_t { none = 0, free = 1, fix = 2, orbit = 3, off = 4 };
constexpr auto EnumNameTable(CamMode) {
    using enum CamMode;
    return engine::EnumTable<CamMode>(
        {{none, "none"}, {free, "free"}, {fix, "fix"}, {orbit, "orbit"}, {off, "off"}});
}
bool ParseEnumName(std::string_view text, CamMode& out);
std::string_view EnumToName(CamMode value);

class CamControl : public engine::Component, public ISceneCamera, public ISceneCameraState {
public:
    static constexpr float transitionStandardTime = 0.5f;
    static constexpr float kZoomEpsilon = 0.001f;
    static constexpr float kGlideEpsilon = 0.001f;

    // Authored.
    engine::Ref<CamInterface> cam;
    std::vector<engine::Ref<CameraTarget>> standardTargets;
    float startZoomFactor = 0.5f;

    // Run time.
    MovePosition curPosition, startPosition, targetPosition;
    float transitionProgress = 1.0f;
    float transitionSpeed = 2.0f;
    float curZoom = 0.0f, targetZoom = 0.0f;
    MovePosition lastFreePosition;
    bool hasLastFreePosition = false;
    float lastFreeZoom = 0.0f;
    engine::Ref<IClickable> lastClickable;
    bool dragActiv = false;
    engine::Vec2 dragSpeed{0.0f};
    float dragSpeedAddFactor = 0.7f;
    float dragSpeedFadeFactor = 0.95f;
    std::array<float, 100> dragSpeedFadeRoots{};

    // Process-wide, as the camera's listeners expect.
    static inline CamMode mode = CamMode::fix;
    static inline bool calculated = false;
    static inline engine::Event<> onTransitionFinished;

    static CamControl* instance() { return s_instance; }

    bool SetMode(CamMode newMode, CameraTargetType type, float transitionTime = transitionStandardTime);
    void SetMode(CamMode newMode, const MovePosition& pose, float transitionTime = transitionStandardTime);
    void SetMode(CamMode newMode, const CameraTarget& target, float transitionTime = transitionStandardTime);
    void SetMode(CamMode newMode, const engine::Vec3& position, const engine::Vec3& euler, float fov,
                 float time = transitionStandardTime);
    void SetFreeMode(bool instant);
    void Apply(const MovePosition& pose, float zoom);
    bool IsAtTarget() const override { return transitionProgress >= 1.0f; }
    engine::Camera* GetCamera() const;
    void SetCurPosition(const MovePosition& pose) { curPosition = pose; }
    const CameraTarget* FindStandardTarget(CameraTargetType type) const;

    // Scene input (pointer deltas in pixels, zoom amounts as the pinch reports them).
    void OnZoom(float value);
    void OnTap(engine::GameObject* object);
    void OnDrag(engine::Vec2 pointerDelta);
    void OnDragEnd();
    void ApplyDrag(engine::Vec2 v);
    // A tap reaches a clickable (or none): the clickable or its target handles it.
    void OnClickable(IClickable* clickable);

    // ISceneCamera.
    void SetPlayView(bool play) override;
    void SetCamFree() override { SetFreeMode(false); }

    void VisitFields(engine::FieldArchive& a) override;
    int ExecutionOrder() const override { return 100; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Step(float dt);

    static inline CamControl* s_instance = nullptr;
    engine::Subscription m_gameState;
    engine::SubscriptionSet m_input;
};
