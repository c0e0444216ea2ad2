/*
 * Runs one gate request at a time, from Ask to a single posted callback. Ask stores both
 * callbacks, makes a riddle and opens the panel; pad clicks and keyboard input then edit the same
 * answer field. Confirm, Close and a newer Ask all end in Finish, which drops the riddle, hides
 * the panel and posts the callback that matches the outcome. The open flag decides whether input
 * counts, so it changes together with the panel in Show.
 */
#include "game/session/settings/ParentalGateScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/ui/UiWidgetAccess.h"

using namespace UISystem;

void ParentalGateScreen::VisitFields(engine::FieldArchive& a) {
    a("panel", panel);
    a("parentalFunction", parentalFunction);
    a("parentalSolution", parentalSolution);
    a("digitKeys", digitKeys);
    a("deleteKey", deleteKey);
    a("confirmKey", confirmKey);
    a("closeKey", closeKey);
    a("maxDigits", maxDigits);
}

ParentalGateScreen* ParentalGateScreen::Of(engine::World& world) {
    // Null when no gate is offered, or when the one offered is another implementation of the
    // interface.
    return dynamic_cast<ParentalGateScreen*>(world.services().Get<IParentalGate>());
}

void ParentalGateScreen::OnCreated() {
    ProvideLink<IParentalGate>(world(), this);
    for (size_t i = 0; i < digitKeys.size(); ++i) {
        // The position in digitKeys is the digit typed, so the authored order matters; an eleventh
        // key would type 0 again.
        const std::string digit = std::to_string(i % 10);
        m_subscriptions +=
            UiWidgetAccess::AddClickListener(digitKeys[i].get(), [this, digit] { Type(digit); });
    }
    m_subscriptions += UiWidgetAccess::AddClickListener(deleteKey.get(), [this] { DeleteLast(); });
    m_subscriptions += UiWidgetAccess::AddClickListener(confirmKey.get(), [this] { Confirm(); });
    m_subscriptions += UiWidgetAccess::AddClickListener(closeKey.get(), [this] { Close(); });
    UiWidgetAccess::SetCharacterLimit(parentalSolution.get(), maxDigits);
    Show(false);
}

void ParentalGateScreen::OnDestroyed() {
    // The click handlers capture this, so they are dropped before the component goes away.
    m_subscriptions.Clear();
    WithdrawLink<IParentalGate>(world(), this);
}

void ParentalGateScreen::Show(bool shown) {
    m_open = shown;
    engine::GameObject* root = panel ? panel.get() : nullptr;
    if (root && root != &gameObject()) {
        root->SetActive(shown);
    } else {
        // The panel is this object: keep the component running, hide its children.
        for (engine::Transform* child : transform().children())
            child->gameObject().SetActive(shown);
    }
}

void ParentalGateScreen::Ask(std::function<void()> onSolved, std::function<void()> onRefused) {
    // Refuse the open request before its callbacks are overwritten, otherwise its caller would
    // never hear back.
    if (m_open) Finish(false);
    m_onSolved = std::move(onSolved);
    m_onRefused = std::move(onRefused);
    m_gate.NewRiddle(engine::Random::Default());
    UiWidgetAccess::SetInputText(parentalSolution.get(), "");
    UiWidgetAccess::SetText(parentalFunction.get(), m_gate.riddle().text + " = ?");
    Show(true);
}

std::string ParentalGateScreen::typed() const {
    return UiWidgetAccess::GetInputText(parentalSolution.get());
}

void ParentalGateScreen::Type(const std::string& digits) {
    if (!m_open) return;
    std::string text = typed();
    // Keyboard text can hold anything, so only digits are kept, and those beyond maxDigits are
    // dropped: with "12" in the field and a limit of 3, "a34" gives "123".
    for (char c : digits)
        if (c >= '0' && c <= '9' && static_cast<int>(text.size()) < maxDigits) text += c;
    UiWidgetAccess::SetInputText(parentalSolution.get(), text);
}

void ParentalGateScreen::DeleteLast() {
    std::string text = typed();
    if (!text.empty()) text.pop_back();
    UiWidgetAccess::SetInputText(parentalSolution.get(), text);
}

void ParentalGateScreen::Confirm() {
    if (!m_open) return;
    // Judge the answer first: Finish clears both the riddle and the field.
    const bool solved = m_gate.Accepts(typed());
    if (!solved) engine::Log::Info("ParentalGate: wrong answer, nothing opened");
    Finish(solved);
}

void ParentalGateScreen::Close() {
    if (m_open) Finish(false);
}

void ParentalGateScreen::Finish(bool solved) {
    // One answer per riddle: the next entry makes a new one.
    m_gate.Clear();
    UiWidgetAccess::SetInputText(parentalSolution.get(), "");
    Show(false);
    // Take the matching callback out and empty both members, so neither can run for a later
    // request. Posting it lets the gate finish closing first, and the callback may itself call Ask
    // again.
    auto done = solved ? std::move(m_onSolved) : std::move(m_onRefused);
    m_onSolved = nullptr;
    m_onRefused = nullptr;
    if (done) world().Post(std::move(done));
}

void ParentalGateScreen::OnFrame() {
    if (!m_open) return;
    const engine::Input& input = engine::Input::Of(world());
    // Back wins over anything typed in the same frame.
    if (input.backPressed()) {
        Close();
        return;
    }
    // A keyboard types into the field; the field itself takes no focus (content keeps it out of
    // the touch), so nothing is typed twice.
    if (!input.typedText().empty()) Type(input.typedText());
    // Typed text has been added by now, so a digit and Return arriving in one frame are judged
    // together. Return ends the request, and the keys after it are ignored.
    for (engine::EditKey key : input.editKeys()) {
        if (key == engine::EditKey::Backspace) DeleteLast();
        if (key == engine::EditKey::Return) {
            Confirm();
            return;
        }
    }
}
