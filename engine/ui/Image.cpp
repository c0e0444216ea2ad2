/*
 * Turns images into one textured quad each. Image trims the rectangle and its texture coordinates
 * together for straight fills, and passes a radial fill on as parameters of the draw item;
 * RawImage maps a chosen part of its texture over the whole rectangle. Both get corners, colour
 * and clip from MakeQuad.
 */
#include "engine/ui/Image.h"

#include "engine/scene/FieldArchive.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would pass through clamp unchanged, so non-finite amounts become 0, which draws nothing
    // for a Filled image.
    m_fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::Populate(UiDrawList& list, const UiDrawContext& context) const {
    const UiRect r = rectTransform().rect();
    Vec2 lo = r.min(), hi = r.max();
    Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    bool radial = false;
    if (type == ImageType::Filled) {
        if (m_fillAmount <= 0.0f) return;
        const float f = m_fillAmount;
        if (fillMethod == UiFillMethod::Horizontal) {
            // Cutting uv by the same fraction crops the sprite instead of squeezing it. At 200
            // wide and f = 0.25, origin 0 keeps the left 50 pixels with u from 0 to 0.25; any
            // other origin keeps the right 50 with u from 0.75 to 1.
            if (fillOrigin == 0) {
                hi.x = lo.x + r.width * f;
                uv.z = f;
            } else {
                lo.x = hi.x - r.width * f;
                uv.x = 1.0f - f;
            }
        } else if (fillMethod == UiFillMethod::Vertical) {
            if (fillOrigin == 0) {
                hi.y = lo.y + r.height * f;
                uv.w = f;
            } else {
                lo.y = hi.y - r.height * f;
                uv.y = 1.0f - f;
            }
        } else {
            radial = true;
        }
    }
    UiDrawItem item = MakeQuad(lo, hi, context);
    item.texture = sprite;
    item.uv = uv;
    item.sliced = type == ImageType::Sliced;
    item.sliceScale = context.scaleFactor;
    item.filled = radial;
    item.fillMethod = fillMethod;
    item.fillAmount = m_fillAmount;
    item.fillOrigin = fillOrigin;
    list.items.push_back(std::move(item));
}

void Image::VisitFields(FieldArchive& a) {
    Graphic::VisitFields(a);
    a("sprite", sprite);
    a("imageType", type);
    a("fillMethod", fillMethod);
    a("fillOrigin", fillOrigin);
    // Goes through a local so that a loaded value is clamped by SetFillAmount like any other.
    float fill = m_fillAmount;
    a("fillAmount", fill);
    if (a.reading()) SetFillAmount(fill);
}

void RawImage::Populate(UiDrawList& list, const UiDrawContext& context) const {
    const UiRect r = rectTransform().rect();
    UiDrawItem item = MakeQuad(r.min(), r.max(), context);
    item.texture = texture;
    // The item wants edges, not a size: x = 0.25 with width 0.5 becomes u from 0.25 to 0.75.
    item.uv = Vec4(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    list.items.push_back(std::move(item));
}

void RawImage::VisitFields(FieldArchive& a) {
    Graphic::VisitFields(a);
    a("texture", texture);
    a("uvRect", uvRect);
}

} // namespace engine
