/*
 * Finds an engine component on a scene object and forwards one operation to it. The functions keep
 * no state: they look the component up again on every call, so one added or removed in between is
 * noticed. Colour goes through Graphic and interactability through Selectable, not through one
 * concrete widget type. SetGroupAlpha is the exception among the setters, as it adds the component
 * it needs.
 */
#include "game/ui/UiWidgetAccess.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace UISystem::UiWidgetAccess {

namespace {
// Folds a null object and a missing component into one null result, so callers need a single test.
template <class T> T* Get(const engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
} // namespace

bool HasText(const engine::GameObject* go) {
    return Get<engine::Text>(go) != nullptr;
}

void SetText(engine::GameObject* go, const std::string& text) {
    if (auto* t = Get<engine::Text>(go)) t->SetText(text);
}

// A Text on the object wins over an InputField on it. An empty answer can mean an empty widget or
// none at all.
std::string GetText(const engine::GameObject* go) {
    if (auto* t = Get<engine::Text>(go)) return t->text();
    if (auto* f = Get<engine::InputField>(go)) return f->text();
    return {};
}

void SetSprite(engine::GameObject* go, const std::string& sprite) {
    if (auto* i = Get<engine::Image>(go)) i->sprite = sprite;
}

engine::Color GetColor(const engine::GameObject* go) {
    if (auto* g = Get<engine::Graphic>(go)) return g->color();
    return engine::Color{};
}

void SetColor(engine::GameObject* go, const engine::Color& color) {
    if (auto* g = Get<engine::Graphic>(go)) g->SetColor(color);
}

void SetFont(engine::GameObject* go, const std::string& font) {
    if (auto* t = Get<engine::Text>(go)) t->SetFont(font);
}

bool IsButton(const engine::GameObject* go) {
    return Get<engine::Button>(go) != nullptr;
}

void SetInteractable(engine::GameObject* go, bool interactable) {
    if (auto* s = Get<engine::Selectable>(go)) s->SetInteractable(interactable);
}

bool IsInteractable(const engine::GameObject* go) {
    auto* s = Get<engine::Selectable>(go);
    return s && s->IsInteractable();
}

// Without a Button the listener is dropped and the caller gets a default-constructed Subscription,
// with no error.
engine::Subscription AddClickListener(engine::GameObject* go, std::function<void()> listener) {
    if (auto* b = Get<engine::Button>(go)) return b->onClick.Subscribe(std::move(listener));
    return {};
}

bool Click(engine::GameObject* go) {
    auto* b = Get<engine::Button>(go);
    return b && b->Press();
}

bool IsInputField(const engine::GameObject* go) {
    return Get<engine::InputField>(go) != nullptr;
}

void SetInputText(engine::GameObject* go, const std::string& text) {
    if (auto* f = Get<engine::InputField>(go)) f->SetText(text);
}

std::string GetInputText(const engine::GameObject* go) {
    if (auto* f = Get<engine::InputField>(go)) return f->text();
    return {};
}

void SetCharacterLimit(engine::GameObject* go, int limit) {
    if (auto* f = Get<engine::InputField>(go)) f->SetCharacterLimit(limit);
}

engine::Subscription AddValueChangedListener(engine::GameObject* go,
                                             std::function<void(const std::string&)> listener) {
    if (auto* f = Get<engine::InputField>(go)) return f->onValueChanged.Subscribe(std::move(listener));
    return {};
}

// Raycast blocking follows interactable, not alpha: with alpha 0.5 and interactable false the
// group is half faded, takes no input and does not block raycasts. Alpha is stored as given,
// without clamping.
void SetGroupAlpha(engine::GameObject* go, float alpha, bool interactable) {
    if (!go) return;
    auto* group = go->GetComponent<engine::CanvasGroup>();
    if (!group) group = &go->AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    group->interactable = interactable;
    group->blocksRaycasts = interactable;
}

} // namespace UISystem::UiWidgetAccess
