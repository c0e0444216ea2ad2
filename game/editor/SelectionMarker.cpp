/*
 * Fades an object's editor markers in and out and runs its ring colour toward a wished colour. The
 * setters push their state straight to the faders, and a later call overrides an earlier one; the
 * selection kept in m_selected is what the tool markers fall back to. SetSelectedColor stores the
 * target and Step moves the ring there frame by frame. The number text is a separate component
 * that refreshes its label every frame.
 */
#include "game/editor/SelectionMarker.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>
#include <string>

void SelectionMarker::VisitFields(engine::FieldArchive& a) {
    a("SelectedMarkerColorChangeSpeed", SelectedMarkerColorChangeSpeed);
    a("SelectedMarkerDefaulColor", SelectedMarkerDefaulColor);
    a("SelectedMarkerFader", SelectedMarkerFader);
    a("MovementMarker", MovementMarker);
    a("RotationMarker", RotationMarker);
    a("orderNumberMarker", orderNumberMarker);
    a("directionMarker", directionMarker);
    a("orderNumberMarkerText", orderNumberMarkerText);
}

void SelectionMarker::OnCreated() {
    m_wished = SelectedMarkerDefaulColor;
    m_ringColor = SelectedMarkerDefaulColor;
    ApplyRing();
}

void SelectionMarker::Fade(const engine::Ref<RendererFader>& fader, bool val) {
    if (RendererFader* f = fader.get()) f->SetFade(val);
}

void SelectionMarker::ApplyRing() {
    if (RendererFader* ring = SelectedMarkerFader.get()) ring->SetTint(m_ringColor);
}

void SelectionMarker::SetSelected(bool val, bool directionMarkerVal) {
    Fade(SelectedMarkerFader, val);
    Fade(MovementMarker, false);
    Fade(RotationMarker, false);
    Fade(orderNumberMarker, false);
    Fade(directionMarker, directionMarkerVal);
    m_selected = val;
}

void SelectionMarker::SetRotationMarker(bool val) {
    // Ending the turn tool restores the ring from the stored selection, which the tool itself
    // never changes: a selected object gets its ring back, an unselected one does not. The arrow
    // is shown in both cases.
    if (!val) return SetSelected(m_selected, true);
    Fade(SelectedMarkerFader, false);
    Fade(MovementMarker, false);
    Fade(RotationMarker, true);
    Fade(orderNumberMarker, false);
    Fade(directionMarker, true);
}

void SelectionMarker::SetMovementMarker(bool val) {
    if (!val) return SetSelected(m_selected, true);
    Fade(SelectedMarkerFader, false);
    Fade(MovementMarker, true);
    Fade(RotationMarker, false);
    Fade(orderNumberMarker, false);
    Fade(directionMarker, false);
}

void SelectionMarker::SetOrderNumberMarker(int number, bool val) {
    SetOrderNumberMarker(val);
    if (OrderNumberText* text = orderNumberMarkerText.get()) text->SetText(std::to_string(number));
}

void SelectionMarker::SetOrderNumberMarker(bool val) {
    Fade(orderNumberMarker, val);
    Fade(directionMarker, false);
}

void SelectionMarker::SetSelectedColor(const engine::Color& color, bool animate) {
    m_wished = color;
    // Set for an instant change too: the ring already has the colour then, so the next Step finds
    // no difference and clears the flag.
    m_animate = true;
    if (!animate) {
        m_ringColor = color;
        ApplyRing();
    }
}

void SelectionMarker::Step(float dt) {
    if (!m_animate) return;
    auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-5f; };
    if (same(m_ringColor.r, m_wished.r) && same(m_ringColor.g, m_wished.g) &&
        same(m_ringColor.b, m_wished.b)) {
        // Only red, green and blue are compared and moved; the wished alpha arrives with this
        // copy.
        m_ringColor = m_wished;
        m_animate = false;
        ApplyRing();
        return;
    }
    const float step = SelectedMarkerColorChangeSpeed * dt;
    auto toward = [step](float from, float to) {
        // Clamped so a channel cannot pass its target: at speed 5 and dt 0.02 the step is 0.1, so
        // 0.95 goes to 1.0 and not 1.05. Channels with less to go arrive first.
        return from < to ? std::min(to, from + step) : std::max(to, from - step);
    };
    m_ringColor.r = toward(m_ringColor.r, m_wished.r);
    m_ringColor.g = toward(m_ringColor.g, m_wished.g);
    m_ringColor.b = toward(m_ringColor.b, m_wished.b);
    ApplyRing();
}

void OrderNumberText::SetText(const std::string& text) {
    m_text = text;
    if (auto* label = GetComponent<engine::WorldText>()) label->text = text;
}

void OrderNumberText::OnFrame() {
    auto* label = GetComponent<engine::WorldText>();
    if (!label) return;
    // Written again each frame, so text loaded through VisitFields or set while there was no label
    // still shows up.
    label->text = m_text;
    // The badge fades in and out; its digits go with it.
    const engine::Transform* parent = transform().parent();
    const auto* badge = parent ? parent->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    label->color.a = badge ? badge->drawnMaterial().color.a : 1.0f;
}
