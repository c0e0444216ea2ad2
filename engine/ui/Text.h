#pragma once
// A label: a string (with rich-text markup when richText is on), a font by resource path, a size
// in canvas units, a colour and an alignment inside the widget's rectangle. Measures itself with
// the font's real metrics (preferredWidth/Height feed layout groups and fitters); the layout is
// cached until the text, font, size or width changes. Outline and Shadow components on the same
// object add their copies under it. A component on a widget object. Its public fields (alignment,
// overflow) are layout inputs: changing one at run time lays its canvas out again.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEnums.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr auto EnumNameTable(TextAnchor) {
    using enum TextAnchor;
    return EnumTable<TextAnchor>({{UpperLeft, "UpperLeft"},
                                  {UpperCenter, "UpperCenter"},
                                  {UpperRight, "UpperRight"},
                                  {MiddleLeft, "MiddleLeft"},
                                  {MiddleCenter, "MiddleCenter"},
                                  {MiddleRight, "MiddleRight"},
                                  {LowerLeft, "LowerLeft"},
                                  {LowerCenter, "LowerCenter"},
                                  {LowerRight, "LowerRight"}});
}
HOOFLINE_FIELD_ENUM(TextAnchor)

enum class TextOverflow { Wrap, Overflow };
constexpr auto EnumNameTable(TextOverflow) {
    using enum TextOverflow;
    return EnumTable<TextOverflow>({{Wrap, "Wrap"}, {Overflow, "Overflow"}});
}
HOOFLINE_FIELD_ENUM(TextOverflow)

class Text : public Graphic, public LayoutInputs {
public:
    Text();

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    const std::string& font() const { return m_font; }
    void SetFont(std::string font);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    bool richText() const { return m_richText; }
    void SetRichText(bool on);
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow horizontalOverflow = TextOverflow::Wrap;
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    // Size the text wants with no width limit (width) and at the current width (height).
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The laid-out lines at the current rectangle width.
    const TextLayoutResult& layout() const;
    // The font size the layout uses: the set size, or a smaller one that keeps every word whole
    // and the wrapped lines inside the rectangle.
    int drawnFontSize() const;

    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void VisitFields(FieldArchive& a) override;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void TextChanged();
    bool SizeFeedsLayout() const;
    TextLayoutSettings Settings(float maxWidth, int fontSize) const;
    const TextLayoutResult& Cached(float maxWidth, float maxHeight, bool wrap) const;

    std::string m_text;
    std::string m_font{"fonts/DejaVuSans.ttf"};
    int m_fontSize = 14;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;

    struct Cache {
        bool valid = false;
        float maxWidth = 0.0f;
        float maxHeight = 0.0f;
        int fontSize = 0;
        bool wrap = false;
        TextLayoutResult result;
    };
    mutable Cache m_wrapped;
    mutable Cache m_unbounded;
};

// Draws the text again under itself, offset by effectDistance (canvas units), in effectColor.
class Shadow : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;
    void VisitFields(FieldArchive& a) override;
};

// Four shadows around the text.
class Outline : public Shadow {};

} // namespace engine
