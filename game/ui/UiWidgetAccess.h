#pragma once
// The few widget operations the UI framework needs (texts, pictures, buttons, input fields),
// in one place so that panels, popups and scenario commands speak to the engine's widgets the
// same way. Every function takes the widget's scene object and does nothing (or answers empty)
// when the object or its widget is missing.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace UISystem::UiWidgetAccess {

bool HasText(const engine::GameObject* go);
void SetText(engine::GameObject* go, const std::string& text);
std::string GetText(const engine::GameObject* go);
void SetSprite(engine::GameObject* go, const std::string& sprite);
// An image's colour (white when there is no image).
engine::Color GetColor(const engine::GameObject* go);
void SetColor(engine::GameObject* go, const engine::Color& color);
void SetFont(engine::GameObject* go, const std::string& font);
bool IsButton(const engine::GameObject* go);
void SetInteractable(engine::GameObject* go, bool interactable);
bool IsInteractable(const engine::GameObject* go);
// Keep the subscription as long as the listener should be called.
[[nodiscard]] engine::Subscription AddClickListener(engine::GameObject* go, std::function<void()> listener);
// Presses a button as a click would (false when it is not an active, interactable button).
bool Click(engine::GameObject* go);
// Input fields.
bool IsInputField(const engine::GameObject* go);
void SetInputText(engine::GameObject* go, const std::string& text);
std::string GetInputText(const engine::GameObject* go);
void SetCharacterLimit(engine::GameObject* go, int limit);
[[nodiscard]] engine::Subscription AddValueChangedListener(engine::GameObject* go,
                                                           std::function<void(const std::string&)> listener);
// A panel's visibility as its controller fades it (alpha; interactive only while shown).
void SetGroupAlpha(engine::GameObject* go, float alpha, bool interactable);

} // namespace UISystem::UiWidgetAccess
