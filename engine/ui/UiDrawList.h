#pragma once
// What the UI draws this frame, for the renderer: a plain list of textured quads and text runs in
// screen pixels (origin bottom-left), in draw order (later items over earlier ones). Built on
// demand by UiSystem::BuildDrawList; holds no pointers into the scene, so a renderer may keep it
// for the whole of its frame.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class UiDrawKind { Quad, Text };
enum class UiFillMethod { Horizontal, Vertical, Radial360 };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Quad;
    // Corners in pixels: lower-left, upper-left, upper-right, lower-right (rotation included).
    Vec2 corners[4]{};
    Color color;                     // alpha already multiplied by canvas groups
    std::string texture;             // sprite or texture name; empty = plain colour
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1
    bool sliced = false;             // nine-slice sprite, borders from the sprite's own data
    float sliceScale = 1.0f;         // pixels per sprite pixel of its corners (the canvas's scale)
    // Filled images: the renderer cuts the quad (radial fills only; linear fills are already cut).
    bool filled = false;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    // Text runs: one line segment of one style; the corners are its box from the descent to the
    // ascent, `baseline` is where the pen starts.
    Vec2 baseline{0.0f};
    std::string text; // UTF-8, no markup
    std::string font; // resource path of the font file
    float fontPixelSize = 0.0f;
    bool bold = false;
    bool italic = false;
    // Clipping in pixels (masks); off when hasClip is false.
    bool hasClip = false;
    Vec4 clip{0.0f};     // x, y, width, height
    int canvasOrder = 0; // sortingOrder of the root canvas it belongs to
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    void Clear() { items.clear(); }
};

} // namespace engine
