#pragma once
// IClickable: a tappable scene object (a horse, a facility, the timer box). The scene input
// reports the clickable under the pointer with its press, release and drag notices; what a tap
// then does is the business of the scene camera control and the object's click target. Kept here,
// beside the scene input, because the input reports it; the stable's click targets derive from it.
// Its object's collision layer must be the clickable layer (8).
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"

class IClickable : public engine::Component {
public:
    // The scene input leaves a drag of a draggable clickable alone instead of reading a swipe.
    bool dragable = false;

    void VisitFields(engine::FieldArchive& a) override { a("dragable", dragable); }
    // True when the tappable used the tap itself; the base leaves it to its target.
    virtual bool OnClick() { return false; }
};
