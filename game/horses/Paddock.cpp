/*
 * Places horses on a meadow of weighted rectangles and answers where they may stand and walk.
 * ReadAreas turns the marker objects into `areaData` once, and the draws and inside tests work on
 * that list. AddHorse copies the template, draws a free spot and records the horse in `horses`,
 * whose entries can go empty, so most lookups pass through LiveHorses. Draws take their numbers
 * from Rand, and a tapped horse is handed to the care station.
 */
#include "game/horses/Paddock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "game/core/BaseContent.h"
#include "game/horses/CareStation.h"
#include "game/horses/Horse.h"
#include "game/horses/PaddockHorse.h"
#include "game/horses/StableLinks.h"

#include <algorithm>
#include <cmath>

void Paddock::OnCreated() {
    s_instance = this;
    ReadAreas();
}

void Paddock::ReadAreas() {
    // The facility may fill the paddock before the paddock's own creation hook has run.
    if (m_areasRead) return;
    // Set for good: markers moved or added later are not picked up.
    m_areasRead = true;
    areaData.clear();
    randValue = 0.0f;
    if (engine::GameObject* holder = areas.get()) {
        for (engine::Transform* child : holder->transform().children()) {
            const engine::Vec3 c = child->position();
            const engine::Vec3 s = child->localScale();
            // The marker's position is the middle of the area and its local scale the size: centre
            // x 2, z 1 with scale 4 by 6 gives x 0..4, z -2..4 and weight 24. Marker rotation
            // plays no part.
            AreaData area{c.x - s.x / 2.0f, c.z - s.z / 2.0f, s.x, s.z, s.x * s.z};
            areaData.push_back(area);
            randValue += area.randFactor;
        }
        holder->SetActive(false);
    }
    // The template is only a pattern to copy and must not show up as a horse itself; AddHorse
    // switches each copy on again.
    if (engine::GameObject* t = horseTemplate.get()) t->SetActive(false);
}

void Paddock::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
}

// Without an assigned source the engine's shared default is used, so `random` may stay null.
engine::Random& Paddock::Rand() const {
    return random ? *random : engine::Random::Default();
}

std::vector<PaddockHorse*> Paddock::LiveHorses() const {
    std::vector<PaddockHorse*> out;
    out.reserve(horses.size());
    for (const auto& h : horses)
        if (PaddockHorse* p = h.get()) out.push_back(p);
    return out;
}

bool Paddock::AddHorse(const HorseInfo& info) {
    ReadAreas();
    engine::GameObject* tmpl = horseTemplate.get();
    if (!tmpl) {
        engine::Log::Error("Paddock.AddHorse: no horse template");
        return true;
    }
    engine::GameObject& copy = engine::Instantiate(*tmpl, &transform());
    copy.SetActive(true);
    PaddockHorse* ph = copy.GetComponentInChildren<PaddockHorse>(true);
    Horse* horse = ph ? ph->horseComp() : copy.GetComponentInChildren<Horse>(true);
    engine::Vec3 target = tmpl->transform().position();
    // The first horse keeps the template's spot; later ones get a random place. The new horse is
    // not in `horses` yet, so the draw measures only against those already there.
    if (!LiveHorses().empty()) {
        const engine::Vec3 p = GetRandPosition({0.0f, 0.0f, 0.0f}, nullptr, false, true);
        target.x = p.x;
        target.z = p.z;
    }
    // Drawn points have height 0, so the template supplies the ground height.
    target.y = tmpl->transform().position().y;
    if (horse) horse->Init(info, OutfitStyle::paddockHorse, this);
    if (ph) {
        ph->paddock = this;
        ph->SetToTarget(target, Rand().Range(0.0f, 360.0f));
        horses.emplace_back(ph);
    } else {
        engine::Log::Error("Paddock.AddHorse: the horse template has no PaddockHorse");
        copy.transform().SetPosition(target);
    }
    return true;
}

// Walks `horses` itself and not LiveHorses, because the index is needed for the erase. Empty
// entries are skipped, and false means that no horse has this id.
bool Paddock::RemoveHorse(std::string_view id) {
    for (size_t i = 0; i < horses.size(); ++i) {
        PaddockHorse* ph = horses[i].get();
        Horse* horse = ph ? ph->horseComp() : nullptr;
        if (!horse || !horse->Is(id)) continue;
        world().Destroy(horse->gameObject());
        horses.erase(horses.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

Horse* Paddock::GetHorse(std::string_view id) const {
    for (PaddockHorse* ph : LiveHorses())
        if (Horse* h = ph->horseComp(); h && h->Is(id)) return h;
    return nullptr;
}

// With several horses of one race the one added first is returned.
Horse* Paddock::GetHorse(HorseRace race) const {
    for (PaddockHorse* ph : LiveHorses())
        if (Horse* h = ph->horseComp(); h && h->info() && h->info()->horseRace == race) return h;
    return nullptr;
}

// Height is ignored. The tolerance widens every side, so a point on the seam of two touching areas
// is not lost to rounding.
bool Paddock::IsInside(const engine::Vec3& p, float tolerance) const {
    for (const AreaData& a : areaData)
        if (p.x >= a.x - tolerance && p.x <= a.x + a.width + tolerance && p.z >= a.z - tolerance &&
            p.z <= a.z + a.height + tolerance)
            return true;
    return false;
}

bool Paddock::PathInside(const engine::Vec3& from, const engine::Vec3& to) const {
    const float length = glm::length(engine::Vec2{to.x - from.x, to.z - from.z});
    // Samples lie at most 0.25 apart: a path of 0.9 gets 4 steps. At least one step is made, so a
    // path of no length still tests its end point. The start is not tested.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.25f)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!IsInside(from + (to - from) * t)) return false;
    }
    return true;
}

// Draws up to kMaxDraws points and returns the first that passes. `ignoreOrigin` drops both the
// band filter and the straight-path test, `ignoreAllHorses` the distance test, and `ignoreHorse`
// leaves out one horse, so that a walker is not kept away from its own place.
engine::Vec3 Paddock::GetRandPosition(const engine::Vec3& origin, const Horse* ignoreHorse,
                                      bool ignoreAllHorses, bool ignoreOrigin) {
    ReadAreas();
    // No area at all: the agreed fallback point, the same as after every draw was rejected.
    if (areaData.empty()) return {0.0f, 0.0f, 0.0f};
    // Points into `areaData`, which must not change until the draws are done.
    std::vector<const AreaData*> candidates;
    float total = 0.0f;
    if (!ignoreOrigin) {
        for (const AreaData& a : areaData)
            if (a.ContainsX(origin.x) || a.ContainsZ(origin.z)) {
                candidates.push_back(&a);
                total += a.randFactor;
            }
    }
    // An origin that shares no band with any area (or the whole paddock asked for) draws from
    // every area rather than from nothing.
    if (candidates.empty()) {
        for (const AreaData& a : areaData)
            candidates.push_back(&a);
        total = randValue;
    }
    const std::vector<PaddockHorse*> others = LiveHorses();
    engine::Random& rnd = Rand();
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        // Picks by weight: with areas of 24 and 6 the number lies in 0..30; 10 falls into the
        // first, while 25 leaves 1 after it and falls into the second.
        float r = rnd.Range(0.0f, total);
        // Stands in when rounding leaves a small rest after the last area.
        const AreaData* pick = candidates.back();
        for (const AreaData* a : candidates) {
            r -= a->randFactor;
            if (r <= 0.0f) {
                pick = a;
                break;
            }
        }
        const engine::Vec3 point{rnd.Range(pick->x, pick->x + pick->width), 0.0f,
                                 rnd.Range(pick->z, pick->z + pick->height)};
        // A walk goes in a straight line: a spot that cannot be reached without leaving the
        // paddock (areas that only share a band, as in an L) is drawn again.
        if (!ignoreOrigin && IsInside(origin) && !PathInside(origin, point)) continue;
        if (ignoreAllHorses) return point;
        bool rejected = false;
        for (PaddockHorse* ph : others) {
            const Horse* h = ph->horseComp();
            if (!h || h == ignoreHorse) continue;
            // The horse itself decides which ground counts as occupied; one horse too close is
            // enough to drop the point.
            if (ph->DistanceToOccupied(point) < minHorseDistance) {
                rejected = true;
                break;
            }
        }
        if (!rejected) return point;
    }
    return {0.0f, 0.0f, 0.0f};
}

// Looks for another horse nearer than `distance` and less than 90 degrees off `direction`. With
// direction +x, a neighbour at offset (1, 0, 1) is 45 degrees off and collides; one at (-1, 0, 0)
// is behind and is ignored. Only the first match is reported.
bool Paddock::CheckCollision(PaddockHorse& horse, const engine::Vec3& direction, float distance) {
    const engine::Vec3 own = horse.GetPosition();
    for (PaddockHorse* other : LiveHorses()) {
        if (other == &horse) continue;
        const engine::Vec3 otherPos = other->GetPosition();
        const float ground = glm::length(engine::Vec2{otherPos.x - own.x, otherPos.z - own.z});
        if (ground >= distance) continue;
        const engine::Vec3 offset = otherPos - own;
        const float lo = glm::length(offset), ld = glm::length(direction);
        // Stays 0 when the horses share a spot or the direction has no length, so such a pair
        // counts as a collision.
        float angle = 0.0f;
        // Rounding can push the cosine just past 1, where acos gives NaN; the clamp prevents that.
        if (lo > 1e-6f && ld > 1e-6f)
            angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, glm::dot(offset, direction) / (lo * ld)))) *
                    engine::kRad2Deg;
        if (angle >= 90.0f) continue;
        // Both horses are told, and both calls pass the horse that was checked as the second
        // argument, so each side can tell who ran into whom.
        horse.OnCollision(*other, horse);
        other->OnCollision(horse, horse);
        return true;
    }
    return false;
}

void Paddock::OnHorseClicked(const HorseInfo& info, IClickable* /*clickable*/) {
    // The assigned station comes first, the running instance second.
    CareStation* station = careStation.get();
    if (!station) station = CareStation::instance();
    // While the station is entered a tap does nothing, not even the click sound.
    if (station && station->entered) return;
    StableLinks::PlaySound(world(), "buttonClick");
    if (station) station->StartWithHorse(info);
}

void Paddock::VisitFields(engine::FieldArchive& a) {
    a("horseTemplate", horseTemplate);
    a("areas", areas);
    a("minHorseDistance", minHorseDistance);
    a("careStation", careStation);
}
