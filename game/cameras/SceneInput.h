#pragma once
// SceneInput: the pointer notices of the 3D view (press, release, tap, drag, long press, swipe,
// two-finger pinch) as class-wide events, each with the object under the pointer found by a ray
// from the main camera. It sits on the scene view: a full-screen widget behind every other one,
// so the UI event system hands it only touches that no widget took. The stable's camera and
// tappable objects listen to it; the course editor switches it off (its tools route raw touches
// through InputListenersBehaviour instead).
//
// One per scene that has a 3D view; published as `instance` while it exists. The events are
// class-wide because their listeners outlive scenes; each subscriber keeps its Subscription.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/UiEvents.h"

#include "game/cameras/IClickable.h"

// What the scene input asks of the scene's camera: presses, taps and drag begins are ignored
// while the camera is still flying to a target. A scene without one counts as always arrived.
class ISceneCameraState {
public:
    virtual ~ISceneCameraState() = default;
    virtual bool IsAtTarget() const = 0;
};

class SceneInput : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    enum class Direction { undef = 0, left = 1, right = 2, up = 3, down = 4 };

    static constexpr uint32_t layerMaskClickable = 256; // collision layer 8
    static constexpr float maxRaycastDist = 100.0f;
    static constexpr float minSwipeDistance = 0.25f; // of the screen, per axis
    static constexpr float maxSwipeDuration = 1.0f;
    static constexpr float maxSwipeAngle = 10.0f;
    static constexpr float maxTapDistance = 0.05f; // of the screen diagonal
    static constexpr float longDownDuration = 1.0f;

    static inline SceneInput* instance = nullptr;

    // Authored.
    float zoomFactor = 2.0f;
    // The object whose camera control answers ISceneCameraState (none: always at target).
    engine::Ref<engine::GameObject> sceneCamera;

    static inline engine::Event<float> onZoom;
    static inline engine::Event<const engine::PointerEventData&, IClickable*> onPointerDown;
    static inline engine::Event<const engine::PointerEventData&, IClickable*> onPointerUp;
    static inline engine::Event<const engine::PointerEventData&, IClickable*> onDragBegin;
    static inline engine::Event<const engine::PointerEventData&, IClickable*> onDrag;
    static inline engine::Event<const engine::PointerEventData&, engine::GameObject*, IClickable*> onDragEnd;
    static inline engine::Event<const engine::PointerEventData&, engine::GameObject*> onTap;
    static inline engine::Event<const engine::PointerEventData&, engine::GameObject*> onDownLong;
    static inline engine::Event<Direction> onSwipe;

    void VisitFields(engine::FieldArchive& a) override;

    // The scene view's pointer notices (the UI event system calls them).
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override { OnTap(data); }
    void OnBeginDrag(engine::PointerEventData& data) override { OnDragBegin(data); }
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override { OnDragEnd(data); }
    void OnTap(const engine::PointerEventData& data);
    void OnDragBegin(const engine::PointerEventData& data);
    void OnDragEnd(const engine::PointerEventData& data);

    // The object of the first collider within 100 units on the main camera's ray through the
    // screen point, or none. Reads the instance's world; without an instance, nothing is hit.
    static engine::GameObject* Raycast(float x, float y, uint32_t layerMask = layerMaskClickable,
                                       engine::RaycastHit* hit = nullptr);
    static engine::GameObject* Raycast(const engine::Vec3& screenPosition,
                                       uint32_t layerMask = layerMaskClickable,
                                       engine::RaycastHit* hit = nullptr);
    static engine::GameObject* Raycast(engine::World& world, const engine::Vec3& screenPosition,
                                       uint32_t layerMask, engine::RaycastHit* hit);
    static const engine::RaycastHit& hitInfo() { return s_hitInfo; }

    // Switches the scene view on or off (the course editor takes the touches itself).
    static void Enable(bool enable);

    static IClickable* draggedClickable() { return s_draggedClickable.get(); }
    static void SetDraggedClickable(IClickable* clickable);

    // The swipe of a drag vector given as a fraction of the screen (x right, y up), or undef.
    static Direction ClassifySwipe(const engine::Vec2& screenFraction);

    float screenDiagonalInv() const { return m_screenDiagonalInv; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    bool CameraAtTarget() const;
    IClickable* ClickableAt(const engine::Vec2& position) const;

    static inline engine::RaycastHit s_hitInfo;
    static inline engine::Ref<IClickable> s_draggedClickable;

    float m_screenDiagonalInv = 0.0f;
    engine::Vec2 m_swipeStartPoint{0.0f};
    double m_swipeStartTime = 0.0;
    bool m_pointerMoved = true;
    double m_pointerDownTime = 0.0;
    engine::PointerEventData m_downPointer;
};

const char* ToString(SceneInput::Direction direction);
