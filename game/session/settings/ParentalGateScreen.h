#pragma once
// ParentalGateScreen: the gate panel every way out of the game passes: the options' privacy page
// and support mail, and money purchases. Ask() shows a new riddle with an empty answer field;
// the answer is typed with the panel's number pad (or the keyboard's digits, Backspace and
// Return on a desktop). The right answer closes the panel and runs the guarded step; a wrong
// one, or closing the panel, closes it without opening anything. One panel in the UI's scene,
// offered in the world's services as IParentalGate while it exists.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/session/settings/ParentalGate.h"

#include <functional>
#include <string>
#include <vector>

class IParentalGate {
public:
    virtual ~IParentalGate() = default;
    // `onSolved` runs after the right answer, `onRefused` after a wrong one or a close; neither
    // runs inside this call. A new request replaces one that is still open (refusing it).
    virtual void Ask(std::function<void()> onSolved, std::function<void()> onRefused = {}) = 0;
    virtual bool isOpen() const = 0;
};

class ParentalGateScreen : public engine::Component, public IParentalGate {
public:
    engine::Ref<engine::GameObject> panel; // shown while the gate is open (none: this object)
    engine::Ref<engine::GameObject> parentalFunction;
    engine::Ref<engine::GameObject> parentalSolution;
    std::vector<engine::Ref<engine::GameObject>> digitKeys; // "0" to "9"
    engine::Ref<engine::GameObject> deleteKey;
    engine::Ref<engine::GameObject> confirmKey;
    engine::Ref<engine::GameObject> closeKey;
    // Answers are short: the longest right one has two digits.
    int maxDigits = 3;

    static ParentalGateScreen* Of(engine::World& world);

    void VisitFields(engine::FieldArchive& a) override;

    void Ask(std::function<void()> onSolved, std::function<void()> onRefused = {}) override;
    bool isOpen() const override { return m_open; }
    // The gate's confirm button: opens only on the exact answer of the riddle on show.
    void Confirm();
    void Close();
    void Type(const std::string& digits);
    void DeleteLast();
    std::string typed() const;
    const ParentalGate& gate() const { return m_gate; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Show(bool shown);
    void Finish(bool solved);
    ParentalGate m_gate;
    std::function<void()> m_onSolved;
    std::function<void()> m_onRefused;
    bool m_open = false;
    engine::SubscriptionSet m_subscriptions;
};
