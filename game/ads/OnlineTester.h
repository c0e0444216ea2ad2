#pragma once
// Whether the device is online, checked every frame against the platform's reachability
// (engine::Connectivity). Features ask before they offer anything that needs the network (a
// rewarded video); a change is logged once and told to every registered callback, in the order
// they registered. It survives scene changes and is the world's online service while it lives.
#include "engine/core/Component.h"
#include "game/core/services/IOnlineTester.h"

#include <functional>
#include <utility>
#include <vector>

class OnlineTester : public engine::Component, public IOnlineTester {
public:
    static inline OnlineTester* instance = nullptr;

    bool online() const override { return m_online; }
    // Returns an id for RemoveCallback.
    int AddCallback(std::function<void(bool)> callback);
    void RemoveCallback(int id);
    // Reads the platform now; tells the callbacks of a change when `notify` is set.
    void Check(bool notify);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::vector<std::pair<int, std::function<void(bool)>>> m_callbacks;
    int m_nextId = 1;
    bool m_online = false;
    bool m_checked = false;
    bool m_provided = false;
};
