#pragma once
// The per-object evaluator of an animation controller: parameter values, the playing and the
// next state of each layer, transition blends, state behaviour instances and the pose. One
// runtime per animated object, owned by whatever drives it (the scene's animator component);
// it shares the controller read-only. Nothing here knows scene objects: clip events and curve
// values go to an IAnimatorHost, which applies them.
//
// Update(dt) runs, in order: (1) transitions, advancing time inside the frame so that exit
// times, durations and several state changes within one large dt land where they should;
// (2) state behaviour enter/exit callbacks in the order they happened, then update for every
// playing state; (3) clip events in the order they were crossed; (4) the pose. Parameters are
// whatever the caller set before Update. Time scale is the caller's business: pass scaled dt.
//
// Transitions: any-state transitions first, then the current state's own, in authored order;
// the first whose conditions hold and whose exit time comes first wins. A running transition
// is not interrupted. Triggers used by a transition are consumed when it starts. A state
// switch without a blend (zero duration, Play) calls exit on the old state before enter on the
// new; a blend calls enter on the destination when it starts and exit on the source when it
// ends. Events of both states fire during a blend. Whatever a callback or event handler causes
// (Play, a trigger) takes effect on the next Update. Layers are evaluated in order and a later
// layer's channels override an earlier one's.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateBehaviour.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// A snapshot of one state of a layer. `name` and `tag` view the controller's strings.
struct AnimatorStateInfo {
    int stateIndex = -1;
    std::string_view name;
    std::string_view tag;
    int nameId = 0;
    int tagId = 0;
    // Loops played plus the fraction of the current loop; past 1 for a finished one-shot.
    float normalizedTime = 0.0f;
    float length = 0.0f; // clip seconds at speed 1
    float speed = 0.0f;  // state speed times its multiplier parameter
    bool loop = false;

    bool valid() const { return stateIndex >= 0; }
    bool IsName(std::string_view n) const { return valid() && name == n; }
    bool IsTag(std::string_view t) const { return valid() && tag == t; }
};

// Receives what a runtime produces. Implemented by the scene layer's animator component.
class IAnimatorHost {
public:
    virtual ~IAnimatorHost() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
    virtual void ApplyCurveValue(const AnimationBinding& binding, float value) = 0;
};

class AnimatorRuntime {
public:
    // A null controller gives an inert runtime: every query answers empty, Update does nothing.
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);
    ~AnimatorRuntime();
    AnimatorRuntime(const AnimatorRuntime&) = delete;
    AnimatorRuntime& operator=(const AnimatorRuntime&) = delete;

    const AnimatorController* controller() const { return m_controller.get(); }
    bool valid() const { return m_controller != nullptr; }
    // Not owned; may be null (nothing is delivered then).
    void SetHost(IAnimatorHost* host) { m_host = host; }
    IAnimatorHost* host() const { return m_host; }

    // Parameters by name or by AnimatorController::NameToId(name). An unknown name or a value
    // of the wrong type logs a warning, changes nothing and returns false.
    bool SetFloat(std::string_view name, float value);
    bool SetFloat(int id, float value);
    bool SetInt(std::string_view name, int value);
    bool SetInt(int id, int value);
    bool SetBool(std::string_view name, bool value);
    bool SetBool(int id, bool value);
    bool SetTrigger(std::string_view name);
    bool SetTrigger(int id);
    bool ResetTrigger(std::string_view name);
    bool ResetTrigger(int id);
    // Unknown names warn and read 0 / false.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // True while a trigger is set and no transition has consumed it.
    bool IsTriggerSet(std::string_view name) const;
    bool IsTriggerSet(int id) const;
    bool HasParameter(std::string_view name) const;

    // Advances by `dt` seconds (negative or non-finite counts as 0).
    void Update(float dt);

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // Invalid (stateIndex -1) unless the layer is blending into another state.
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // 0..1 through the running transition; 0 when none runs.
    float GetTransitionProgress(int layer = 0) const;

    // Switches the layer to a state at once, dropping any blend. Exit and enter callbacks and
    // the events at the start time are delivered by the next Update. False if unknown.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f, int layer = 0);
    // Parameters back to their defaults, every layer back to its default state at time 0, the
    // pose forgotten. The default state's enter comes with the next Update; no exit is called.
    void Rebind();

    // Test harness helpers. Both run ordinary Updates, so callbacks and events still happen.
    // Steps until the layer plays `stateName` with no blend running; false (and a warning)
    // if it has not after `maxSeconds`.
    bool FastForwardToState(std::string_view stateName, float maxSeconds = 30.0f, float step = 1.0f / 60.0f,
                            int layer = 0);
    // Finishes a running blend, then plays the current state to the end of its clip (a looped
    // clip: to the end of its current loop). False if the state does not move (speed 0).
    bool FastForwardToEnd(int layer = 0);

    // Behaviour instances of a state, created from the registry by name when the runtime was
    // built. AddBehaviour attaches one more (tests, or code-made behaviours); not from callbacks.
    const std::vector<std::unique_ptr<StateBehaviour>>& GetBehaviours(std::string_view stateName,
                                                                      int layer = 0) const;
    StateBehaviour* AddBehaviour(std::string_view stateName, std::unique_ptr<StateBehaviour> behaviour,
                                 int layer = 0);
    // First behaviour of type T on any state of the layer, or null.
    template <class T> T* GetBehaviour(int layer = 0) const {
        if (layer < 0 || layer >= layerCount()) return nullptr;
        for (const auto& list : m_layers[layer].behaviours)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Longest chain of state switches one Update follows before it gives up the rest of dt.
    static constexpr int kMaxSwitchesPerUpdate = 32;

private:
    struct Slot {
        int state = -1;
        double time = 0.0; // normalised
    };
    struct LayerRuntime {
        Slot current;
        Slot next;
        const AnimatorTransition* transition = nullptr;
        double transitionElapsed = 0.0;
        double transitionDuration = 0.0;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours; // per state
        std::vector<float> basePose; // pose when the running blend began
        std::vector<uint8_t> hasBasePose;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false; // bools and triggers
    };
    enum class CallbackKind { Enter, Exit };
    struct PendingCallback {
        CallbackKind kind;
        int layer;
        AnimatorStateInfo info;
    };

    int ResolveParameter(std::string_view name, AnimatorParameterType type, const char* operation) const;
    int ResolveParameter(int id, AnimatorParameterType type, const char* operation) const;
    bool CheckType(int index, AnimatorParameterType type, const char* operation) const;
    void ResetParameters();
    void EnterDefaultStates();

    const AnimatorStateData& StateData(int layer, int state) const;
    const AnimationClip* Clip(int layer, int state) const;
    double StateRate(int layer, int state) const; // normalised time per second
    AnimatorStateInfo MakeInfo(int layer, const Slot& slot) const;
    bool ConditionsHold(const AnimatorTransition& t) const;

    void UpdateLayer(int layer, double dt);
    void Advance(int layer, Slot& slot, double seconds);
    void AdvanceTo(int layer, Slot& slot, double normalizedTime);
    void CollectEntryEvents(int layer, const Slot& slot);
    void StartTransition(int layer, const AnimatorTransition& t);
    void CompleteTransition(int layer);
    void DispatchCallbacks();
    void DispatchEvents();
    void EvaluatePose();
    void UpdateInternal(double dt);

    std::shared_ptr<const AnimatorController> m_controller;
    IAnimatorHost* m_host = nullptr;
    std::vector<ParamValue> m_params;
    std::vector<LayerRuntime> m_layers;

    std::vector<PendingCallback> m_pendingCallbacks;
    std::vector<PendingCallback> m_dispatchCallbacks;
    std::vector<const AnimationEvent*> m_pendingEvents;
    std::vector<const AnimationEvent*> m_dispatchEvents;

    std::vector<float> m_pose; // per binding slot of the controller
    std::vector<uint8_t> m_hasPose;
    std::vector<uint32_t> m_currentMark;
    std::vector<uint32_t> m_nextMark;
    std::vector<uint32_t> m_writtenMark;
    uint32_t m_layerStamp = 0;
    uint32_t m_frameStamp = 0;

    bool m_inUpdate = false;
    bool m_warnedSwitchLimit = false;
    bool m_warnedLoopLimit = false;
};

} // namespace engine
