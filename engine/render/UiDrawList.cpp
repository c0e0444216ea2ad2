/*
 * Collects quads and texts in two typed lists, plus an item list that records the draw order
 * across both. Rectangles, images and panels all end in AddQuad, which like AddText drops input
 * that would be invisible, so callers need not check for it.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace engine {

void UiDrawList::AddQuad(UiQuad quad) {
    if (quad.rect.width <= 0.0f || quad.rect.height <= 0.0f || quad.color.a <= 0.0f) return;
    // The size before the push is the index the quad is about to get, so the item must be recorded
    // first.
    m_items.push_back({Item::Kind::Quad, m_quads.size()});
    m_quads.push_back(std::move(quad));
}

void UiDrawList::AddImage(const UiRect& rect, std::string texture, const Color& tint) {
    AddQuad({rect, tint, std::move(texture), {0, 0, 1, 1}, std::nullopt});
}

void UiDrawList::AddSliced(const UiRect& rect, std::string texture, const Vec4& border, const Vec4& uvBorder,
                           const Color& tint, std::optional<UiRect> clip) {
    // When the panel is smaller than its two borders, shrink the borders evenly instead of
    // letting the corners overlap and flip.
    float l = border.x, b = border.y, r = border.z, t = border.w;
    // Borders of 20 and 40 on a panel 30 wide scale by 0.5 to 10 and 20; the middle column is then
    // 0 wide and AddQuad drops it.
    if (l + r > rect.width && l + r > 0.0f) {
        const float s = rect.width / (l + r);
        l *= s;
        r *= s;
    }
    if (b + t > rect.height && b + t > 0.0f) {
        const float s = rect.height / (b + t);
        b *= s;
        t *= s;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     tint,
                     texture,
                     {us[i], vs[j], us[i + 1], vs[j + 1]},
                     clip});
}

void UiDrawList::AddText(UiText text) {
    if (text.text.empty() || text.color.a <= 0.0f || text.fontSize <= 0.0f) return;
    m_items.push_back({Item::Kind::Text, m_texts.size()});
    m_texts.push_back(std::move(text));
}

// Items hold indices into the other two lists, so all three must be emptied together.
void UiDrawList::Clear() {
    m_items.clear();
    m_quads.clear();
    m_texts.clear();
}

} // namespace engine
