#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

Text::Text() = default;

void Text::TextChanged() {
    m_wrapped.valid = m_unbounded.valid = false;
    // A label's size feeds fitters and layout groups: the next layout pass must see it. Where
    // none reads it (a stopwatch ticking in a fixed box) a new text moves nothing, and its
    // canvas is not laid out again for it.
    if (isCreated() && SizeFeedsLayout()) transform().NoteLayoutChange();
}

bool Text::SizeFeedsLayout() const {
    // LayoutGroup::SizesOf is the only reader of a graphic's size, called by a fitter on the
    // label's own object and by a group on its parent: any such component counts, enabled or not
    // (enabling one is a change of its own), and so does a group on the label's object.
    const GameObject& go = gameObject();
    if (go.GetComponent<ContentSizeFitter>() || go.GetComponent<LayoutGroup>()) return true;
    const Transform* parent = transform().parent();
    return parent && parent->gameObject().GetComponent<LayoutGroup>();
}

void Text::OnEnabled() {
    Graphic::OnEnabled();
    UiSystem::Of(world()).Register(*this, transform());
}

void Text::OnDisabled() {
    if (auto* ui = world().services().Get<UiSystem>()) ui->Unregister(*this);
    Graphic::OnDisabled();
}

void Text::AddLayoutInputs(LayoutInputsHash& hash) const {
    // The overflow decides the width the lines wrap at, and so the height a fitter or group
    // gives the label; the alignment places the lines in it.
    hash.Add(static_cast<uint64_t>(alignment) | static_cast<uint64_t>(horizontalOverflow) << 8);
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    TextChanged();
}
void Text::SetFont(std::string font) {
    if (font == m_font) return;
    m_font = std::move(font);
    TextChanged();
}
void Text::SetFontSize(int size) {
    size = std::clamp(size, 1, 512);
    if (size == m_fontSize) return;
    m_fontSize = size;
    TextChanged();
}
void Text::SetRichText(bool on) {
    if (on == m_richText) return;
    m_richText = on;
    TextChanged();
}
void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing) || spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    TextChanged();
}

TextLayoutSettings Text::Settings(float maxWidth, int fontSize) const {
    TextLayoutSettings s;
    s.font = m_font;
    s.fontSize = fontSize;
    s.richText = m_richText;
    s.wrap = maxWidth > 0.0f;
    s.maxWidth = maxWidth;
    s.lineSpacing = m_lineSpacing;
    return s;
}

const TextLayoutResult& Text::Cached(float maxWidth, float maxHeight, bool wrap) const {
    Cache& c = wrap ? m_wrapped : m_unbounded;
    if (!c.valid || c.maxWidth != maxWidth || c.maxHeight != maxHeight) {
        const float width = wrap ? std::max(maxWidth, 0.001f) : 0.0f;
        int size = m_fontSize;
        c.result = LayoutText(m_text, Settings(width, size));
        if (wrap) {
            // A label too narrow for one of its words, or wrapped taller than its box, gets a
            // smaller font rather than a word cut in two or lines drawn outside the box.
            const int smallest = std::max(8, m_fontSize / 2);
            auto tooBig = [&](const TextLayoutResult& r) {
                return r.splitWord || (maxHeight > 0.0f && r.lines.size() > 1 && r.height > maxHeight + 0.5f);
            };
            while (tooBig(c.result) && size > smallest) {
                size = std::max(smallest, size - std::max(1, size / 16));
                c.result = LayoutText(m_text, Settings(width, size));
            }
            // Still taller than the box at the smallest size (a very long name): the lines that
            // fit are kept, the last ending at a word with an ellipsis, rather than drawn over
            // what lies around the box.
            if (maxHeight > 0.0f && c.result.lines.size() > 1 && c.result.height > maxHeight + 0.5f) {
                TextLayoutSettings s = Settings(width, size);
                s.maxLines = std::max(1, static_cast<int>((maxHeight + 0.5f) / c.result.lineHeight));
                c.result = LayoutText(m_text, s);
            }
        }
        c.fontSize = size;
        c.maxWidth = maxWidth;
        c.maxHeight = maxHeight;
        c.wrap = wrap;
        c.valid = true;
    }
    return c.result;
}

const TextLayoutResult& Text::layout() const {
    if (horizontalOverflow == TextOverflow::Overflow) return Cached(0.0f, 0.0f, false);
    const UiRect r = rectTransform().rect();
    return Cached(r.width, r.height, true);
}

int Text::drawnFontSize() const {
    const bool wrap = horizontalOverflow != TextOverflow::Overflow;
    layout();
    return (wrap ? m_wrapped : m_unbounded).fontSize;
}

float Text::preferredWidth() const {
    return Cached(0.0f, 0.0f, false).width;
}
float Text::preferredHeight() const {
    return layout().height;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& context) const {
    if (m_text.empty()) return;
    const TextLayoutResult& lay = layout();
    const UiRect r = rectTransform().rect();
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    float top = r.y + r.height;
    if (row == 1)
        top = r.y + r.height * 0.5f + lay.height * 0.5f;
    else if (row == 2)
        top = r.y + lay.height;
    const Mat4 m = transform().localToWorldMatrix();
    const float pixelSize = static_cast<float>(drawnFontSize()) * std::fabs(transform().lossyScale().y);
    auto screen = [&](float x, float y) {
        const Vec4 p = m * Vec4(x, y, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };

    auto emit = [&](Vec2 offset, const Color* effect, bool effectUsesAlpha) {
        for (size_t i = 0; i < lay.lines.size(); ++i) {
            const TextLine& line = lay.lines[i];
            float left = r.x;
            if (column == 1)
                left = r.x + (r.width - line.width) * 0.5f;
            else if (column == 2)
                left = r.x + r.width - line.width;
            const float baseline = top - static_cast<float>(i) * lay.lineHeight - lay.ascent + offset.y;
            for (const PlacedRun& run : line.runs) {
                const float x = left + run.x + offset.x;
                UiDrawItem item;
                item.kind = UiDrawKind::Text;
                item.corners[0] = screen(x, baseline - lay.descent);
                item.corners[1] = screen(x, baseline + lay.ascent);
                item.corners[2] = screen(x + run.width, baseline + lay.ascent);
                item.corners[3] = screen(x + run.width, baseline - lay.descent);
                item.baseline = screen(x, baseline);
                const Color drawn = drawnColor();
                if (effect) {
                    item.color = *effect;
                    if (effectUsesAlpha) item.color.a *= drawn.a;
                } else if (run.color) {
                    // A colour tag replaces the hue; alpha and tint still apply.
                    item.color = Color{run.color->r * m_tint.r, run.color->g * m_tint.g,
                                       run.color->b * m_tint.b, run.color->a * drawn.a};
                } else {
                    item.color = drawn;
                }
                item.color.a *= context.alpha;
                item.text = run.text;
                item.font = m_font;
                item.fontPixelSize = pixelSize;
                item.bold = run.bold;
                item.italic = run.italic;
                item.hasClip = context.hasClip;
                item.clip = context.clip;
                item.canvasOrder = context.canvasOrder;
                list.items.push_back(std::move(item));
            }
        }
    };

    for (const Shadow* s : gameObject().GetComponents<Shadow>()) {
        if (!s->enabled()) continue;
        const Vec2 d = s->effectDistance;
        if (dynamic_cast<const Outline*>(s)) {
            for (Vec2 o : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)})
                emit(o, &s->effectColor, s->useGraphicAlpha);
        } else {
            emit(d, &s->effectColor, s->useGraphicAlpha);
        }
    }
    emit(Vec2(0.0f), nullptr, false);
}

void Text::VisitFields(FieldArchive& a) {
    Graphic::VisitFields(a);
    std::string text = m_text, font = m_font;
    int size = m_fontSize;
    bool rich = m_richText;
    float spacing = m_lineSpacing;
    a("text", text);
    a("font", font);
    a("fontSize", size);
    a("richText", rich);
    a("alignment", alignment);
    a("horizontalOverflow", horizontalOverflow);
    a("lineSpacing", spacing);
    if (a.reading()) {
        SetText(std::move(text));
        SetFont(std::move(font));
        SetFontSize(size);
        SetRichText(rich);
        SetLineSpacing(spacing);
    }
}

void Shadow::VisitFields(FieldArchive& a) {
    a("effectColor", effectColor);
    a("effectDistance", effectDistance);
    a("useGraphicAlpha", useGraphicAlpha);
}

} // namespace engine
