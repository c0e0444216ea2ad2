#pragma once
// HorseCoat: paints the ridden horse's parts in the colours of a breed. It sits on the rig's
// model and, when the rig starts, tints every renderer below it (inactive parts included) whose
// shared material is one of the horse's own (horse_coat, horse_mane, horse_hoof); a unicorn also
// shows its horn. The breed is the authored `race`, else that of the horse selected in Game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/HorseRace.h"

struct CoatColours {
    engine::Color coat;
    engine::Color mane;
    engine::Color hoof;
};

class HorseCoat : public engine::Component {
public:
    static constexpr const char* kCoatMaterial = "horse_coat";
    static constexpr const char* kManeMaterial = "horse_mane";
    static constexpr const char* kHoofMaterial = "horse_hoof";

    // Authored: a fixed breed (showrooms, tests); undef follows the selected horse.
    HorseRace race = HorseRace::undef;

    // The colours of a breed; anything that is not a breed gets the bay of the first horse.
    static CoatColours ColoursFor(HorseRace race);
    // Tints the parts now; returns how many renderers were painted.
    int Apply(HorseRace breed);
    HorseRace appliedRace() const { return m_applied; }

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;

private:
    HorseRace m_applied = HorseRace::undef;
};
