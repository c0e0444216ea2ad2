#pragma once
// Arrows at the ends of a scroll view that show there is more to see: each shows only while
// content is hidden beyond its end, and a tap on it scrolls that way by part of the view. A child
// who does not know that a list can be dragged still finds every card. A component next to (or
// above) the scroll view; the arrows are buttons it does not own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Button;
class ScrollRect;

class ScrollArrows : public Component {
public:
    Ref<ScrollRect> scrollRect;
    Ref<Button> previous; // towards the left / bottom
    Ref<Button> next;     // towards the right / top
    float step = 0.6f;    // a tap scrolls this share of the view

    // Scrolls one step; direction -1 towards the start, +1 towards the end.
    void Step(int direction);
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    Subscription m_previousClick, m_nextClick;
};

} // namespace engine
