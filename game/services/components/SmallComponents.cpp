/*
 * Implements small scene components that do their work in the engine's lifecycle calls: some act
 * once at creation or start, others each frame. They share no state, apart from the OneInstance
 * copies, which coordinate through a name list stored in the world's services. The VisitFields
 * methods tie fields to their archive names, and RegisterSmallComponents enters the types in the
 * component registry.
 */
#include "game/services/components/SmallComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IOnlineTester.h"

#include <algorithm>
#include <memory>

bool ParseEnumName(std::string_view text, ConditionalActiveType& out) {
    if (auto v = engine::ParseEnum<ConditionalActiveType>(text)) {
        out = *v;
        return true;
    }
    return false;
}
std::string_view EnumToName(ConditionalActiveType value) {
    return engine::ToName(value);
}

void ConditionalActive::VisitFields(engine::FieldArchive& a) {
    a("type", type);
    a("objects", objects);
}

void ConditionalActive::Apply(bool visible) {
    state = visible;
    for (const auto& o : objects)
        if (o) o->SetActive(visible);
}

void ConditionalActive::OnStarted() {
    // The flag starts as false without the objects having been touched, so this brings both in
    // line. OnFrame then acts only on a change.
    Apply(false);
}

void ConditionalActive::OnFrame() {
    const bool online = GameServices::Get<IOnlineTester>(world()).online();
    const bool wanted = type == ConditionalActiveType::online ? online : !online;
    if (wanted != state) Apply(wanted);
}

namespace {
struct OneInstanceNames {
    std::vector<std::string> names;
};
} // namespace

// The list lives in the world's services, so two worlds can each hold an object of the same name.
std::vector<std::string>& OneInstance::instances(engine::World& world) {
    auto* list = world.services().Get<OneInstanceNames>();
    if (!list) {
        world.services().Provide<OneInstanceNames>(std::make_shared<OneInstanceNames>());
        list = world.services().Get<OneInstanceNames>();
    }
    return list->names;
}

void OneInstance::OnCreated() {
    auto& names = instances(world());
    if (std::find(names.begin(), names.end(), gameObject().name()) != names.end()) {
        // The first object with a name stays; a later one is switched off and destroyed without
        // entering the list.
        gameObject().SetActive(false);
        world().Destroy(gameObject());
        return;
    }
    names.push_back(gameObject().name());
    // OnDestroyed relies on this flag: a rejected copy shares its name with the first object, and
    // removing that name would let the next copy in.
    m_registered = true;
}

void OneInstance::OnDestroyed() {
    if (!m_registered) return;
    auto& names = instances(world());
    if (auto it = std::find(names.begin(), names.end(), gameObject().name()); it != names.end())
        names.erase(it);
}

void DontDestroy::OnStarted() {
    // Only a root can move to the persistent scene; a child travels with its root.
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
}

void DisableOnStart::OnCreated() {
    gameObject().SetActive(false);
}

void SimpleAutoOrientation::OnAfterFrame() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 own = transform().eulerAngles();
    const engine::Vec3 cam = camera->transform().eulerAngles();
    // Only the y angle comes from the camera, so the object keeps its own x and z angles.
    transform().SetEulerAngles(engine::Vec3(own.x, cam.y, own.z));
}

void SimpleRotationAnimator::VisitFields(engine::FieldArchive& a) {
    a("AnimObject", AnimObject);
    a("Rotation", Rotation);
}

void SimpleRotationAnimator::OnFrame() {
    if (!AnimObject) return;
    engine::Transform& t = AnimObject->transform();
    // Multiplying on the right turns the object about its own axes. A y Rotation of 90 with a
    // deltaTime of 0.02 adds 1.8 degrees in this frame.
    t.SetLocalRotation(t.localRotation() * engine::QuatFromEuler(Rotation * time().deltaTime()));
}

void TransformSynchronizer::VisitFields(engine::FieldArchive& a) {
    a("transformToSynch", transformToSynch);
    a("transformToSynchWith", transformToSynchWith);
    a("syncRotationX", syncRotationX);
    a("syncRotationY", syncRotationY);
    a("syncRotationZ", syncRotationZ);
    a("syncPositionX", syncPositionX);
    a("syncPositionY", syncPositionY);
    a("syncPositionZ", syncPositionZ);
}

// An axis that is not chosen is overwritten with zero, not left alone: a leader at (4, 2, 7) with
// only syncPositionX set puts the follower at (4, 0, 0).
void TransformSynchronizer::Synchronize() {
    if (!transformToSynch || !transformToSynchWith) return;
    engine::Transform& follower = transformToSynch->transform();
    const engine::Transform& leader = transformToSynchWith->transform();
    const engine::Vec3 e = leader.eulerAngles();
    follower.SetEulerAngles(
        engine::Vec3(syncRotationX ? e.x : 0.0f, syncRotationY ? e.y : 0.0f, syncRotationZ ? e.z : 0.0f));
    const engine::Vec3 p = leader.position();
    follower.SetPosition(
        engine::Vec3(syncPositionX ? p.x : 0.0f, syncPositionY ? p.y : 0.0f, syncPositionZ ? p.z : 0.0f));
}

void RegisterSmallComponents() {
    // The strings are the registry keys, independent of the class names in code.
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ConditionalActive>("ConditionalActive");
    r.Register<OneInstance>("OneInstance");
    r.Register<DontDestroy>("DontDestroy");
    r.Register<DisableOnStart>("DisableOnStart");
    r.Register<SimpleAutoOrientation>("SimpleAutoOrientation");
    r.Register<SimpleRotationAnimator>("SimpleRotationAnimator");
    r.Register<TransformSynchronizer>("TransformSynchronizer");
}
