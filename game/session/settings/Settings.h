#pragma once
// Settings: the options popup (the popup of type `options`, opened from the start menu) and the
// owner of the game's three switches: tutorials, sounds and music. The switches are
// process-wide, read by everything that plays a sound or shows a tutorial; each change of the
// sound or music switch is stored at once and announced by its event. The popup also shows the
// version, opens the credits, and leads to the privacy policy page and the support mail, both
// behind the parental gate when `parental` is set (it is in every shipped build: this is a
// children's game). Lives in the popup layer of the UI's scene.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/PersistentKeys.h"
#include "game/ui/Popup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class Settings : public UISystem::Popup {
public:
    enum class ParentalSection : int32_t { undef = 0, agb = 1, mail = 2 };

    static constexpr std::string_view kKeyTutorial = PersistentKeys::tutorialActive.name;
    static constexpr std::string_view kKeySound = PersistentKeys::sound.name;
    static constexpr std::string_view kKeyMusic = PersistentKeys::music.name;
    static constexpr const char* kMailSubject = "Game Feedback!";
    static constexpr const char* kMailBody = "tell us what you think!";

    static inline bool tutorialsEnabled = true;
    static inline bool soundsEnabled = true;
    static inline bool musicEnabled = true;
    static inline engine::Event<bool> OnSoundsEnabled;
    static inline engine::Event<bool> OnMusicEnabled;

    engine::Ref<engine::GameObject> tutorialButtonImage, soundButtonImage, musicButtonImage;
    std::string tutorialOnSprite, tutorialOffSprite, soundOnSprite, soundOffSprite, musicOnSprite,
        musicOffSprite;
    engine::Ref<engine::GameObject> elements, elementsParental;
    engine::Ref<engine::GameObject> buttonsGroup, AGBButton, MailButton, creditsButton, textParent;
    engine::Ref<engine::GameObject> tutorialButton, soundButton, musicButton, closeCreditsButton;
    engine::Ref<engine::GameObject> version, language, content;
    bool parental = true;
    // Settings of the app: the privacy page (a German one for German players) and the support
    // address.
    std::string privacyUrl = "https://hoofline.example.org/privacy";
    std::string privacyUrlGerman = "https://hoofline.example.org/de/datenschutz";
    std::string supportMail = "support@hoofline.example.org";
    ParentalSection selectedParentalSection = ParentalSection::undef;

    static Settings* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;

    void Init() override;
    void OnShow() override;
    void OnClose() override;

    void OnTutorialButtonClicked();
    void OnSoundButtonClicked();
    void OnMusicButtonClicked();
    void OnAGBButtonClicked();
    void OnEmailButtonClicked();
    void OnCreditsButtonClicked();
    void CloseCreditsButtonClicked();

    // Set, show, store and announce a switch.
    void SetSounds(bool enabled);
    void SetMusic(bool enabled);
    void SetTutorials(bool enabled);
    void UpdateSoundSettings();
    // Opens the section the gate guarded.
    void ShowParental(ParentalSection section);

    // The switches as stored (defaults on), for starts before the popup is initialised.
    static void LoadSwitches(const engine::KeyValueStore& store);
    // Every switch back on (a fresh world in tests).
    static void ResetSwitches();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::KeyValueStore* Store() const;
    void EnterGate(ParentalSection section);
    void ShowButton(engine::GameObject* image, bool on, const std::string& onSprite,
                    const std::string& offSprite);
    std::string PrivacyUrl() const;
    static inline Settings* s_instance = nullptr;
    engine::SubscriptionSet m_buttons;
};
