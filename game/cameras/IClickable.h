#pragma once
// IClickable: a tappable scene object (a horse, a facility, the timer box). The scene input
// reports the clickable under the pointer with its press, release and drag notices; what a tap
// then does is the business of the scene camera control and the object's click target. Kept here,
// beside the scene input, because the input reports it; the stable's click targets derive from it.
// Its object's collision layer must be the clickable layer (8): the scene input's ray looks there.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldArchive.h"

#include <cstdint>

class IClickTarget;

class IClickable : public engine::Component {
public:
    static constexpr int kClickableLayer = 8;
    static constexpr uint32_t kClickableMask = 1u << kClickableLayer;

    // What a tap leads to; without one, the click target on the same object (taken at start).
    engine::Ref<IClickTarget> target;
    // The scene input leaves a drag of a draggable clickable alone instead of reading a swipe.
    bool dragable = false;

    void VisitFields(engine::FieldArchive& a) override;
    // True when the tappable used the tap itself; the base leaves it to its target.
    virtual bool OnClick() { return false; }

protected:
    void OnStarted() override;
};
