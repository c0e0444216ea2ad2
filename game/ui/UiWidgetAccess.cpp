#include "game/ui/UiWidgetAccess.h"

#include "engine/core/GameObject.h"

// Until the engine's widgets land these answer empty.
namespace UISystem::UiWidgetAccess {

bool HasText(const engine::GameObject*) {
    return false;
}
void SetText(engine::GameObject*, const std::string&) {}
std::string GetText(const engine::GameObject*) {
    return {};
}
void SetSprite(engine::GameObject*, const std::string&) {}
engine::Color GetColor(const engine::GameObject*) {
    return engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}
void SetColor(engine::GameObject*, const engine::Color&) {}
void SetFont(engine::GameObject*, const std::string&) {}
bool IsButton(const engine::GameObject*) {
    return false;
}
void SetInteractable(engine::GameObject*, bool) {}
bool IsInteractable(const engine::GameObject*) {
    return false;
}
engine::Subscription AddClickListener(engine::GameObject*, std::function<void()>) {
    return {};
}
bool Click(engine::GameObject*) {
    return false;
}
bool IsInputField(const engine::GameObject*) {
    return false;
}
void SetInputText(engine::GameObject*, const std::string&) {}
std::string GetInputText(const engine::GameObject*) {
    return {};
}
void SetCharacterLimit(engine::GameObject*, int) {}
engine::Subscription AddValueChangedListener(engine::GameObject*, std::function<void(const std::string&)>) {
    return {};
}
void SetGroupAlpha(engine::GameObject*, float, bool) {}

} // namespace UISystem::UiWidgetAccess
