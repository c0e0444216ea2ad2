/*
 * Keeps the three option switches in step with their pictures, the key-value store and their
 * listeners, and leads to the links behind the parental gate. Init loads the stored values, the
 * button handlers flip a switch through its setter, and OnClose flushes the store. The switches
 * are static, so other code can read them without the popup. A link click goes through EnterGate,
 * which hands the gate two callbacks and lets the solved one open the chosen section.
 */
#include "game/session/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/services/LocaManager.h"
#include "game/session/settings/ParentalGateScreen.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UiWidgetAccess.h"

using namespace UISystem;

void Settings::VisitFields(engine::FieldArchive& a) {
    Popup::VisitFields(a);
    a("tutorialButtonImage", tutorialButtonImage);
    a("soundButtonImage", soundButtonImage);
    a("musicButtonImage", musicButtonImage);
    a("tutorialOnSprite", tutorialOnSprite);
    a("tutorialOffSprite", tutorialOffSprite);
    a("soundOnSprite", soundOnSprite);
    a("soundOffSprite", soundOffSprite);
    a("musicOnSprite", musicOnSprite);
    a("musicOffSprite", musicOffSprite);
    a("elements", elements);
    a("elementsParental", elementsParental);
    a("buttonsGroup", buttonsGroup);
    a("AGBButton", AGBButton);
    a("MailButton", MailButton);
    a("creditsButton", creditsButton);
    a("closeCreditsButton", closeCreditsButton);
    a("textParent", textParent);
    a("tutorialButton", tutorialButton);
    a("soundButton", soundButton);
    a("musicButton", musicButton);
    a("version", version);
    a("language", language);
    a("content", content);
    a("parental", parental);
    a("privacyUrl", privacyUrl);
    a("privacyUrlGerman", privacyUrlGerman);
    a("supportMail", supportMail);
}

void Settings::OnCreated() {
    // The first popup created keeps the instance; a later one does not replace it.
    if (!s_instance) s_instance = this;
    Popup::OnCreated();
    // Buttons are optional: an unassigned one is skipped. The subscriptions are held in m_buttons
    // and cleared on destruction, because the handlers capture this.
    auto bind = [this](const engine::Ref<engine::GameObject>& button, void (Settings::*handler)()) {
        if (button)
            m_buttons +=
                UiWidgetAccess::AddClickListener(button.get(), [this, handler] { (this->*handler)(); });
    };
    bind(tutorialButton, &Settings::OnTutorialButtonClicked);
    bind(soundButton, &Settings::OnSoundButtonClicked);
    bind(musicButton, &Settings::OnMusicButtonClicked);
    bind(AGBButton, &Settings::OnAGBButtonClicked);
    bind(MailButton, &Settings::OnEmailButtonClicked);
    bind(creditsButton, &Settings::OnCreditsButtonClicked);
    bind(closeCreditsButton, &Settings::CloseCreditsButtonClicked);
}

void Settings::OnDestroyed() {
    m_buttons.Clear();
    if (s_instance == this) s_instance = nullptr;
}

engine::KeyValueStore* Settings::Store() const {
    return world().services().Get<engine::KeyValueStore>();
}

void Settings::LoadSwitches(const engine::KeyValueStore& store) {
    // A key that was never stored reads as 1, so a first start has everything on. This only fills
    // the static values: no picture changes, nothing is written back and no event is raised.
    tutorialsEnabled = store.GetInt(kKeyTutorial, 1) != 0;
    soundsEnabled = store.GetInt(kKeySound, 1) != 0;
    musicEnabled = store.GetInt(kKeyMusic, 1) != 0;
}

void Settings::ResetSwitches() {
    tutorialsEnabled = soundsEnabled = musicEnabled = true;
}

void Settings::Init() {
    UiWidgetAccess::SetText(version.get(), "v" + engine::OperatingSystem::Of(world()).AppVersion());
    engine::KeyValueStore* store = Store();
    // The tutorial switch is only read here, and its picture follows in OnShow. Sounds and music
    // go through their setters instead, so listeners are told the loaded state at startup and the
    // value is written back. Without a store all three are on.
    tutorialsEnabled = !store || store->GetInt(kKeyTutorial, 1) != 0;
    SetSounds(!store || store->GetInt(kKeySound, 1) != 0);
    SetMusic(!store || store->GetInt(kKeyMusic, 1) != 0);
    Popup::Init();
}

void Settings::ShowButton(engine::GameObject* image, bool on, const std::string& onSprite,
                          const std::string& offSprite) {
    if (!image) return;
    const std::string& sprite = on ? onSprite : offSprite;
    // An authored picture (a tick, a cross) shows the state in its own colours; without one, off
    // looks greyed, so a child still sees the state.
    if (!sprite.empty()) UiWidgetAccess::SetSprite(image, sprite);
    // Grey is used only for off without an off picture. On, or off with its own picture, stays
    // white so that the sprite keeps its colours.
    UiWidgetAccess::SetColor(image, on || !sprite.empty() ? engine::Color{1, 1, 1, 1}
                                                          : engine::Color{0.55f, 0.55f, 0.55f, 1});
}

void Settings::SetSounds(bool enabled) {
    soundsEnabled = enabled;
    ShowButton(soundButtonImage.get(), enabled, soundOnSprite, soundOffSprite);
    if (engine::KeyValueStore* store = Store()) store->SetInt(kKeySound, enabled ? 1 : 0);
    // Raised last, so a listener that reads the switch or the store already finds the new value.
    OnSoundsEnabled.Raise(enabled);
}

void Settings::SetMusic(bool enabled) {
    musicEnabled = enabled;
    ShowButton(musicButtonImage.get(), enabled, musicOnSprite, musicOffSprite);
    if (engine::KeyValueStore* store = Store()) store->SetInt(kKeyMusic, enabled ? 1 : 0);
    OnMusicEnabled.Raise(enabled);
}

void Settings::SetTutorials(bool enabled) {
    tutorialsEnabled = enabled;
    ShowButton(tutorialButtonImage.get(), enabled, tutorialOnSprite, tutorialOffSprite);
    if (engine::KeyValueStore* store = Store()) store->SetInt(kKeyTutorial, enabled ? 1 : 0);
    // No event exists for this switch, so an open tutorial is closed directly; switching on starts
    // nothing.
    if (!enabled)
        if (auto* tutorial = UISystem::TutorialManager::Of(world())) tutorial->CloseTutorial();
}

void Settings::UpdateSoundSettings() {
    // Runs the current values through the setters again, which refreshes the pictures and repeats
    // both events even though nothing changed.
    SetSounds(soundsEnabled);
    SetMusic(musicEnabled);
}

void Settings::OnShow() {
    engine::KeyValueStore* store = Store();
    // Read again from the store, since the stored value may have changed after Init; sounds and
    // music show their process-wide values.
    tutorialsEnabled = !store || store->GetInt(kKeyTutorial, 1) != 0;
    ShowButton(tutorialButtonImage.get(), tutorialsEnabled, tutorialOnSprite, tutorialOffSprite);
    ShowButton(soundButtonImage.get(), soundsEnabled, soundOnSprite, soundOffSprite);
    ShowButton(musicButtonImage.get(), musicEnabled, musicOnSprite, musicOffSprite);
    UiWidgetAccess::SetText(language.get(), "");
    // The popup may have been left with the parental view or the credits open, so each showing
    // starts from the normal list.
    if (elements) elements->SetActive(true);
    if (elementsParental) elementsParental->SetActive(false);
    CloseCreditsButtonClicked();
    Popup::OnShow();
}

void Settings::OnClose() {
    // The setters only put values into the store; one flush on closing covers all the changes made
    // while the popup was open.
    if (engine::KeyValueStore* store = Store()) store->Flush();
    // A gate left open for this popup's links goes with it.
    if (ParentalGateScreen* gate = ParentalGateScreen::Of(world()); gate && gate->isOpen()) gate->Close();
    Popup::OnClose();
}

void Settings::OnTutorialButtonClicked() {
    // The switch changes before the click is requested; the sound and music handlers keep the same
    // order.
    SetTutorials(!tutorialsEnabled);
    // The tutorial overlay closes its open hint when it sees the switch off.
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void Settings::OnSoundButtonClicked() {
    SetSounds(!soundsEnabled);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void Settings::OnMusicButtonClicked() {
    SetMusic(!musicEnabled);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

// Three outcomes: with parental off the section opens at once, with no gate offered nothing opens,
// and otherwise the gate is asked and the section opens only after a right answer.
void Settings::EnterGate(ParentalSection section) {
    if (!parental) {
        ShowParental(section);
        return;
    }
    IParentalGate* gate = world().services().Get<IParentalGate>();
    if (!gate) {
        // Without a gate nothing may leave the game: a child could reach it alone.
        engine::Log::Warning("Settings: no parental gate; the link stays closed");
        return;
    }
    // Remembered before asking, because the solved callback runs later and reads the section from
    // this member.
    selectedParentalSection = section;
    if (elements) elements->SetActive(false);
    if (elementsParental) elementsParental->SetActive(true);
    // Shared by both outcomes: solved or refused, the normal list returns. Each callback gets its
    // own copy, as this local is gone by the time they run.
    auto back = [this] {
        if (elements) elements->SetActive(true);
        if (elementsParental) elementsParental->SetActive(false);
    };
    gate->Ask(
        [this, back] {
            back();
            ShowParental(selectedParentalSection);
        },
        back);
}

void Settings::OnAGBButtonClicked() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    EnterGate(ParentalSection::agb);
}

void Settings::OnEmailButtonClicked() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    EnterGate(ParentalSection::mail);
}

std::string Settings::PrivacyUrl() const {
    // Looks for "de" inside the locale name, so "de" and "de-AT" both give the German page while
    // "en-US" gives the general one.
    return LocaManager::activeLocale().find("de") != std::string::npos ? privacyUrlGerman : privacyUrl;
}

// Opens the section straight away; asking the gate is the job of EnterGate, which passes only agb
// or mail. An undef section is logged and opens nothing.
void Settings::ShowParental(ParentalSection section) {
    engine::OperatingSystem& os = engine::OperatingSystem::Of(world());
    switch (section) {
    case ParentalSection::agb:
        os.OpenUrl(PrivacyUrl());
        break;
    case ParentalSection::mail:
        os.OpenMail(supportMail, kMailSubject, kMailBody);
        break;
    default:
        engine::Log::Error("Settings.ShowParental: no section selected!");
        break;
    }
}

void Settings::OnCreditsButtonClicked() {
    // The credits text takes the place of these buttons; unassigned references are skipped.
    for (auto* o : {buttonsGroup.get(), AGBButton.get(), creditsButton.get()})
        if (o) o->SetActive(false);
    if (textParent) textParent->SetActive(true);
}

// The exact reverse of opening the credits. It is harmless when they are already closed, which
// OnShow relies on when it calls this at each showing.
void Settings::CloseCreditsButtonClicked() {
    for (auto* o : {buttonsGroup.get(), AGBButton.get(), creditsButton.get()})
        if (o) o->SetActive(true);
    if (textParent) textParent->SetActive(false);
}
