#pragma once
// BoosterIndicator: the riding screen's badge of one booster kind that is active in this run,
// with its remaining uses, the consume and run-out animation (trigger "activate", bool
// "depleted" on its controller) and a table of sounds played at fixed times after the start.
// A widget of the riding screen; lives with it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldArchive.h"
#include "game/inventory/Item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}

struct DelayedSoundInfo {
    std::string sound;
    float delay = 0.0f;
    void VisitFields(engine::FieldArchive& a) {
        a("sound", sound);
        a("delay", delay);
    }
};

class BoosterIndicator : public engine::Component {
public:
    // Authored.
    Item::Type type = Item::Type::undef;
    engine::Ref<engine::Text> count; // may be absent
    float animationDelay = 0.0f;
    std::string soundActivate = "consumeErrorBooster";
    std::string soundConsume = "consumeErrorBooster";
    std::string soundDepleted = "depleteErrorBooster";
    float soundDelayActivation = 0.0f;
    float soundDelayConsume = 0.0f;
    float soundDelayDeplete = 0.0f;
    std::vector<DelayedSoundInfo> delayedSounds;

    void VisitFields(engine::FieldArchive& a) override;

    void Show(bool show, int32_t value);
    void Activate(bool deplete, int32_t value);
    void Deplete();
    void OnRidingStart();
    bool depleted() const { return m_depleted; }
    // The number on the badge (the time booster's frozen seconds count down on it).
    void SetCount(int32_t value);

    // The order the delayed sounds play in (indices into `delayedSounds`): rising delays, the
    // lowest index among equal ones, later entries of an already played delay skipped.
    static std::vector<size_t> DelayedSoundOrder(const std::vector<DelayedSoundInfo>& sounds);

private:
    void PlayAfter(const std::string& sound, float delay);
    engine::Routine PlayDelayed(std::vector<size_t> order);

    bool m_depleted = false;
};
