#pragma once
// What the UI layer hands the renderer each frame: screen-space rectangles (flat colour or a
// texture, optionally clipped) and text items, drawn in list order on top of the 3D picture.
// Coordinates are pixels from the bottom-left corner, y up, like touches and screen math.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

enum class UiAlign { Start, Center, End };

struct UiQuad {
    UiRect rect;
    Color color;
    std::string texture;             // resource path; empty = flat colour
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1 (v from the bottom of the image)
    std::optional<UiRect> clip;
};

struct UiText {
    std::string text; // UTF-8, one line per '\n'
    UiRect rect;      // the box the text is aligned in
    float fontSize = 24.0f;
    std::string font; // resource path or file; empty = the default font
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    UiAlign horizontal = UiAlign::Start;
    UiAlign vertical = UiAlign::Center;
    std::optional<UiRect> clip;
};

class UiDrawList {
public:
    struct Item {
        enum class Kind { Quad, Text } kind;
        size_t index;
    };

    void AddQuad(UiQuad quad);
    void AddRect(const UiRect& rect, const Color& color) {
        AddQuad({rect, color, {}, {0, 0, 1, 1}, std::nullopt});
    }
    void AddImage(const UiRect& rect, std::string texture, const Color& tint = {});
    // Nine-slice panel: corners keep their size in pixels (`border` = left, bottom, right, top in
    // screen pixels; `uvBorder` the same edges as fractions of the image), edges and centre stretch.
    void AddSliced(const UiRect& rect, std::string texture, const Vec4& border, const Vec4& uvBorder,
                   const Color& tint = {}, std::optional<UiRect> clip = std::nullopt);
    void AddText(UiText text);

    const std::vector<Item>& items() const { return m_items; }
    const std::vector<UiQuad>& quads() const { return m_quads; }
    const std::vector<UiText>& texts() const { return m_texts; }
    bool empty() const { return m_items.empty(); }
    void Clear();

private:
    std::vector<Item> m_items;
    std::vector<UiQuad> m_quads;
    std::vector<UiText> m_texts;
};

} // namespace engine
