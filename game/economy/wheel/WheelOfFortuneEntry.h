#pragma once
// One segment of the wheel of fortune: a copy of the segment template, turned to its place on the
// disc, showing the icon of the segment's reward. Made and owned by the wheel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class WheelOfFortuneEntry : public engine::Component {
public:
    // Authored: the image that shows the reward.
    engine::Ref<engine::GameObject> icon;

    void VisitFields(engine::FieldArchive& a) override;
    // Turns the segment to `rotation` degrees about the screen normal and shows `sprite`.
    void Init(float rotation, const std::string& sprite);
};
