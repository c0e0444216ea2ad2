#pragma once
// CourseRider: the ridden horse as the course run handles it. The run spawns it at the spawn
// point, takes the controls from the rider after the last obstacle, and hides and removes it with
// the course; the horse's controller is the course rider. The obstacles know no more of the horse
// than this, so the horse reads the obstacles and never the other way round.
#include "engine/core/Component.h"

class CourseRider : public engine::Component {
public:
    // Drives the horse instead of the rider's input.
    virtual void SetControlOverride(float move, float turn, bool jump) = 0;
};
