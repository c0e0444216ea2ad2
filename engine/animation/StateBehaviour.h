#pragma once
// State behaviours: code attached to controller states by name. A runtime creates one instance
// per (state, name) when it is built and owns it for its lifetime, so a behaviour may keep
// per-object fields. Callbacks come during AnimatorRuntime::Update, after the frame's
// transitions are decided and before clip events and poses: enter when a state starts (also
// the default state on the first update), update once per update for each playing state, and
// exit when a state is left. Classes are registered by name in StateBehaviourRegistry.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnimatorRuntime;
struct AnimatorStateInfo;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(AnimatorRuntime& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateUpdate(AnimatorRuntime& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateExit(AnimatorRuntime& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
};

// Process-wide table of behaviour factories. Registration normally happens once at start-up
// (the game registers its classes); a later registration of the same name replaces the first.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    static void Register(std::string name, Factory factory);
    template <class T> static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // Null if the name is unknown.
    static std::unique_ptr<StateBehaviour> Create(std::string_view name);

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    static std::vector<Entry>& Entries();
};

} // namespace engine
