#pragma once
// Small scene helpers that scene content attaches where it needs them; none knows the game's
// rules. Each lives and dies with its scene object.
//
// ConditionalActive: shows its objects only while the device is online (or only while offline),
//   re-checked every frame through the world's online tester (offline while none is provided).
// OneInstance: keeps a single object of each name alive; a later copy (the same object brought
//   along by the next scene) destroys itself at once. The list of names is per world.
// DontDestroy: its object survives scene loads.
// DisableOnStart: its object is switched off at creation, so authored content can stay visible
//   in the files while it is being made.
// SimpleAutoOrientation: after each frame, turns its object to the main camera's heading.
// SimpleRotationAnimator: spins an object by degrees per second of game time.
// TransformSynchronizer: copies chosen axes of a leader's world pose onto a follower, zero on
//   the other axes.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ConditionalActiveType : int32_t { online = 0, offline = 1 };

constexpr auto EnumNameTable(ConditionalActiveType) {
    using enum ConditionalActiveType;
    return engine::EnumTable<ConditionalActiveType>({{online, "online"}, {offline, "offline"}});
}
bool ParseEnumName(std::string_view text, ConditionalActiveType& out);
std::string_view EnumToName(ConditionalActiveType value);

class ConditionalActive : public engine::Component {
public:
    ConditionalActiveType type = ConditionalActiveType::online;
    std::vector<engine::Ref<engine::GameObject>> objects;
    bool state = false;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Apply(bool visible);
};

class OneInstance : public engine::Component {
public:
    // Names of the live objects carrying the component in this world.
    static std::vector<std::string>& instances(engine::World& world);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool m_registered = false;
};

class DontDestroy : public engine::Component {
protected:
    void OnStarted() override;
};

class DisableOnStart : public engine::Component {
protected:
    void OnCreated() override;
};

class SimpleAutoOrientation : public engine::Component {
protected:
    void OnAfterFrame() override;
};

class SimpleRotationAnimator : public engine::Component {
public:
    engine::Ref<engine::GameObject> AnimObject;
    engine::Vec3 Rotation{0.0f};

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnFrame() override;
};

class TransformSynchronizer : public engine::Component {
public:
    engine::Ref<engine::GameObject> transformToSynch;
    engine::Ref<engine::GameObject> transformToSynchWith;
    bool syncRotationX = false, syncRotationY = false, syncRotationZ = false;
    bool syncPositionX = false, syncPositionY = false, syncPositionZ = false;

    void VisitFields(engine::FieldArchive& a) override;
    void Synchronize();

protected:
    void OnFrame() override { Synchronize(); }
};

void RegisterSmallComponents();
