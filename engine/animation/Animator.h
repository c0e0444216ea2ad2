#pragma once
// The animation controller of a scene object. Loads its controller asset (field `controller`, a
// resource path such as "animation/horse") through Resources once per process and path, runs it
// on game time (or real time with `unscaledTime`, for UI) once per frame in the animation stage,
// and applies what it produces: curves on the object's own and its children's transforms and on
// registered component properties (AnimatedPropertyRegistry), clip events to the
// IAnimationEventListener components of its object. State behaviours receive the runtime; reach
// the component with Animator::Of(runtime).
//
// Parameters by name or by an id computed once with StringToHash; an unknown name logs a
// warning, changes nothing and returns false. Without a controller every query answers empty.
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationApplier;
class FieldArchive;
class GameObject;
class Transform;

class Animator : public Component, public IAnimatorHost {
public:
    Animator();
    ~Animator() override;

    // Same ids as AnimatorController::NameToId.
    static int StringToHash(std::string_view name);
    // The component that drives a runtime (for state behaviours), or null.
    static Animator* Of(AnimatorRuntime& runtime);
    // Loads (or returns the cached) controller at a resource path; null, logged, when missing or
    // unreadable.
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view resourcePath);
    // Puts a code-made controller into the cache under a path (tests, generated content).
    static void CacheController(std::string resourcePath,
                                std::shared_ptr<const AnimatorController> controller);

    const std::string& controllerPath() const { return m_controllerPath; }
    // Loads the controller at `resourcePath` and starts over at its default states.
    void SetControllerPath(std::string resourcePath);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool hasController() const { return m_runtime && m_runtime->valid(); }
    AnimatorRuntime* runtime() const { return m_runtime.get(); }

    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool unscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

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
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    bool IsTriggerSet(std::string_view name) const;
    bool IsTriggerSet(int id) const;
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // True when the current or the next state of the layer carries the tag.
    bool IsInStateWithTag(std::string_view tag, int layer = 0) const;
    bool Play(std::string_view stateName, float normalizedTime = 0.0f, int layer = 0);
    // Parameters to their defaults, every layer to its default state, targets found again.
    void Rebind();

    // Advances by dt and applies the result; the animation stage calls it once per frame.
    void Evaluate(float dt);

    void VisitFields(FieldArchive& a) override;

    // IAnimatorHost
    void OnAnimationEvent(const AnimationEvent& event) override;
    void ApplyCurveValue(const AnimationBinding& binding, float value) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void MakeRuntime(std::shared_ptr<const AnimatorController> controller);

    std::string m_controllerPath;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
    std::unique_ptr<AnimatorRuntime> m_runtime;
    std::unique_ptr<AnimationApplier> m_applier;
    bool m_registered = false;
};

} // namespace engine
