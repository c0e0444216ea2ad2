/*
 * Turns the enabled labels of one world into text runs for the UI list. Each label registers
 * itself while enabled; Prepend projects its position, derives a pixel size from its depth,
 * measures the text and builds the runs, then sorts the labels by depth and puts them ahead of the
 * existing items.
 */
#include "engine/render/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LiveList.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WorldText::VisitFields(FieldArchive& a) {
    a("text", text);
    a("font", font);
    a("height", height);
    a("color", color);
    a("outlineColor", outlineColor);
    a("minPixelSize", minPixelSize);
    a("maxPixelSize", maxPixelSize);
}

void WorldText::OnEnabled() {
    LiveList<WorldText>::Add(this);
}
void WorldText::OnDisabled() {
    LiveList<WorldText>::Remove(this);
}

void WorldText::Prepend(const Camera& camera, UiDrawList& list) {
    const World& world = camera.gameObject().world();
    const float screenHeight = static_cast<float>(Screen::height());
    // This is the tangent of half the vertical angle; the clamp keeps it positive and finite even
    // for a field of view of 0 or 180.
    const float halfFov = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    struct Placed {
        float depth;
        std::vector<UiDrawItem> items;
    };
    std::vector<Placed> placed;
    for (const WorldText* label : LiveList<WorldText>::All()) {
        const GameObject& go = label->gameObject();
        if (&go.world() != &world || label->text.empty() || label->color.a <= 0.0f) continue;
        if (!((camera.cullingMask >> go.layer()) & 1u)) continue;
        const Vec3 screen = camera.WorldToScreenPoint(go.transform().position());
        if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z <= camera.nearClipPlane)
            continue;
        // The pixels a line of `height` metres covers at that distance.
        const float worldHeight = label->height * std::fabs(go.transform().lossyScale().y);
        // A 0.5 m line at depth 10 with a 60 degree view on a 720 pixel screen: the view is about
        // 11.55 m tall there, so the line covers about 31 pixels.
        float pixels = worldHeight / (2.0f * screen.z * halfFov) * screenHeight;
        if (!std::isfinite(pixels) || pixels < label->minPixelSize) continue;
        pixels = std::min(pixels, label->maxPixelSize);
        const std::string fontName =
            label->font.empty() ? std::string(FontLibrary::kDefaultFont) : label->font;
        FontLibrary& fonts = FontLibrary::Instance();
        // Faces are requested in whole pixels, and the same rounded size goes into each run so
        // that it matches the width measured here.
        FontFace& face = fonts.Face(fontName, static_cast<int>(std::lround(pixels)));
        const float width = fonts.MeasureCached(face, label->text, true, false);
        const float ascent = face.ascent(), descent = face.descent();
        // Centred on the point, both ways.
        const float left = screen.x - width * 0.5f;
        // With ascent 24 and descent 6 the baseline lies 9 below the point, so the box reaches 15
        // pixels both above and below it.
        const float baseline = screen.y - (ascent - descent) * 0.5f;
        Placed p{screen.z, {}};
        auto emit = [&](Vec2 offset, const Color& c) {
            UiDrawItem item;
            item.kind = UiDrawKind::Text;
            const float x = left + offset.x, y = baseline + offset.y;
            item.corners[0] = {x, y - descent};
            item.corners[1] = {x, y + ascent};
            item.corners[2] = {x + width, y + ascent};
            item.corners[3] = {x + width, y - descent};
            item.baseline = {x, y};
            item.color = c;
            item.text = label->text;
            item.font = fontName;
            item.fontPixelSize = static_cast<float>(std::lround(pixels));
            item.bold = true;
            p.items.push_back(std::move(item));
        };
        // The outline is four copies shifted one pixel diagonally, emitted first so the label
        // covers them. Its alpha is multiplied by the label's, so both fade together: 0.5 and 0.5
        // give 0.25.
        if (label->outlineColor.a > 0.0f)
            for (Vec2 o : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)})
                emit(o, {label->outlineColor.r, label->outlineColor.g, label->outlineColor.b,
                         label->outlineColor.a * label->color.a});
        emit(Vec2(0.0f), label->color);
        placed.push_back(std::move(p));
    }
    if (placed.empty()) return;
    // Sorting whole labels keeps each outline next to its own text, and the stable sort leaves
    // labels of equal depth in live-list order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    std::vector<UiDrawItem> items;
    for (Placed& p : placed)
        for (UiDrawItem& item : p.items)
            items.push_back(std::move(item));
    // One insert at the front keeps the far-to-near order; inserting the runs there one by one
    // would reverse it.
    list.items.insert(list.items.begin(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
}

} // namespace engine
