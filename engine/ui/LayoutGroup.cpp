/*
 * Measures and arranges children for layout groups, and registers layout components with the
 * UiSystem while they are enabled. LayoutChildren picks who takes part, SizesOf asks each one what
 * it wants, recursing through nested groups, and PlaceChild writes the resulting rectangle. The
 * row and column group does both directions with one piece of code by indexing sizes with a main
 * and a cross axis, where 0 is x and 1 is y. CalculateSizes reports upwards without moving
 * anything; SetLayout is the step that changes the children.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void UiPadding::VisitFields(FieldArchive& a) {
    a("left", left);
    a("right", right);
    a("top", top);
    a("bottom", bottom);
}

void LayoutInputsComponent::OnEnabled() {
    UiSystem::Of(world()).Register(*this, transform());
}

void LayoutInputsComponent::OnDisabled() {
    // Looks the service up instead of using Of, because it may be absent here, and then there is
    // nothing to unregister from.
    if (auto* ui = world().services().Get<UiSystem>()) ui->Unregister(*this);
}

void LayoutElement::AddLayoutInputs(LayoutInputsHash& hash) const {
    hash.Add(uint64_t{ignoreLayout});
    hash.Add(Vec2(minWidth, minHeight));
    hash.Add(Vec2(preferredWidth, preferredHeight));
    hash.Add(Vec2(flexibleWidth, flexibleHeight));
}

void LayoutElement::VisitFields(FieldArchive& a) {
    a("ignoreLayout", ignoreLayout);
    a("minWidth", minWidth);
    a("minHeight", minHeight);
    a("preferredWidth", preferredWidth);
    a("preferredHeight", preferredHeight);
    a("flexibleWidth", flexibleWidth);
    a("flexibleHeight", flexibleHeight);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        // Tests the child's own switch, not its parents', so a group under an inactive parent
        // still counts its children.
        if (!go.activeSelf()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
        if (auto* le = go.GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Works out a child's sizes in three steps: the first enabled layout group answers for its
// content; without one, the largest preference among the enabled graphics counts; then an enabled
// LayoutElement overrides single values. A nested group is calculated afresh on each call, so the
// cost grows with depth.
LayoutSizes LayoutGroup::SizesOf(const RectTransform& rt) {
    LayoutSizes s;
    const GameObject& go = rt.gameObject();
    bool grouped = false;
    go.ForEachComponent<LayoutGroup>([&](LayoutGroup* g) {
        if (!g->enabled()) return true;
        s = g->CalculateSizes();
        grouped = true;
        // Returning false ends the iteration, so later groups on the same object are not asked.
        return false;
    });
    if (!grouped)
        go.ForEachComponent<Graphic>([&](Graphic* g) {
            if (!g->enabled()) return true;
            s.preferredWidth = std::max(s.preferredWidth, g->preferredWidth());
            s.preferredHeight = std::max(s.preferredHeight, g->preferredHeight());
            return true;
        });
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->enabled()) {
        // A negative value means not set and keeps what was measured, while 0 is a real override.
        if (le->minWidth >= 0.0f) s.minWidth = le->minWidth;
        if (le->minHeight >= 0.0f) s.minHeight = le->minHeight;
        if (le->preferredWidth >= 0.0f) s.preferredWidth = le->preferredWidth;
        if (le->preferredHeight >= 0.0f) s.preferredHeight = le->preferredHeight;
        if (le->flexibleWidth >= 0.0f) s.flexibleWidth = le->flexibleWidth;
        if (le->flexibleHeight >= 0.0f) s.flexibleHeight = le->flexibleHeight;
    }
    // Comes after the overrides so that the preferred size is never below the minimum: a minimum
    // of 80 lifts a preferred 50 to 80.
    s.preferredWidth = std::max(s.preferredWidth, s.minWidth);
    s.preferredHeight = std::max(s.preferredHeight, s.minHeight);
    return s;
}

// Takes x and y of the child's upper-left corner, measured right and down from the parent's, and
// converts them to a pivot position with y upwards. For x = 10, y = 20, a size of 100 by 40 and a
// centred pivot, the position is (60, -40). The child's anchors are overwritten in the process.
void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, float width, float height) {
    const Vec2 pivot = child.pivot();
    child.SetRect(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f),
                  Vec2(x + width * pivot.x, -y - height * (1.0f - pivot.y)), Vec2(width, height));
}

void LayoutGroup::AddLayoutInputs(LayoutInputsHash& hash) const {
    hash.Add(Vec2(padding.left, padding.right));
    hash.Add(Vec2(padding.top, padding.bottom));
    hash.Add(static_cast<uint64_t>(childAlignment));
}

void LayoutGroup::VisitFields(FieldArchive& a) {
    a("padding", padding);
    a("childAlignment", childAlignment);
}

// ---- rows and columns -----------------------------------------------------------------------

namespace {
float Pref(const LayoutSizes& s, int axis) {
    return axis == 0 ? s.preferredWidth : s.preferredHeight;
}
float Flex(const LayoutSizes& s, int axis) {
    return axis == 0 ? s.flexibleWidth : s.flexibleHeight;
}
// 0, 0.5 or 1 along an axis: x from the left, y from the top.
float AlignFraction(TextAnchor a, int axis) {
    // Anchors count row by row in threes: index 5 gives 5 % 3 = 2, so 1 along x, and 5 / 3 = 1, so
    // 0.5 along y.
    const int i = static_cast<int>(a);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}
} // namespace

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes() const {
    const int main = m_vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    float sumMain = 0.0f, maxCross = 0.0f, flexMain = 0.0f;
    const auto children = LayoutChildren();
    for (RectTransform* c : children) {
        const LayoutSizes s = SizesOf(*c);
        const Vec2 size = c->size();
        // A child whose size the group does not control counts with the size it has now, not with
        // its preference.
        sumMain += controlMain ? Pref(s, main) : size[main];
        maxCross = std::max(maxCross, controlCross ? Pref(s, cross) : size[cross]);
        flexMain += Flex(s, main);
    }
    // The check matters because size() - 1 is unsigned and would wrap around for no children.
    // Children of 50, 30 and 20 with spacing 10 and padding of 5 on both sides give 100 + 20 + 10
    // = 130.
    if (!children.empty()) sumMain += spacing * static_cast<float>(children.size() - 1);
    const Vec2 pad(padding.left + padding.right, padding.top + padding.bottom);
    LayoutSizes out;
    (main == 0 ? out.preferredWidth : out.preferredHeight) = sumMain + pad[main];
    (cross == 0 ? out.preferredWidth : out.preferredHeight) = maxCross + pad[cross];
    (main == 0 ? out.flexibleWidth : out.flexibleHeight) = flexMain;
    return out;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const int main = m_vertical ? 1 : 0, cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const UiRect r = self->rect();
    const Vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const Vec2 start(padding.left, padding.top); // from the upper-left corner, y downwards

    const auto children = LayoutChildren();
    // Must come before the gap count and the division by n below, which both need at least one
    // child.
    if (children.empty()) return;
    std::vector<LayoutSizes> sizes;
    std::vector<float> mainSize;
    float total = spacing * static_cast<float>(children.size() - 1), flexTotal = 0.0f;
    for (RectTransform* c : children) {
        sizes.push_back(SizesOf(*c));
        const float m = control[main] ? Pref(sizes.back(), main) : c->size()[main];
        mainSize.push_back(m);
        total += m;
        // Stays 0 when the main axis is not controlled, so the flexible branch below cannot resize
        // those children.
        flexTotal += control[main] ? Flex(sizes.back(), main) : 0.0f;
    }
    // Never negative: children that need more than the space keep their sizes and run past the
    // edge instead of shrinking.
    float extra = std::max(0.0f, inner[main] - total);
    const float n = static_cast<float>(children.size());
    float slotExtra = 0.0f;
    // Forced expansion wins over flexible weights. With 300 inside, children of 50 and 100 and
    // spacing 10, 140 is left: expansion makes slots of 120 and 170, while weights of 1 and 3
    // would give 85 and 205. Either way extra becomes 0, or the alignment below would hand out the
    // same space again.
    if (expand[main] && extra > 0.0f) {
        slotExtra = extra / n;
        extra = 0.0f;
    } else if (flexTotal > 0.0f && extra > 0.0f) {
        for (size_t i = 0; i < children.size(); ++i)
            mainSize[i] += extra * Flex(sizes[i], main) / flexTotal;
        extra = 0.0f;
    }
    float pos = start[main] + extra * AlignFraction(childAlignment, main);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float m = mainSize[i];
        float slot = m + slotExtra;
        float offset = 0.0f;
        // A controlled child fills its slot; any other keeps its size and is aligned within the
        // slot.
        if (control[main])
            m = slot;
        else
            offset = (slot - m) * AlignFraction(childAlignment, main);
        float x = control[cross]
                      ? (expand[cross] ? inner[cross] : std::min(Pref(sizes[i], cross), inner[cross]))
                      : c.size()[cross];
        // A child without a preference keeps its current cross size, since using the preference
        // would collapse it to nothing.
        if (control[cross] && !expand[cross] && Pref(sizes[i], cross) <= 0.0f) x = c.size()[cross];
        const float crossPos = start[cross] + (inner[cross] - x) * AlignFraction(childAlignment, cross);
        Vec2 at, size;
        at[main] = pos + offset;
        at[cross] = crossPos;
        size[main] = m;
        size[cross] = x;
        PlaceChild(c, at.x, at.y, size.x, size.y);
        // Advances by the slot, not by the child, so an uncontrolled child smaller than its slot
        // does not pull the next one closer.
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::AddLayoutInputs(LayoutInputsHash& hash) const {
    LayoutGroup::AddLayoutInputs(hash);
    hash.Add(spacing);
    // Each flag has its own bit, so different combinations give different values: controlling and
    // expanding the width alone is 1 + 4 = 5.
    hash.Add(uint64_t{childControlWidth} | uint64_t{childControlHeight} << 1 |
             uint64_t{childForceExpandWidth} << 2 | uint64_t{childForceExpandHeight} << 3);
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldArchive& a) {
    LayoutGroup::VisitFields(a);
    a("spacing", spacing);
    a("childControlWidth", childControlWidth);
    a("childControlHeight", childControlHeight);
    a("childForceExpandWidth", childForceExpandWidth);
    a("childForceExpandHeight", childForceExpandHeight);
}

} // namespace engine
