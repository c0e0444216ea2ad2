#pragma once
// FocusManager: decides which scene object gets the "focus" when several ask for it in one frame
// (a flying reward, the news window, a popup, a tapped horse). Requests of a frame are collected;
// at the end of the frame the highest priority wins (then the larger z-index, then the earlier
// request), and the winner hears OnGetFocus. A held focus, or a lock, turns further requests away
// until it is released.
//
// One per world: Of(world) creates it on first use and runs it at the end of every frame.
#include "engine/core/EnumNames.h"
#include "engine/core/FrameStage.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

enum class FocusPriority {
    NoObject = -1,
    InteractiveObject = 0,
    World = 1,
    FlyingItem = 2,
    InventoryItem = 3,
    NewsUI = 4,
    ParentalUI = 5,
    ShopUI = 6,
    Back = 7,
    UI = 8,
    Popup = 9,
};

const char* ToString(FocusPriority priority);

// A component on the focused object hears this when it wins; an object that asks for focus
// without one is an authoring fault (logged).
class IFocusReceiver {
public:
    virtual ~IFocusReceiver() = default;
    virtual void OnGetFocus() = 0;
};

struct FocusObject {
    FocusPriority priority = FocusPriority::NoObject;
    engine::Ref<engine::GameObject> object;
    int zIndex = -999999;
    // "FocusObject object: <name> priority: <name> zIndex: <n>" for the log.
    std::string ToString() const;
};

class FocusManager : public engine::FrameStage {
public:
    static constexpr int kDefaultZIndex = -999999;

    static FocusManager& Of(engine::World& world);

    void RequestFocus(engine::GameObject* object, FocusPriority priority) {
        RequestFocus(object, priority, kDefaultZIndex);
    }
    void RequestFocus(engine::GameObject* object, FocusPriority priority, int zIndex);
    void ReleaseFocus(engine::GameObject* object);
    bool IsFocusEmpty() const { return !m_currentFocus.has_value(); }
    FocusPriority GetFocusPriority() const {
        return m_currentFocus ? m_currentFocus->priority : FocusPriority::NoObject;
    }
    const std::optional<FocusObject>& currentFocus() const { return m_currentFocus; }
    void Lock(bool lock);
    bool IsLocked() const { return m_locked; }

    // The end-of-frame choice (the frame stage calls it; public for tests).
    void Arbitrate();

    void EndOfFrame(engine::World&) override { Arbitrate(); }

private:
    std::optional<FocusObject> m_currentFocus;
    std::vector<FocusObject> m_objects;
    bool m_locked = false;
    bool m_unlock = false;
};
