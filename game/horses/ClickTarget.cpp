/*
 * Filters taps by the kind of target: a plain click target asks the running game whether its kind
 * is allowed, and a UI target instead depends on the current screen.
 */
#include "game/horses/ClickTarget.h"

#include "engine/scene/FieldArchive.h"
#include "game/session/Game.h"
#include "game/ui/UIManager.h"

// An unknown name returns false and leaves the output at its previous value.
bool ParseEnumName(std::string_view text, ClickTargetType& out) {
    auto v = engine::ParseEnum<ClickTargetType>(text);
    if (v) out = *v;
    return v.has_value();
}

std::string_view EnumToName(ClickTargetType value) {
    return engine::ToName(value);
}

bool ClickTarget::OnClick(IClickable* clickable) {
    const Game* game = Game::instance();
    // Without a game no kind is blocked, so the tap goes on to the base handler.
    if (game && !game->IsClickTargetAllowed(static_cast<int32_t>(clickTargetType))) return false;
    return IClickTarget::OnClick(clickable);
}

void ClickTarget::VisitFields(engine::FieldArchive& a) {
    IClickTarget::VisitFields(a);
    a("clickTargetType", clickTargetType);
}

bool UITarget::OnClick(IClickable* /*clickable*/) {
    using UISystem::UIManager;
    if (UIManager::currentState() != UISystem::UIStateID::ingame) return false;
    UIManager::SetState(targetUI, UISystem::UIStateStyle::standard);
    return true;
}

void UITarget::VisitFields(engine::FieldArchive& a) {
    ClickTarget::VisitFields(a);
    a("targetUI", targetUI);
}
