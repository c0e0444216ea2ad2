#pragma once
// Paddock: the fenced meadow of the stable scene where every owned horse wanders. Its walkable
// areas are rectangles marked by the children of `areas` (position and scale), weighted by their
// size when a random spot is drawn. It creates a paddock horse from its template for each horse
// added and destroys it when removed; a tap on one takes it into the care station. One per
// stable scene (`instance` while it lives).
#include "game/horses/IHorseOwner.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

class CareStation;
class Horse;
class HorseInfo;
class PaddockHorse;
enum class HorseRace : int32_t;

namespace engine {
class Random;
}

class Paddock : public engine::Component, public IHorseOwner {
public:
    static constexpr int kMaxDraws = 10000;

    struct AreaData {
        float x = 0.0f, z = 0.0f, width = 0.0f, height = 0.0f;
        float randFactor = 0.0f;
        bool ContainsX(float px) const { return px >= x && px <= x + width; }
        bool ContainsZ(float pz) const { return pz >= z && pz <= z + height; }
    };

    engine::Ref<engine::GameObject> horseTemplate;
    engine::Ref<engine::GameObject> areas;
    float minHorseDistance = 1.5f;
    engine::Ref<CareStation> careStation;

    std::vector<engine::Ref<PaddockHorse>> horses;
    std::vector<AreaData> areaData;
    float randValue = 0.0f;
    // The source of every draw of the paddock and its horses; tests hand in a seeded one.
    engine::Random* random = nullptr;

    static Paddock* instance() { return s_instance; }

    bool AddHorse(const HorseInfo& info);
    bool RemoveHorse(std::string_view id);
    Horse* GetHorse(std::string_view id) const;
    Horse* GetHorse(HorseRace race) const;
    engine::Vec3 GetRandPosition(const engine::Vec3& origin, const Horse* ignoreHorse, bool ignoreAllHorses,
                                 bool ignoreOrigin);
    bool CheckCollision(PaddockHorse& horse, const engine::Vec3& direction, float distance);
    // True when the ground point lies in at least one walkable area.
    bool IsInside(const engine::Vec3& p, float tolerance = 1e-3f) const;
    // True when the straight ground path stays inside the walkable areas.
    bool PathInside(const engine::Vec3& from, const engine::Vec3& to) const;
    std::vector<PaddockHorse*> LiveHorses() const;
    engine::Random& Rand() const;

    void OnHorseClicked(const HorseInfo& info, IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ReadAreas();

    static inline Paddock* s_instance = nullptr;
    bool m_areasRead = false;
};
