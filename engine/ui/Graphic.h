#pragma once
// Base of everything a canvas draws and the event system hits: a colour (alpha included), a
// raycast-target switch and the draw items it adds to the UI draw list. A component on a widget
// object with a RectTransform (added on creation when missing). `HitArea` is the invisible
// graphic that only catches pointers (a 3D view behind the UI that still wants touches).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawItem;
struct UiDrawList;

// How the draw pass hands a graphic its surroundings.
struct UiDrawContext {
    float alpha = 1.0f; // canvas groups' product
    float scaleFactor = 1.0f;
    int canvasOrder = 0;
    bool hasClip = false;
    Vec4 clip{0.0f}; // pixels: x, y, width, height
};

class Graphic : public Component {
public:
    const Color& color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    bool raycastTarget = true;
    // A multiplier over the colour that widgets own (a button's pressed or disabled tint), so
    // the authored colour survives the widget's states.
    const Color& tint() const { return m_tint; }
    void SetTint(const Color& c) { m_tint = c; }
    // Colour times tint: what is drawn.
    Color drawnColor() const {
        return Color{m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
    }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // Eases the colour (or only its alpha) to `target` over `duration` seconds, on real time when
    // ignoreTimeScale is set; a duration of 0 sets it at once. A new fade replaces a running one.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return m_fadeDuration > 0.0f; }

    // True when the screen point hits this graphic (its rectangle by default).
    virtual bool Raycast(Vec2 screenPoint) const;
    // Adds this graphic's draw items; called only for graphics that are live.
    virtual void Populate(UiDrawList& list, const UiDrawContext& context) const = 0;
    // Content the layout sees (text measures itself; others report 0).
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }

    void VisitFields(FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    // A quad item over `rect` (own space) with this graphic's colour and the context applied.
    UiDrawItem MakeQuad(const Vec2& localMin, const Vec2& localMax, const UiDrawContext& context) const;

    Color m_color;
    Color m_tint;

private:
    Color m_fadeFrom;
    Color m_fadeTo;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_fadeRealTime = true;
};

class HitArea : public Graphic {
public:
    void Populate(UiDrawList&, const UiDrawContext&) const override {}
};

} // namespace engine
