#pragma once
// FacilityClickable: a tappable part of a stable facility (station, trailer, building) that the
// care station switches off while the player is inside it, so that taps through the care screen
// never reach the yard. A copy placed as a blueprint registers only as a copy. Registered in the
// process-wide `list` while it lives.
#include "game/cameras/IClickable.h"

#include <vector>

class FacilityClickable : public IClickable {
public:
    bool isBlueprint = false;

    static inline bool allEnabled = true;
    static const std::vector<FacilityClickable*>& list() { return s_list; }

    void Enable(bool enable);
    static void EnableAll(bool enable);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool m_registered = false;
    static inline std::vector<FacilityClickable*> s_list;
};
