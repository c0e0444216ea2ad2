#pragma once
// IHorseOwner: whoever shows a scene horse (the paddock, the stable boxes, the care station) and
// is told when that horse is tapped.
class HorseInfo;
class IClickable;

class IHorseOwner {
public:
    virtual ~IHorseOwner() = default;
    virtual void OnHorseClicked(const HorseInfo& info, IClickable* clickable) = 0;
};
