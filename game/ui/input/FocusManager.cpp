/*
 * Collects focus requests in m_objects and settles them once per Arbitrate call, which stores the
 * winner in m_currentFocus and then calls its receiver. Losing requests are dropped, so their
 * objects must ask again. While a focus is held or the lock is on, new requests are discarded and
 * not queued.
 */
#include "game/ui/input/FocusManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>

const char* ToString(FocusPriority priority) {
    switch (priority) {
    case FocusPriority::NoObject:
        return "NoObject";
    case FocusPriority::InteractiveObject:
        return "InteractiveObject";
    case FocusPriority::World:
        return "World";
    case FocusPriority::FlyingItem:
        return "FlyingItem";
    case FocusPriority::InventoryItem:
        return "InventoryItem";
    case FocusPriority::NewsUI:
        return "NewsUI";
    case FocusPriority::ParentalUI:
        return "ParentalUI";
    case FocusPriority::ShopUI:
        return "ShopUI";
    case FocusPriority::Back:
        return "Back";
    case FocusPriority::UI:
        return "UI";
    case FocusPriority::Popup:
        return "Popup";
    }
    return "NoObject";
}

std::string FocusObject::ToString() const {
    const engine::GameObject* go = object.get();
    return std::string("FocusObject object: ") + (go ? go->name() : std::string("none")) +
           " priority: " + ::ToString(priority) + " zIndex: " + std::to_string(zIndex);
}

// The registry is handed the shared pointer because the local one ends with this function, while
// the returned reference is used afterwards.
FocusManager& FocusManager::Of(engine::World& world) {
    if (FocusManager* existing = world.services().Get<FocusManager>()) return *existing;
    auto created = std::make_shared<FocusManager>();
    world.services().Provide<FocusManager>(created);
    world.AddStage(*created);
    return *created;
}

void FocusManager::RequestFocus(engine::GameObject* object, FocusPriority priority, int zIndex) {
    if (m_currentFocus || m_locked) return;
    m_objects.push_back(FocusObject{priority, object, zIndex});
}

// Null releases whoever holds the focus; any other object releases it only if it is the holder.
void FocusManager::ReleaseFocus(engine::GameObject* object) {
    if (!m_currentFocus) return;
    if (!object || m_currentFocus->object.get() == object) m_currentFocus.reset();
}

// Locking drops the held focus without telling its object, and cancels a pending unlock. Unlocking
// only sets a flag: m_locked stays true until Arbitrate ends, so requests made before then are
// still refused.
void FocusManager::Lock(bool lock) {
    if (lock) {
        m_currentFocus.reset();
        m_locked = true;
        m_unlock = false;
    } else {
        m_unlock = true;
    }
}

// With requests UI z 5, Popup z 0 and Popup z 3, the first leads, the second beats it on priority
// (9 over 8) and the third wins on z-index.
void FocusManager::Arbitrate() {
    const FocusObject* winner = nullptr;
    int bestPriority = static_cast<int>(FocusPriority::NoObject);
    int bestZ = kDefaultZIndex;
    for (const FocusObject& candidate : m_objects) {
        const int p = static_cast<int>(candidate.priority);
        // Strictly better only: on a full tie the earlier request stays.
        if (p > bestPriority || (p == bestPriority && candidate.zIndex > bestZ)) {
            winner = &candidate;
            bestPriority = p;
            bestZ = candidate.zIndex;
        }
    }
    if (winner && !m_locked) {
        // Copied because winner points into m_objects, which is cleared below. Being set before
        // the callback, it lets the receiver already see itself as the focus.
        m_currentFocus = *winner;
        engine::GameObject* go = winner->object.get();
        IFocusReceiver* receiver = go ? go->GetComponent<IFocusReceiver>() : nullptr;
        if (receiver)
            receiver->OnGetFocus();
        else
            engine::Log::Error("FocusManager: no OnGetFocus receiver on " + winner->ToString());
    }
    m_objects.clear();
    // Comes after the choice, so a locked manager picks no winner in the pass that unlocks it.
    if (m_unlock) {
        m_locked = false;
        m_unlock = false;
    }
}
