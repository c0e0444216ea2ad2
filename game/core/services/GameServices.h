#pragma once
// GameServices: the one seam between the game's rules and the parts that provide a service to
// them (sound, music, analytics, rewarded video, connectivity, UI states, player storage, reward
// display, settings, scene camera, operating system, store screens and a few more; see
// docs/architecture.md for who provides which). Every service is an interface held by the World,
// so each world (each test) has its own. GameServices::InstallDefaults gives a world a default
// for every interface that is not provided yet: it does nothing (or the neutral thing its header
// names) and says once in the log that its provider is missing. A provider replaces the default
// with Provide (owning) or ProvideLink (a component offering itself while it lives).
#include "engine/core/World.h"

#include <memory>
#include <string_view>

class GameServices {
public:
    // The world's service of that interface: the provider's, else the default (installed on
    // first use when start-up has not done it, so tools and tests work on a bare world).
    template <class Interface> static Interface& Get(engine::World& world) {
        if (Interface* service = world.services().Get<Interface>()) return *service;
        InstallDefaults(world);
        return *world.services().Get<Interface>();
    }
    // A default for every game service the world does not have yet.
    static void InstallDefaults(engine::World& world);
    // A one-shot clip at a scene object, when the player has sounds switched on.
    static void PlayClip(engine::World& world, std::string_view clip, const engine::GameObject& at);
    // True when the world's service of that interface is a default.
    template <class Interface> static bool IsDefault(engine::World& world);
};

// Every default also derives from this, so a test or a report can tell a default from a provider.
class DefaultServiceMark {
public:
    virtual ~DefaultServiceMark() = default;
};

template <class Interface> bool GameServices::IsDefault(engine::World& world) {
    Interface* service = world.services().Get<Interface>();
    return !service || dynamic_cast<DefaultServiceMark*>(service) != nullptr;
}

// A component offers itself in the world's services without handing over ownership.
template <class Interface> void ProvideLink(engine::World& world, Interface* link) {
    world.services().Provide<Interface>(std::shared_ptr<Interface>(std::shared_ptr<void>(), link));
}
// Withdraws only when `link` is the one provided, so a newer provider stays; the default comes
// back on the next use.
template <class Interface> void WithdrawLink(engine::World& world, Interface* link) {
    if (world.services().Get<Interface>() == link) world.services().Remove<Interface>();
}
