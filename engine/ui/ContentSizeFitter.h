#pragma once
// Sizes its own rectangle to its content's preferred (or minimum) size, per axis: a label that
// grows with its text, a list content that grows with its rows. Runs in the canvas layout pass,
// before this object's layout group places the children.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiEnums.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
constexpr auto EnumNameTable(FitMode) {
    using enum FitMode;
    return EnumTable<FitMode>(
        {{Unconstrained, "Unconstrained"}, {MinSize, "MinSize"}, {PreferredSize, "PreferredSize"}});
}
HOOFLINE_FIELD_ENUM(FitMode)

class ContentSizeFitter : public LayoutInputsComponent {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    // The widest the fitted box may grow (0: no limit), so a label that says a long word where a
    // short number usually stands keeps inside its card; the text shrinks to the box instead.
    float maxWidth = 0.0f;
    void Apply();
    void VisitFields(FieldArchive& a) override;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;
};

// Clips the graphics below it (and their raycasts) to its rectangle; a scroll view's viewport.
class RectMask : public Component {
public:
    void VisitFields(FieldArchive&) override {}
};

} // namespace engine
