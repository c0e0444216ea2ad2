/*
 * Plays one shared controller for one object, keeping its parameter values, a current and possibly
 * a next state per layer, and a pose with one slot per binding. Play, Rebind and transitions
 * change states at once but only queue callbacks and events. UpdateInternal first moves all layers
 * through time, then delivers callbacks, events and pose values in that order; what callbacks
 * queue meanwhile waits for the next update. Layers write into the same pose in order, so a later
 * layer overrides an earlier one on shared slots.
 */
#include "engine/animation/AnimatorRuntime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {
// The starting wait while no transition has been picked, so that any finite wait is shorter.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Lets GetBehaviours return a reference even when there is no such layer or state. The list is
// shared by all runtimes and stays empty.
const std::vector<std::unique_ptr<StateBehaviour>>& NoBehaviours() {
    static const std::vector<std::unique_ptr<StateBehaviour>> empty;
    return empty;
}
} // namespace

// Sizes the per-binding arrays and creates this runtime's own behaviour objects, since the shared
// controller holds only their names. With a null controller everything stays empty, and the
// methods that need one test for it.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : m_controller(std::move(controller)) {
    if (!m_controller) return;
    const size_t slots = m_controller->bindings().size();
    m_pose.assign(slots, 0.0f);
    m_hasPose.assign(slots, 0);
    m_currentMark.assign(slots, 0);
    m_nextMark.assign(slots, 0);
    m_writtenMark.assign(slots, 0);
    m_layers.resize(m_controller->layers.size());
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const AnimatorLayer& layer = m_controller->layers[l];
        LayerRuntime& rt = m_layers[l];
        rt.behaviours.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const std::string& name : layer.states[s].behaviours) {
                auto behaviour = StateBehaviourRegistry::Create(name);
                if (!behaviour) {
                    Log::Warning("AnimatorRuntime: unknown state behaviour " + Quoted(name) + " on state " +
                                 Quoted(layer.states[s].name) + " of controller " +
                                 Quoted(m_controller->name));
                    // The state just gets a shorter list, so a position in it need not match the
                    // position of the name in the controller.
                    continue;
                }
                rt.behaviours[s].push_back(std::move(behaviour));
            }
    }
    // Has to come before the states are entered: the info queued with each Enter includes the
    // speed, which may read a parameter.
    ResetParameters();
    // Only queues the Enter callbacks; the first update delivers them. A behaviour added before
    // that update therefore still gets its Enter.
    EnterDefaultStates();
}

AnimatorRuntime::~AnimatorRuntime() = default;

// ---- parameters -------------------------------------------------------------------------

void AnimatorRuntime::ResetParameters() {
    // Needs a controller, which both callers have checked. Each value has room for a float, an int
    // and a flag, of which the accessors use the one that fits the type. A trigger starts unset
    // even if defaultBool is true.
    m_params.assign(m_controller->parameters.size(), ParamValue{});
    for (size_t i = 0; i < m_params.size(); ++i) {
        const AnimatorParameter& p = m_controller->parameters[i];
        m_params[i].f = p.defaultFloat;
        m_params[i].i = p.defaultInt;
        m_params[i].b = p.type == AnimatorParameterType::Bool ? p.defaultBool : false;
    }
}

// The index must be valid. Types have to match exactly, with no conversion: SetFloat on an int
// parameter warns and changes nothing.
bool AnimatorRuntime::CheckType(int index, AnimatorParameterType type, const char* operation) const {
    const AnimatorParameter& p = m_controller->parameters[index];
    if (p.type == type) return true;
    Log::Warning(std::string("AnimatorRuntime.") + operation + ": parameter " + Quoted(p.name) + " is a " +
                 AnimatorParameterTypeName(p.type) + ", not a " + AnimatorParameterTypeName(type) +
                 " (controller " + Quoted(m_controller->name) + ")");
    return false;
}

// Turns a name into an index into m_params, or -1 after a warning that names the calling method.
// All typed accessors pass through this or the id version, so they report problems alike.
int AnimatorRuntime::ResolveParameter(std::string_view name, AnimatorParameterType type,
                                      const char* operation) const {
    if (!m_controller) {
        Log::Warning(std::string("AnimatorRuntime.") + operation + ": no controller for parameter " +
                     Quoted(name));
        return -1;
    }
    const int index = m_controller->FindParameter(name);
    if (index < 0) {
        Log::Warning(std::string("AnimatorRuntime.") + operation + ": parameter " + Quoted(name) +
                     " does not exist in controller " + Quoted(m_controller->name));
        return -1;
    }
    return CheckType(index, type, operation) ? index : -1;
}

// The same checks for an id from AnimatorController::NameToId. The message can show only the
// number, because the hash cannot be turned back into a name.
int AnimatorRuntime::ResolveParameter(int id, AnimatorParameterType type, const char* operation) const {
    if (!m_controller) {
        Log::Warning(std::string("AnimatorRuntime.") + operation + ": no controller for parameter id " +
                     std::to_string(id));
        return -1;
    }
    const int index = m_controller->FindParameterById(id);
    if (index < 0) {
        Log::Warning(std::string("AnimatorRuntime.") + operation + ": parameter id " + std::to_string(id) +
                     " does not exist in controller " + Quoted(m_controller->name));
        return -1;
    }
    return CheckType(index, type, operation) ? index : -1;
}

// Generates the name and the id overload of a setter. The member argument chooses the field
// written, and #Name puts the method's name into warnings. False means that nothing was stored.
#define HOOFLINE_PARAM_SETTER(Name, Type, member, Arg)                                                       \
    bool AnimatorRuntime::Name(std::string_view name, Arg value) {                                           \
        const int i = ResolveParameter(name, AnimatorParameterType::Type, #Name);                            \
        if (i >= 0) m_params[i].member = value;                                                              \
        return i >= 0;                                                                                       \
    }                                                                                                        \
    bool AnimatorRuntime::Name(int id, Arg value) {                                                          \
        const int i = ResolveParameter(id, AnimatorParameterType::Type, #Name);                              \
        if (i >= 0) m_params[i].member = value;                                                              \
        return i >= 0;                                                                                       \
    }
// Bools and triggers share the field b, here and in the getters below; the type check keeps
// SetBool from touching a trigger.
HOOFLINE_PARAM_SETTER(SetFloat, Float, f, float)
HOOFLINE_PARAM_SETTER(SetInt, Int, i, int)
HOOFLINE_PARAM_SETTER(SetBool, Bool, b, bool)
#undef HOOFLINE_PARAM_SETTER

#define HOOFLINE_PARAM_GETTER(Name, Type, member, Ret)                                                       \
    Ret AnimatorRuntime::Name(std::string_view name) const {                                                 \
        const int i = ResolveParameter(name, AnimatorParameterType::Type, #Name);                            \
        return i >= 0 ? m_params[i].member : Ret{};                                                          \
    }                                                                                                        \
    Ret AnimatorRuntime::Name(int id) const {                                                                \
        const int i = ResolveParameter(id, AnimatorParameterType::Type, #Name);                              \
        return i >= 0 ? m_params[i].member : Ret{};                                                          \
    }
HOOFLINE_PARAM_GETTER(GetFloat, Float, f, float)
HOOFLINE_PARAM_GETTER(GetInt, Int, i, int)
HOOFLINE_PARAM_GETTER(GetBool, Bool, b, bool)
HOOFLINE_PARAM_GETTER(IsTriggerSet, Trigger, b, bool)
#undef HOOFLINE_PARAM_GETTER

bool AnimatorRuntime::SetTrigger(std::string_view name) {
    // The flag stays up until a transition that tests it with If starts, ResetTrigger is called or
    // the parameters are reset. Setting it twice before then has the effect of setting it once.
    const int i = ResolveParameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) m_params[i].b = true;
    return i >= 0;
}
bool AnimatorRuntime::SetTrigger(int id) {
    const int i = ResolveParameter(id, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) m_params[i].b = true;
    return i >= 0;
}
bool AnimatorRuntime::ResetTrigger(std::string_view name) {
    // True means that the trigger exists, not that it was set.
    const int i = ResolveParameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) m_params[i].b = false;
    return i >= 0;
}
bool AnimatorRuntime::ResetTrigger(int id) {
    const int i = ResolveParameter(id, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) m_params[i].b = false;
    return i >= 0;
}

bool AnimatorRuntime::HasParameter(std::string_view name) const {
    // Accepts any type and logs nothing, so it can be used to probe for a parameter before calling
    // the accessors, which warn.
    return m_controller && m_controller->FindParameter(name) >= 0;
}

// ---- state data -------------------------------------------------------------------------

const AnimatorStateData& AnimatorRuntime::StateData(int layer, int state) const {
    // Does no range checks: both indices must be valid, so callers test for a slot without a state
    // first.
    return m_controller->layers[layer].states[state];
}

// Null means a state that plays no clip, which each caller has to handle. The clip belongs to the
// controller that m_controller keeps alive.
const AnimationClip* AnimatorRuntime::Clip(int layer, int state) const {
    const int clip = StateData(layer, state).clip;
    return clip >= 0 ? m_controller->clips[clip].get() : nullptr;
}

// Normalised time per second. A speed of 2, a speed parameter at 0.5 and a clip of 4 seconds give
// 0.25, so one pass takes 4 seconds. States without a clip use the default length and so still
// reach exit times. A negative speed gives a negative rate.
double AnimatorRuntime::StateRate(int layer, int state) const {
    const AnimatorStateData& s = StateData(layer, state);
    double speed = s.speed;
    if (s.speedParameter >= 0) speed *= m_params[s.speedParameter].f;
    const AnimationClip* clip = Clip(layer, state);
    const double length = clip ? clip->playLength() : AnimationClip::kDefaultLength;
    // A parameter may have been set to NaN or infinity; the state then stands still instead of
    // spoiling its time for good.
    return std::isfinite(speed) ? speed / length : 0.0;
}

// Builds a snapshot that later changes to the slot do not alter, which is why callbacks can be
// queued with it. A slot without a state gives the default info.
AnimatorStateInfo AnimatorRuntime::MakeInfo(int layer, const Slot& slot) const {
    AnimatorStateInfo info;
    if (slot.state < 0) return info;
    const AnimatorStateData& s = StateData(layer, slot.state);
    const AnimationClip* clip = Clip(layer, slot.state);
    info.stateIndex = slot.state;
    info.name = s.name;
    info.tag = s.tag;
    info.nameId = s.nameId;
    info.tagId = s.tagId;
    info.normalizedTime = static_cast<float>(slot.time);
    info.length = clip ? clip->playLength() : AnimationClip::kDefaultLength;
    // Multiplying by the length undoes the division in StateRate and leaves the speed with its
    // parameter applied; a rate of 0.25 on a 4 second clip gives 1.
    info.speed = static_cast<float>(StateRate(layer, slot.state) * info.length);
    info.loop = clip && clip->loop;
    return info;
}

// All conditions must hold. An empty list holds too, which is what lets a transition with only an
// exit time fire.
bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& p = m_controller->parameters[c.parameter];
        const ParamValue& v = m_params[c.parameter];
        // Double represents each int exactly, which float does not above 16777216.
        const double value = p.type == AnimatorParameterType::Float ? v.f
                             : p.type == AnimatorParameterType::Int ? static_cast<double>(v.i)
                                                                    : (v.b ? 1.0 : 0.0);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = value < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = value == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = value != c.threshold;
            break;
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// ---- queries ----------------------------------------------------------------------------

AnimatorStateInfo AnimatorRuntime::GetCurrentStateInfo(int layer) const {
    // A layer out of range gives the default info without a warning, unlike Play.
    if (layer < 0 || layer >= layerCount()) return {};
    return MakeInfo(layer, m_layers[layer].current);
}

// Outside a blend the next slot has no state, so this returns the default info.
AnimatorStateInfo AnimatorRuntime::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return MakeInfo(layer, m_layers[layer].next);
}

bool AnimatorRuntime::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && m_layers[layer].next.state >= 0;
}

float AnimatorRuntime::GetTransitionProgress(int layer) const {
    // Zero outside a blend, otherwise the elapsed share: 0.1 of 0.4 seconds gives 0.25.
    // EvaluatePose uses it as the weight of the destination.
    if (!IsInTransition(layer)) return 0.0f;
    const LayerRuntime& rt = m_layers[layer];
    if (rt.transitionDuration <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp(rt.transitionElapsed / rt.transitionDuration, 0.0, 1.0));
}

// ---- state switches ---------------------------------------------------------------------

void AnimatorRuntime::CollectEntryEvents(int layer, const Slot& slot) {
    // Asks for events at the very time of entry, as later steps deal with the movement from there
    // on. The time must already be set in the slot.
    if (const AnimationClip* clip = Clip(layer, slot.state))
        clip->CollectEventsAt(slot.time, m_pendingEvents);
}

// Puts each layer into its default state without a blend. Clearing the queues first discards
// whatever was waiting, so after a Rebind the states left behind get no Exit.
void AnimatorRuntime::EnterDefaultStates() {
    m_pendingCallbacks.clear();
    m_pendingEvents.clear();
    for (int l = 0; l < layerCount(); ++l) {
        LayerRuntime& rt = m_layers[l];
        const AnimatorLayer& layer = m_controller->layers[l];
        rt.next = {};
        rt.transition = nullptr;
        rt.current = {};
        // The layer keeps a slot without a state, which UpdateLayer and EvaluatePose skip.
        if (layer.states.empty()) continue;
        // A controller built by hand may carry an index out of range; it is moved to the nearest
        // valid state.
        rt.current.state = std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
        m_pendingCallbacks.push_back({CallbackKind::Enter, l, MakeInfo(l, rt.current)});
        CollectEntryEvents(l, rt.current);
    }
}

// Returns to the starting situation but keeps the behaviour objects, including any from
// AddBehaviour, so what they hold themselves survives.
void AnimatorRuntime::Rebind() {
    if (!m_controller) return;
    ResetParameters();
    // The old values stay in m_pose but no longer count, so the next blend does not take them as
    // its base.
    std::fill(m_hasPose.begin(), m_hasPose.end(), 0);
    EnterDefaultStates();
}

// Jumps to a state at once, without a blend; only the callbacks wait for the next update. Playing
// the state that is already current restarts it, with an Exit and an Enter.
bool AnimatorRuntime::Play(std::string_view stateName, float normalizedTime, int layer) {
    if (!m_controller || layer < 0 || layer >= layerCount()) {
        Log::Warning("AnimatorRuntime.Play: no layer " + std::to_string(layer) + " for state " +
                     Quoted(stateName));
        return false;
    }
    const int state = m_controller->layers[layer].FindState(stateName);
    if (state < 0) {
        Log::Warning("AnimatorRuntime.Play: state " + Quoted(stateName) + " does not exist in controller " +
                     Quoted(m_controller->name));
        return false;
    }
    LayerRuntime& rt = m_layers[layer];
    // The snapshot must be taken before the slot is overwritten below. During a blend the next
    // state gets an Exit as well, because its Enter was queued when the blend began.
    if (rt.current.state >= 0)
        m_pendingCallbacks.push_back({CallbackKind::Exit, layer, MakeInfo(layer, rt.current)});
    if (rt.next.state >= 0)
        m_pendingCallbacks.push_back({CallbackKind::Exit, layer, MakeInfo(layer, rt.next)});
    rt.next = {};
    rt.transition = nullptr;
    // The time is not limited to one pass: 2.5 starts halfway through the third loop. NaN and
    // infinity become 0.
    rt.current = {state, std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) : 0.0};
    m_pendingCallbacks.push_back({CallbackKind::Enter, layer, MakeInfo(layer, rt.current)});
    CollectEntryEvents(layer, rt.current);
    return true;
}

// The transition must be one stored in the controller, because its address is kept in the layer.
void AnimatorRuntime::StartTransition(int layer, const AnimatorTransition& t) {
    LayerRuntime& rt = m_layers[layer];
    // Uses up the triggers that let this transition fire, before the layer looks for another one.
    // If A goes to B and B to A on the same trigger, one SetTrigger therefore moves one step and
    // not back again in the same update. Triggers tested with IfNot are left alone.
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == AnimatorConditionMode::If &&
            m_controller->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            m_params[c.parameter].b = false;

    // A relative duration is a share of the source clip's length, whatever the state's speed: 0.25
    // of a 2 second clip blends for 0.5 seconds.
    const AnimationClip* source = Clip(layer, rt.current.state);
    const double sourceLength = source ? source->playLength() : AnimationClip::kDefaultLength;
    const double seconds = t.hasFixedDuration ? t.duration : t.duration * sourceLength;
    rt.next = {t.destination, t.offset};
    rt.transition = &t;
    rt.transitionElapsed = 0.0;
    rt.transitionDuration = seconds > 0.0 ? seconds : 0.0;
    // With nothing to blend, the switch is finished here. CompleteTransition then queues the Exit
    // before the Enter, and no base pose is needed.
    if (rt.transitionDuration <= 0.0) {
        CompleteTransition(layer);
        return;
    }
    // In a timed blend the destination's Enter comes now and the source's Exit only at the end, so
    // both states are active in between.
    m_pendingCallbacks.push_back({CallbackKind::Enter, layer, MakeInfo(layer, rt.next)});
    CollectEntryEvents(layer, rt.next);
    // Keeps the pose as last evaluated. EvaluatePose blends against it wherever only one of the
    // two states drives a channel.
    rt.basePose = m_pose;
    rt.hasBasePose = m_hasPose;
}

// Makes the next state current and queues the source's Exit. The duration tells the two cases
// apart: after a timed blend the destination already had its Enter and entry events, and queueing
// them again would deliver them twice.
void AnimatorRuntime::CompleteTransition(int layer) {
    LayerRuntime& rt = m_layers[layer];
    const bool instant = rt.transitionDuration <= 0.0;
    m_pendingCallbacks.push_back({CallbackKind::Exit, layer, MakeInfo(layer, rt.current)});
    rt.current = rt.next;
    rt.next = {};
    rt.transition = nullptr;
    if (instant) {
        m_pendingCallbacks.push_back({CallbackKind::Enter, layer, MakeInfo(layer, rt.current)});
        CollectEntryEvents(layer, rt.current);
    }
}

// ---- time -------------------------------------------------------------------------------

void AnimatorRuntime::Advance(int layer, Slot& slot, double seconds) {
    // A step of zero returns before events are collected, so standing still cannot collect any.
    if (seconds <= 0.0) return;
    AdvanceTo(layer, slot, slot.time + StateRate(layer, slot.state) * seconds);
}

// Moves to an exact normalised time and collects the events on the way. The time keeps counting
// through loops: 2.3 is 30 percent into the third pass, which the exit-time search relies on.
void AnimatorRuntime::AdvanceTo(int layer, Slot& slot, double normalizedTime) {
    if (const AnimationClip* clip = Clip(layer, slot.state)) {
        // The collection must stay in front of the flag test. The other way round,
        // short-circuiting would stop collecting events once the warning had been given.
        if (!clip->CollectEvents(slot.time, normalizedTime, m_pendingEvents) && !m_warnedLoopLimit) {
            m_warnedLoopLimit = true;
            Log::Warning("AnimatorRuntime: clip " + Quoted(clip->name) + " looped more than " +
                         std::to_string(AnimationClip::kMaxLoopsPerStep) +
                         " times in one update; events of the earlier loops were skipped");
        }
    }
    slot.time = normalizedTime;
}

void AnimatorRuntime::UpdateLayer(int layer, double dt) {
    LayerRuntime& rt = m_layers[layer];
    if (rt.current.state < 0) return;
    const AnimatorLayer& data = m_controller->layers[layer];
    double remaining = dt;
    for (int switches = 0;; ++switches) {
        // Zero-length transitions that lead to one another would keep this loop running for ever.
        // At the limit the layer stays in the state it has reached, and the rest of dt is dropped.
        if (switches > kMaxSwitchesPerUpdate) {
            if (!m_warnedSwitchLimit) {
                m_warnedSwitchLimit = true;
                Log::Warning("AnimatorRuntime: controller " + Quoted(m_controller->name) +
                             " switched state " + std::to_string(kMaxSwitchesPerUpdate) +
                             " times in one update; check for a "
                             "transition loop");
            }
            return;
        }
        // While a blend runs, no other transition is considered. Both states move by the same
        // step, which ends at the blend's end at the latest; any time left goes to the new current
        // state.
        if (rt.next.state >= 0) {
            const double step = std::min(remaining, rt.transitionDuration - rt.transitionElapsed);
            Advance(layer, rt.current, step);
            Advance(layer, rt.next, step);
            rt.transitionElapsed += step;
            remaining -= step;
            if (rt.transitionElapsed < rt.transitionDuration) return;
            CompleteTransition(layer);
            continue;
        }
        // Pick the transition that comes first; ties go to the one authored first.
        const AnimatorTransition* best = nullptr;
        double bestWait = kNever;
        // The target is kept next to the wait so that the source lands exactly on the exit time;
        // computing it back from the wait could miss it by a rounding error.
        double bestTarget = rt.current.time;
        const AnimatorStateData& state = data.states[rt.current.state];
        const AnimationClip* clip = Clip(layer, rt.current.state);
        const bool looped = clip && clip->loop;
        const double rate = StateRate(layer, rt.current.state);
        auto consider = [&](const AnimatorTransition& t, bool anyState) {
            // Nothing beats a wait of zero, so the first transition ready now settles the choice.
            if (bestWait == 0.0) return;
            // Without this, an any-state transition whose condition stays true would restart its
            // own destination over and over.
            if (anyState && !t.canTransitionToSelf && t.destination == rt.current.state) return;
            if (!ConditionsHold(t)) return;
            double wait = 0.0;
            double target = rt.current.time;
            if (t.hasExitTime) {
                const double exitTime = t.exitTime;
                // At time 2.3 with an exit time of 0.75 the target is 2.75; with 0.25 it is 3.25,
                // since 2.25 has passed. Standing exactly on the target counts as passed and waits
                // a full loop.
                if (looped && exitTime < 1.0) {
                    if (rate <= 0.0) return;
                    target = std::floor(rt.current.time) + exitTime;
                    if (target <= rt.current.time) target += 1.0;
                    wait = (target - rt.current.time) / rate;
                } else if (rt.current.time < exitTime) {
                    // Time stands still or runs backwards here, so an exit point further ahead
                    // cannot be reached.
                    if (rate <= 0.0) return;
                    target = exitTime;
                    wait = (target - rt.current.time) / rate;
                }
            }
            if (wait < bestWait) {
                best = &t;
                bestWait = wait;
                bestTarget = target;
            }
        };
        // Going first gives any-state transitions precedence over the state's own when the waits
        // are equal.
        for (const AnimatorTransition& t : data.anyStateTransitions)
            consider(t, true);
        for (const AnimatorTransition& t : state.transitions)
            consider(t, false);
        // A wait equal to the remaining time still fires in this update. With no time left, a
        // transition with no wait can fire too, so even an update of zero may switch states.
        if (!best || bestWait > remaining) {
            Advance(layer, rt.current, remaining);
            return;
        }
        // The source first runs up to the exit point, so events on the way are collected and its
        // Exit info shows the right time.
        AdvanceTo(layer, rt.current, bestTarget);
        remaining = std::max(0.0, remaining - bestWait);
        StartTransition(layer, *best);
    }
}

// A negative, infinite or NaN step counts as zero. That still runs a full update: due transitions
// fire, callbacks and events are delivered and the pose is applied.
void AnimatorRuntime::Update(float dt) {
    UpdateInternal(std::isfinite(dt) && dt > 0.0f ? dt : 0.0);
}

void AnimatorRuntime::UpdateInternal(double dt) {
    if (!m_controller) return;
    // A nested call would swap and clear the queues that the outer update is still walking
    // through.
    if (m_inUpdate) {
        Log::Warning("AnimatorRuntime.Update: called from inside its own callbacks; ignored");
        return;
    }
    m_inUpdate = true;
    // All layers move before anything is delivered, so callbacks find each layer at its new time.
    for (int l = 0; l < layerCount(); ++l)
        UpdateLayer(l, dt);
    // Events crossed this frame are fixed now: what callbacks cause waits for the next Update.
    m_dispatchEvents.swap(m_pendingEvents);
    DispatchCallbacks();
    DispatchEvents();
    EvaluatePose();
    m_inUpdate = false;
}

// ---- delivery ---------------------------------------------------------------------------

void AnimatorRuntime::DispatchCallbacks() {
    // Behaviours may call Play or set parameters; what they queue waits for the next Update.
    m_dispatchCallbacks.swap(m_pendingCallbacks);
    // Behaviours are looked up now, not when the callback was queued, so one added in between is
    // included. The index is valid because callbacks are queued only for slots that hold a state.
    for (const PendingCallback& cb : m_dispatchCallbacks)
        for (const auto& behaviour : m_layers[cb.layer].behaviours[cb.info.stateIndex]) {
            if (cb.kind == CallbackKind::Enter)
                behaviour->OnStateEnter(*this, cb.info, cb.layer);
            else
                behaviour->OnStateExit(*this, cb.info, cb.layer);
        }
    m_dispatchCallbacks.clear();
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRuntime& rt = m_layers[l];
        // During a blend the source and the destination both get OnStateUpdate, the source first.
        for (const Slot* slot : {&rt.current, &rt.next}) {
            if (slot->state < 0 || rt.behaviours[slot->state].empty()) continue;
            // Taken once before the loop, so all behaviours on the state see the same values even
            // if one of them calls Play.
            const AnimatorStateInfo info = MakeInfo(l, *slot);
            for (const auto& behaviour : rt.behaviours[slot->state])
                behaviour->OnStateUpdate(*this, info, l);
        }
    }
}

void AnimatorRuntime::DispatchEvents() {
    // Without a host the events are discarded, not saved for a host that is set later.
    if (m_host)
        for (const AnimationEvent* e : m_dispatchEvents)
            m_host->OnAnimationEvent(*e);
    m_dispatchEvents.clear();
}

// Samples the curves of all layers into m_pose, then sends each written slot to the host once.
// Without a host it does nothing, so no base pose builds up either.
void AnimatorRuntime::EvaluatePose() {
    if (!m_host || m_pose.empty()) return;
    // Marks compared with a growing stamp spare clearing the mark arrays each time: a mark from an
    // earlier frame simply no longer matches.
    ++m_frameStamp;
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRuntime& rt = m_layers[l];
        if (rt.current.state < 0) continue;
        // A fresh number for each layer, so a slot marked by a lower layer is not taken for one
        // that this layer's source state drives.
        const uint32_t stamp = ++m_layerStamp;
        const int curClip = StateData(l, rt.current.state).clip;
        const AnimationClip* cur = Clip(l, rt.current.state);
        if (cur) {
            // Curves share one time per clip, so it is converted once. The loop then overwrites
            // what lower layers left in the same slots.
            const float t = cur->ClipTime(rt.current.time);
            for (size_t k = 0; k < cur->curves.size(); ++k) {
                const int slot = m_controller->BindingSlot(curClip, static_cast<int>(k));
                m_pose[slot] = cur->curves[k].curve.Evaluate(t);
                m_currentMark[slot] = stamp;
                m_writtenMark[slot] = m_frameStamp;
            }
        }
        if (rt.next.state < 0) continue;
        // Blend: a channel only one side drives blends against the pose held when the blend began.
        const float w = GetTransitionProgress(l);
        const int nextClip = StateData(l, rt.next.state).clip;
        if (const AnimationClip* next = Clip(l, rt.next.state)) {
            const float t = next->ClipTime(rt.next.time);
            for (size_t k = 0; k < next->curves.size(); ++k) {
                const int slot = m_controller->BindingSlot(nextClip, static_cast<int>(k));
                const float v = next->curves[k].curve.Evaluate(t);
                // Starts from the source's value, else from the base pose, else from the new value
                // itself, so a channel with no history shows the destination at once. From 2
                // towards 6 with a weight of 0.25 gives 3.
                const float from = m_currentMark[slot] == stamp ? m_pose[slot]
                                   : rt.hasBasePose[slot]       ? rt.basePose[slot]
                                                                : v;
                m_pose[slot] = from + (v - from) * w;
                m_nextMark[slot] = stamp;
                m_writtenMark[slot] = m_frameStamp;
            }
        }
        // Channels that only the source drives move towards the base pose: 8 with a base of 4 and
        // a weight of 0.5 gives 6. Those the destination drives were blended above and are
        // skipped; without a base, the source's value stays.
        if (cur)
            for (size_t k = 0; k < cur->curves.size(); ++k) {
                const int slot = m_controller->BindingSlot(curClip, static_cast<int>(k));
                if (m_nextMark[slot] == stamp || !rt.hasBasePose[slot]) continue;
                m_pose[slot] += (rt.basePose[slot] - m_pose[slot]) * w;
            }
    }
    const auto& bindings = m_controller->bindings();
    for (size_t slot = 0; slot < bindings.size(); ++slot) {
        // Slots that no active clip drove this time are not sent, so the host keeps what it last
        // received for them.
        if (m_writtenMark[slot] != m_frameStamp) continue;
        // From now on this slot's value can serve as the base of a blend.
        m_hasPose[slot] = 1;
        m_host->ApplyCurveValue(bindings[slot], m_pose[slot]);
    }
}

// ---- behaviours and harness -------------------------------------------------------------

const std::vector<std::unique_ptr<StateBehaviour>>& AnimatorRuntime::GetBehaviours(std::string_view stateName,
                                                                                   int layer) const {
    // Gives an empty list for an unknown layer or state, without a warning, so callers can loop
    // over the result directly.
    if (!m_controller || layer < 0 || layer >= layerCount()) return NoBehaviours();
    const int state = m_controller->layers[layer].FindState(stateName);
    return state >= 0 ? m_layers[layer].behaviours[state] : NoBehaviours();
}

// Takes ownership in all cases: when null is returned, the behaviour has been destroyed. The
// returned pointer stays valid as the list grows, since growth moves the owning pointers and not
// the objects.
StateBehaviour* AnimatorRuntime::AddBehaviour(std::string_view stateName,
                                              std::unique_ptr<StateBehaviour> behaviour, int layer) {
    if (!behaviour || !m_controller || layer < 0 || layer >= layerCount()) return nullptr;
    // Adding to a list while the callbacks loop over it could reallocate it under that loop.
    if (m_inUpdate) {
        Log::Warning("AnimatorRuntime.AddBehaviour: not allowed from inside Update; ignored");
        return nullptr;
    }
    const int state = m_controller->layers[layer].FindState(stateName);
    if (state < 0) {
        Log::Warning("AnimatorRuntime.AddBehaviour: state " + Quoted(stateName) +
                     " does not exist in controller " + Quoted(m_controller->name));
        return nullptr;
    }
    m_layers[layer].behaviours[state].push_back(std::move(behaviour));
    return m_layers[layer].behaviours[state].back().get();
}

// Runs real updates in fixed steps, so callbacks, events and pose values are delivered as in
// normal play. The target is looked at only between steps: a state entered and left within one
// step goes unnoticed.
bool AnimatorRuntime::FastForwardToState(std::string_view stateName, float maxSeconds, float step,
                                         int layer) {
    if (!m_controller || layer < 0 || layer >= layerCount()) return false;
    // Written as a negation so that NaN is replaced as well as zero and negative steps.
    if (!(step > 0.0f)) step = 1.0f / 60.0f;
    // A blend towards the state is not enough; it must have finished.
    auto reached = [&] { return !IsInTransition(layer) && GetCurrentStateInfo(layer).IsName(stateName); };
    for (float t = 0.0f; !reached() && t < maxSeconds; t += step)
        UpdateInternal(step);
    if (reached()) return true;
    Log::Warning("AnimatorRuntime.FastForwardToState: controller " + Quoted(m_controller->name) +
                 " did not reach state " + Quoted(stateName) + " within " + std::to_string(maxSeconds) +
                 " s");
    return false;
}

// Finishes a running blend first, then plays the state that is current after that to its end.
// False means there is no state or its time does not move forwards. True does not promise the same
// state afterwards, as a transition may fire on the way.
bool AnimatorRuntime::FastForwardToEnd(int layer) {
    if (!m_controller || layer < 0 || layer >= layerCount()) return false;
    LayerRuntime& rt = m_layers[layer];
    if (rt.next.state >= 0) UpdateInternal(rt.transitionDuration - rt.transitionElapsed);
    if (rt.current.state < 0) return false;
    const double rate = StateRate(layer, rt.current.state);
    if (rate <= 0.0) return false;
    const AnimationClip* clip = Clip(layer, rt.current.state);
    // For a looped clip the end is that of the running pass: at time 2.3 it is 3, and at a rate of
    // 0.5 that takes 1.4 seconds. Other states end at 1.
    const double end = clip && clip->loop ? std::floor(rt.current.time) + 1.0 : 1.0;
    if (rt.current.time < end) {
        // A hair past the end so rounding cannot leave an event at the very end unfired.
        UpdateInternal((end - rt.current.time) / rate * (1.0 + 1e-9) + 1e-9);
    } else {
        // The state is already at or past its end. An update of zero still delivers what is queued
        // and lets a transition that is due fire.
        UpdateInternal(0.0);
    }
    return true;
}

} // namespace engine
