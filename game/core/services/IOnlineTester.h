#pragma once
// Whether the device is online. The connectivity Part provides it; until then the game counts
// itself offline, so nothing that needs the network is offered.
class IOnlineTester {
public:
    virtual ~IOnlineTester() = default;
    virtual bool online() const = 0;
};
