#pragma once
// ClickTarget: a click target that the game may switch off by kind (horses, decoration, UI);
// UITarget: a click target that opens a screen when tapped from the in-game screen. Live with
// their objects.
#include "game/cameras/IClickTarget.h"
#include "game/core/UIStateTypes.h"

#include <cstdint>

enum class ClickTargetType : int32_t { undef = 0, horse = 1, deco = 2, ui = 3 };
constexpr auto EnumNameTable(ClickTargetType) {
    using enum ClickTargetType;
    return engine::EnumTable<ClickTargetType>(
        {{undef, "undef"}, {horse, "horse"}, {deco, "deco"}, {ui, "ui"}});
}
bool ParseEnumName(std::string_view text, ClickTargetType& out);
std::string_view EnumToName(ClickTargetType value);

class ClickTarget : public IClickTarget {
public:
    ClickTargetType clickTargetType = ClickTargetType::undef;

    bool OnClick(IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;
};

class UITarget : public ClickTarget {
public:
    UISystem::UIStateID targetUI = UISystem::UIStateID::undef;

    bool OnClick(IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;
};
