/*
 * Joins a scene component to an AnimatorRuntime, which does the state work, and to an
 * AnimationApplier, which writes the results into the scene. Evaluate updates the runtime, whose
 * curve values and events come back through the host methods and go on to the applier. The runtime
 * can exist before OnCreated, since reading fields makes one, while the applier exists only from
 * OnCreated on, so both are checked for null before use. Controllers loaded by path come from one
 * cache shared by the whole process.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationApplier.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/Resources.h"

#include <map>

namespace engine {

namespace {
// Controllers are immutable once loaded; every animator with the same path shares one. Failed
// loads are remembered too, so a broken file is reported once, not once per object.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& ControllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

const AnimatorStateInfo kNoState{};
} // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
    return AnimatorController::NameToId(name);
}

Animator* Animator::Of(AnimatorRuntime& runtime) {
    return dynamic_cast<Animator*>(runtime.host());
}

std::shared_ptr<const AnimatorController> Animator::LoadController(std::string_view path) {
    auto& cache = ControllerCache();
    // A remembered failure is found here too and comes back as null without another try;
    // CacheController can replace the entry.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (std::optional<std::string> text = Resources::LoadText(path)) {
        AnimatorControllerLoadResult loaded = AnimatorControllerLoader::LoadFromString(*text, path);
        controller = loaded.controller;
    } else {
        Log::Error("Animator: no animation controller at '" + std::string(path) + "'");
    }
    cache.emplace(std::string(path), controller);
    return controller;
}

void Animator::CacheController(std::string path, std::shared_ptr<const AnimatorController> controller) {
    // Replaces an entry already there, a failed one included. Animators that already have a
    // runtime are not switched over.
    ControllerCache()[std::move(path)] = std::move(controller);
}

// A null controller still makes a runtime, so m_runtime being set does not mean there is something
// to play; hasController and Evaluate ask valid() as well. The old runtime is destroyed, so
// pointers from runtime() must not be kept across this call.
void Animator::MakeRuntime(std::shared_ptr<const AnimatorController> controller) {
    m_runtime = std::make_unique<AnimatorRuntime>(std::move(controller));
    m_runtime->SetHost(this);
    if (m_applier) m_applier->Reset();
}

// The path is taken by value, which lets VisitFields pass m_controllerPath itself. An empty path
// skips the load and its error message.
void Animator::SetControllerPath(std::string path) {
    m_controllerPath = std::move(path);
    MakeRuntime(m_controllerPath.empty() ? nullptr : LoadController(m_controllerPath));
}

// m_controllerPath is left alone, so controllerPath() and written fields still give the earlier
// path.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    MakeRuntime(std::move(controller));
}

void Animator::VisitFields(FieldArchive& a) {
    a("controller", m_controllerPath);
    a("speed", m_speed);
    a("unscaledTime", m_unscaledTime);
    // Loaded at once, also on an object that is not active yet: code may set parameters on it
    // before it first plays.
    if (a.reading()) SetControllerPath(m_controllerPath);
}

void Animator::OnCreated() {
    m_applier = std::make_unique<AnimationApplier>(gameObject());
    // A runtime made while fields were read is kept, along with any parameters already set on it.
    if (!m_runtime) MakeRuntime(m_controllerPath.empty() ? nullptr : LoadController(m_controllerPath));
}

void Animator::OnEnabled() {
    // m_registered stays false without a stage, and a stage installed later is not picked up until
    // the component is enabled again.
    if (AnimationStage* stage = AnimationStage::Of(world())) {
        stage->Register(*this);
        m_registered = true;
    } else {
        static bool warned = false;
        if (!warned) Log::Warning("Animator: no animation stage in this world; animators do not run");
        warned = true;
    }
}

void Animator::OnDisabled() {
    if (!m_registered) return;
    if (AnimationStage* stage = AnimationStage::Of(world())) stage->Unregister(*this);
    m_registered = false;
}

void Animator::Evaluate(float dt) {
    if (!m_runtime || !m_runtime->valid()) return;
    // m_speed scales the step: 0.02 s at speed 0.5 advances 0.01 s. Flush has to come after
    // Update, when the frame's Euler channels have all arrived, or a rotation could be written
    // with some axes still missing.
    m_runtime->Update(dt * m_speed);
    if (m_applier) m_applier->Flush();
}

void Animator::OnAnimationEvent(const AnimationEvent& event) {
    if (m_applier) m_applier->DeliverEvent(event);
}

void Animator::ApplyCurveValue(const AnimationBinding& binding, float value) {
    if (m_applier) m_applier->Apply(binding, value);
}

// ---- parameters: the runtime logs unknown names and changes nothing ---------------------------

namespace {
// Returns false every time so the setters can use it as their own result. It covers an animator
// with no runtime at all; a runtime made with a null controller receives the call itself.
bool NoController(const char* what) {
    Log::Warning(std::string("Animator: ") + what + " without a controller (ignored)");
    return false;
}
} // namespace

bool Animator::SetFloat(std::string_view n, float v) {
    return m_runtime ? m_runtime->SetFloat(n, v) : NoController("SetFloat");
}
bool Animator::SetFloat(int id, float v) {
    return m_runtime ? m_runtime->SetFloat(id, v) : NoController("SetFloat");
}
bool Animator::SetInt(std::string_view n, int v) {
    return m_runtime ? m_runtime->SetInt(n, v) : NoController("SetInt");
}
bool Animator::SetInt(int id, int v) {
    return m_runtime ? m_runtime->SetInt(id, v) : NoController("SetInt");
}
bool Animator::SetBool(std::string_view n, bool v) {
    return m_runtime ? m_runtime->SetBool(n, v) : NoController("SetBool");
}
bool Animator::SetBool(int id, bool v) {
    return m_runtime ? m_runtime->SetBool(id, v) : NoController("SetBool");
}
bool Animator::SetTrigger(std::string_view n) {
    return m_runtime ? m_runtime->SetTrigger(n) : NoController("SetTrigger");
}
bool Animator::SetTrigger(int id) {
    return m_runtime ? m_runtime->SetTrigger(id) : NoController("SetTrigger");
}
bool Animator::ResetTrigger(std::string_view n) {
    return m_runtime ? m_runtime->ResetTrigger(n) : NoController("ResetTrigger");
}
bool Animator::ResetTrigger(int id) {
    return m_runtime ? m_runtime->ResetTrigger(id) : NoController("ResetTrigger");
}

// Without a runtime the getters answer 0 or false and, unlike the setters, log nothing.
float Animator::GetFloat(std::string_view n) const {
    return m_runtime ? m_runtime->GetFloat(n) : 0.0f;
}
float Animator::GetFloat(int id) const {
    return m_runtime ? m_runtime->GetFloat(id) : 0.0f;
}
int Animator::GetInt(std::string_view n) const {
    return m_runtime ? m_runtime->GetInt(n) : 0;
}
int Animator::GetInt(int id) const {
    return m_runtime ? m_runtime->GetInt(id) : 0;
}
bool Animator::GetBool(std::string_view n) const {
    return m_runtime && m_runtime->GetBool(n);
}
bool Animator::GetBool(int id) const {
    return m_runtime && m_runtime->GetBool(id);
}
bool Animator::IsTriggerSet(std::string_view n) const {
    return m_runtime && m_runtime->IsTriggerSet(n);
}
bool Animator::IsTriggerSet(int id) const {
    return m_runtime && m_runtime->IsTriggerSet(id);
}
bool Animator::HasParameter(std::string_view n) const {
    return m_runtime && m_runtime->HasParameter(n);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return m_runtime ? m_runtime->GetCurrentStateInfo(layer) : kNoState;
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return m_runtime ? m_runtime->GetNextStateInfo(layer) : kNoState;
}

bool Animator::IsInTransition(int layer) const {
    return m_runtime && m_runtime->IsInTransition(layer);
}

bool Animator::IsInStateWithTag(std::string_view tag, int layer) const {
    // Checking both means that, while a transition runs, the tag counts for the state being left
    // as well as the one being entered.
    return GetCurrentStateInfo(layer).IsTag(tag) || GetNextStateInfo(layer).IsTag(tag);
}

bool Animator::Play(std::string_view state, float normalizedTime, int layer) {
    if (!m_runtime) return NoController("Play");
    return m_runtime->Play(state, normalizedTime, layer);
}

void Animator::Rebind() {
    if (!m_runtime) return;
    // Unlike MakeRuntime this keeps the runtime object, so pointers from runtime() stay valid.
    m_runtime->Rebind();
    if (m_applier) m_applier->Reset();
}

} // namespace engine
