#pragma once
// An animation controller asset: parameters, layers of states and transitions, and the clips
// its states play. Loaded once (usually by AnimatorControllerLoader) and then shared read-only
// through std::shared_ptr<const AnimatorController> by every runtime that animates an object
// with it; Finalize() must run after building one by hand.
#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    int id = 0; // AnimatorController::NameToId(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false; // bools; triggers always start unset
};

enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };
const char* AnimatorConditionModeName(AnimatorConditionMode mode);

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;     // index into AnimatorController::parameters
    float threshold = 0.0f; // floats and ints (ints compare against the rounded threshold)
};

struct AnimatorTransition {
    int destination = -1; // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state. Below 1 on a looped state it fires on every loop
    // at that fraction; otherwise once the source has reached it.
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool hasFixedDuration = true;     // seconds; otherwise a fraction of the source state's length
    float offset = 0.0f;              // normalised time at which the destination starts
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorStateData {
    std::string name;
    int nameId = 0;
    std::string tag;
    int tagId = 0;
    int clip = -1; // index into AnimatorController::clips, or none
    float speed = 1.0f;
    int speedParameter = -1;             // float parameter multiplying speed, or none
    std::vector<std::string> behaviours; // state behaviour names, see StateBehaviourRegistry
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> anyStateTransitions; // checked before a state's own
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindStateById(int nameId) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;

    // Stable 32-bit FNV-1a of the name, so ids can be computed once and kept in constants.
    static int NameToId(std::string_view name);

    // Computes ids and the binding table. Call after building or editing by hand.
    void Finalize();

    int FindParameter(std::string_view name) const;
    int FindParameterById(int id) const;
    int FindClip(std::string_view name) const;

    // Every distinct binding driven by any clip, in first-seen order; runtimes blend per slot.
    const std::vector<AnimationBinding>& bindings() const { return m_bindings; }
    // Slot in bindings() of curve `curve` of clip `clip`.
    int BindingSlot(int clip, int curve) const { return m_clipBindingSlots[clip][curve]; }

private:
    std::vector<AnimationBinding> m_bindings;
    std::vector<std::vector<int>> m_clipBindingSlots;
};

} // namespace engine
