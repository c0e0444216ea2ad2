/*
 * Resizes an object's rectangle to the minimum or preferred size that LayoutGroup reports for it,
 * and feeds the settings behind that result into the layout hash.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Apply() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Width first: a wrapped text's height depends on it.
    if (horizontalFit != FitMode::Unconstrained) {
        const LayoutSizes s = LayoutGroup::SizesOf(*rt);
        float w = horizontalFit == FitMode::MinSize ? s.minWidth : s.preferredWidth;
        // The cap applies to either fit mode: a preferred width of 300 with maxWidth 200 gives
        // 200.
        if (maxWidth > 0.0f && w > maxWidth) w = maxWidth;
        if (rt->size().x != w) rt->SetSizeWithCurrentAnchors(0, w);
    }
    if (verticalFit != FitMode::Unconstrained) {
        // Sizes are asked for again because the width may just have changed.
        const LayoutSizes s = LayoutGroup::SizesOf(*rt);
        const float h = verticalFit == FitMode::MinSize ? s.minHeight : s.preferredHeight;
        if (rt->size().y != h) rt->SetSizeWithCurrentAnchors(1, h);
    }
}

void ContentSizeFitter::AddLayoutInputs(LayoutInputsHash& hash) const {
    // One byte per axis keeps swapped modes distinct: PreferredSize across and MinSize down gives
    // 2 + 256 = 258.
    hash.Add(static_cast<uint64_t>(horizontalFit) | static_cast<uint64_t>(verticalFit) << 8);
    hash.Add(maxWidth);
}

void ContentSizeFitter::VisitFields(FieldArchive& a) {
    a("horizontalFit", horizontalFit);
    a("verticalFit", verticalFit);
    a("maxWidth", maxWidth);
}

} // namespace engine
