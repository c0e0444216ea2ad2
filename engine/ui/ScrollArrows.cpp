/*
 * Shows or hides two arrow buttons each frame by comparing the content's bounds with the view's
 * along one axis, and scrolls by a share of the view when one is clicked. The click subscriptions
 * last from OnEnabled to OnDisabled, so the buttons must be assigned before enabling.
 */
#include "engine/ui/ScrollArrows.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {
namespace {

// Less than a pixel hidden does not count: layout rounding must not show an arrow.
constexpr float kHiddenSlack = 1.0f;

// A view that scrolls both ways is treated as horizontal, and so is one that scrolls neither way.
int Axis(const ScrollRect& s) {
    return s.horizontal || !s.vertical ? 0 : 1;
}

void Show(const Ref<Button>& button, bool show) {
    if (Button* b = button.get())
        if (b->gameObject().activeSelf() != show) b->gameObject().SetActive(show);
}

} // namespace

void ScrollArrows::Step(int direction) {
    ScrollRect* s = scrollRect.get();
    if (!s) return;
    const int axis = Axis(*s);
    const UiRect c = s->contentBounds(), v = s->viewBounds();
    const float hidden = c.size()[axis] - v.size()[axis];
    if (hidden <= kHiddenSlack) return;
    s->StopMovement();
    Vec2 p = s->normalizedPosition();
    // Converts a share of the view into normalised units: with a view of 500, content of 1500 and
    // a step of 0.6, one tap moves 0.6 * 500 / 1000 = 0.3.
    p[axis] =
        std::clamp(p[axis] + static_cast<float>(direction) * step * v.size()[axis] / hidden, 0.0f, 1.0f);
    s->SetNormalizedPosition(p);
}

void ScrollArrows::OnEnabled() {
    if (Button* b = previous.get()) m_previousClick = b->onClick.Subscribe([this] { Step(-1); });
    if (Button* b = next.get()) m_nextClick = b->onClick.Subscribe([this] { Step(1); });
}

void ScrollArrows::OnDisabled() {
    m_previousClick.Reset();
    m_nextClick.Reset();
}

void ScrollArrows::OnFrame() {
    ScrollRect* s = scrollRect.get();
    if (!s || !s->content) {
        Show(previous, false);
        Show(next, false);
        return;
    }
    const int axis = Axis(*s);
    const UiRect c = s->contentBounds(), v = s->viewBounds();
    Show(previous, v.min()[axis] - c.min()[axis] > kHiddenSlack);
    Show(next, c.max()[axis] - v.max()[axis] > kHiddenSlack);
}

void ScrollArrows::VisitFields(FieldArchive& a) {
    a("scrollRect", scrollRect);
    a("previous", previous);
    a("next", next);
    a("step", step);
}

} // namespace engine
