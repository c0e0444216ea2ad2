#pragma once
// Game: the one long-lived game state. It owns the content catalogue, the player's selection
// (horse, parcour location, course, decoration mode), the purchase list and its save, the
// top-level GameState, the registry of global components and the switch between the camera
// rigs, and it wires the store, the wheel, the reward display and the settings to game actions.
// Lives on an object of the first scene ("MainScene"), survives every scene change (a second
// copy destroys itself), and is reached through Game::instance() until it is destroyed.
//
// Creation (OnCreated): becomes the instance, moves to the persistent scene, takes the world's
// key-value store, hands it to the course statistics, reads the catalogue (authored fields, else
// the data asset `catalogue`, else a built-in fallback), fills the display names (the text
// service must be running by then; without it names are their text ids) and reads "purchases".
// Start (OnStarted, first frame): free camera rig; restores the selection (stored entries that
// are unknown or not owned fall back to the first free or bought one); wires the store, which
// means installing the store's callbacks and subscribing its events FIRST and activating the
// inactive `ingameStoreObject` AFTER (see core/services/IStoreLink.h); then the settings, the
// wheel and the reward display; finally initialises the globals below `globalObject` and the UI
// manager's groups. Every other part is reached through the world's game services
// (GameServices), whose providers must be in place before the first frame. Destruction removes
// every handler it added.
#include "game/core/BaseContent.h"
#include "game/core/Catalogue.h"
#include "game/core/GameStateEvents.h"
#include "game/core/GameTypes.h"
#include "game/core/IGlobal.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/core/services/IStoreLink.h"
#include "game/core/services/IWheelOfFortune.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/storage/KeyValueStore.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CourseData;

class Game : public engine::Component {
public:
    // Authored fields. An empty catalogue on the component is read from `catalogue`. The
    // catalogue is fixed once the component is created: the selection points into it.
    std::vector<HorseInfo> dataHorses;
    std::vector<ParcourInfo> dataParcours;
    std::vector<BundleCoins> bundleCoins;
    int32_t decoCompensation = Catalogue::kDefaultDecoCompensation;
    std::string catalogue = std::string(Catalogue::kResourcePath);
    engine::Ref<engine::GameObject> wheelOfFortune;
    engine::Ref<engine::GameObject> camFree;
    engine::Ref<engine::GameObject> camRiding;
    engine::Ref<engine::GameObject> camCare;
    engine::Ref<engine::GameObject> camEditor;
    engine::Ref<engine::GameObject> ingameStoreObject;
    engine::Ref<engine::GameObject> globalObject;

    // Ids of everything bought, in order of purchase (may hold the empty piece a save ends with).
    std::vector<std::string> purchases;

    // Process-wide events; each may be raised with no subscriber.
    static inline engine::Event<GameState>& OnStateChance = GameStateEvents::OnStateChance;
    static inline engine::Event<const BaseContent&, ContentType> OnPurchase;
    static inline engine::Event<const HorseInfo&, bool> OnHorseSelected;
    static inline engine::Event<const ParcourInfo&> OnParcoursSelected;
    static inline engine::Event<const std::shared_ptr<CourseData>&> OnCourseSelected;
    static inline engine::Event<const std::shared_ptr<CourseData>&> OnCourseEnd;
    static inline engine::Event<> OnStoreOpened;

    static Game* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;
    // Before every other component, so the selection is in place when they start.
    int ExecutionOrder() const override { return -1000; }

    // Selection and state.
    GameState gameState() const { return m_gameState; }
    const HorseInfo* selectedHorse() const { return m_selectedHorse; }
    const ParcourInfo* selectedParcours() const { return m_selectedParcours; }
    const std::shared_ptr<CourseData>& selectedCourse() const { return m_selectedCourse; }
    HorseDecoMode selectedHorseDecoMode() const { return m_selectedHorseDecoMode; }
    bool openSettingsOnClose() const { return m_openSettingsOnClose; }
    const std::vector<HorseInfo>& horseData() const { return dataHorses; }
    const std::vector<ParcourInfo>& parcourData() const { return dataParcours; }

    void SetState(GameState state);
    void SelectHorse(HorseRace race, bool instant);
    void SelectParcour(std::string_view id);
    // Stores the course's FileName under "selectedCourse" (the empty string for none).
    void SelectCourse(std::shared_ptr<CourseData> course);
    void SelectHorseDecoMode(HorseDecoMode mode) { m_selectedHorseDecoMode = mode; }

    // Catalogue lookups; null when nothing matches.
    const HorseInfo* GetHorseInfo(HorseRace race) const;
    const HorseInfo* GetHorseInfo(std::string_view raceName) const;
    const ParcourInfo* GetParcoursInfo(std::string_view id) const;
    HorseInfo* GetHorseInfoForEdit(HorseRace race);

    // The store's questions.
    bool WasPurchased(std::string_view id) const;
    Availability CheckAvailability(std::string_view id) const;
    Availability CheckAvailability(std::string_view itemId, bool consumable) const;
    bool GetItemData(const std::string& id, int32_t& current, int32_t& max, engine::TimeSpan& timeLeft) const;

    // Actions.
    void OnPurchased(const StorePurchase& data);
    void Save();
    void Play(bool play);
    void SetCam(CamType type);
    engine::GameObject* GetCamObject(CamType type) const;
    void ShowStoreItem(const std::string& item, bool small);
    void ShowStoreOverview();
    void ShowStoreCategory(const std::string& category, int32_t subCategory, int32_t page,
                           const std::string& item, bool showOverviewButton);
    void CollectReward(const std::string& reward, int32_t count, engine::Vec2 position);
    void AddCoins(const RewardFlight& reward, bool last);
    bool IsClickTargetAllowed(int32_t /*clickTargetType*/) const { return true; }
    void SetOpenSettingsOnClose() { m_openSettingsOnClose = true; }

    // The course last played at the selected location (the first without a game state).
    static int32_t LastPlayedCourseIndex();

    // Registry of global components.
    IGlobal* GetGlobal(GlobalID id) const;
    void InitGlobals(const std::vector<IGlobal*>& globals);

    // The store the game state reads and writes (the world's, or a private one without it).
    engine::KeyValueStore& store() const { return *m_store; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    void LoadCatalogueIfEmpty();
    void InitContent();
    void Load();
    void WireStore();
    void WireWheelAndRewards();
    void OnWheelSound(WheelOfFortuneSoundID sound);
    void OnFlyingObject(FlyingObjectType type, bool finished);
    void OnShowWheel(bool show);
    void OnSoundOnOff(bool sound);
    bool IsPurchased(std::string_view id) const;
    // Free, or bought under either of its ids.
    bool Owns(const BaseContent& content) const;
    IStoreLink* Store() const;
    IWheelOfFortune* Wheel() const;
    template <class T> T& Service() const;
    TextLookup Texts() const;

    static inline Game* s_instance = nullptr;

    bool m_duplicate = false;
    engine::KeyValueStore* m_store = nullptr;
    std::unique_ptr<engine::KeyValueStore> m_ownStore;
    GameState m_gameState = GameState::undef;
    const HorseInfo* m_selectedHorse = nullptr;
    const ParcourInfo* m_selectedParcours = nullptr;
    std::shared_ptr<CourseData> m_selectedCourse;
    HorseDecoMode m_selectedHorseDecoMode = HorseDecoMode::undef;
    bool m_openSettingsOnClose = false;
    std::array<engine::Ref<IGlobal>, static_cast<size_t>(GlobalID::COUNT)> m_globals;
    engine::SubscriptionSet m_wiring;
};
