/*
 * Sets the segment's local rotation rather than its world rotation, so the slot holds relative to
 * its parent, then shows the icon.
 */
#include "game/economy/wheel/WheelOfFortuneEntry.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/UiWidgetAccess.h"

void WheelOfFortuneEntry::VisitFields(engine::FieldArchive& a) {
    a("icon", icon);
}

void WheelOfFortuneEntry::Init(float rotation, const std::string& sprite) {
    transform().SetLocalEulerAngles({0.0f, 0.0f, rotation});
    UISystem::UiWidgetAccess::SetSprite(icon.get(), sprite);
}
