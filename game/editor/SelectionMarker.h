#pragma once
// SelectionMarker: the markers of one placed object in the editor: the selection ring (whose
// colour runs along the order line's gradient while ordering), the move and turn markers of the
// active tool, the order-number badge and the facing arrow. Each marker is a RendererFader; this
// component only decides which of them are shown. Inside the placed-object template; lives with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/editor/RendererFader.h"

class OrderNumberText;

class SelectionMarker : public engine::Component {
public:
    float SelectedMarkerColorChangeSpeed = 5.0f;
    engine::Color SelectedMarkerDefaulColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The ring's fader doubles as its renderer here: the ring colour is the fader's tint.
    engine::Ref<RendererFader> SelectedMarkerFader;
    engine::Ref<RendererFader> MovementMarker;
    engine::Ref<RendererFader> RotationMarker;
    engine::Ref<RendererFader> orderNumberMarker;
    engine::Ref<RendererFader> directionMarker;
    engine::Ref<OrderNumberText> orderNumberMarkerText;

    void VisitFields(engine::FieldArchive& a) override;

    void SetSelected(bool val, bool directionMarkerVal);
    void SetRotationMarker(bool val);
    void SetMovementMarker(bool val);
    void SetOrderNumberMarker(int number, bool val);
    void SetOrderNumberMarker(bool val);
    void SetSelectedColor(const engine::Color& color, bool animate);

    bool selected() const { return m_selected; }
    const engine::Color& ringColor() const { return m_ringColor; }
    const engine::Color& wishedSelectedColor() const { return m_wished; }

    void Step(float dt);

protected:
    void OnCreated() override;
    void OnFrame() override { Step(time().deltaTime()); }

private:
    void Fade(const engine::Ref<RendererFader>& fader, bool val);
    void ApplyRing();

    bool m_selected = false;
    engine::Color m_ringColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_wished{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_animate = false;
};

// OrderNumberText: the number on the order badge, drawn by the WorldText beside it (a billboard
// in the world, so it reads from every camera heading) and faded with the badge's own renderer.
class OrderNumberText : public engine::Component {
public:
    void SetText(const std::string& text);
    const std::string& text() const { return m_text; }
    void VisitFields(engine::FieldArchive& a) override { a("text", m_text); }

protected:
    void OnFrame() override;

private:
    std::string m_text;
};
