/*
 * Runs the game's shared state: the selected horse, parcour and course, the purchases, and the
 * links between store, wheel, rewards, inventory, sounds and UI. OnCreated claims the single
 * running slot, sets up storage and catalogue and reads the purchases; OnStarted restores the
 * selection and connects the events; OnDestroyed undoes the connections. Selections and purchases
 * are written to the key-value store as they change, and events tell the rest of the game. The
 * selected horse and parcour point into the catalogue vectors, so those must not be resized or
 * replaced after Load.
 */
#include "game/session/Game.h"

#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IGameSettings.h"
#include "game/core/services/IInventory.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/core/services/ISceneCamera.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IUIStates.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/courses/PackagedCourseMoves.h"
#include "game/services/LocaManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Resources.h"

#include <algorithm>

using engine::Log;

namespace {

// The one reward id credited to the store; CollectReward looks up other ids in the inventory.
constexpr std::string_view kCoinsReward = "coins";

// "a|b|" gives "a", "b" and "", and empty text gives a single "". The purchase list can therefore
// contain an empty id, which lookups have to allow for.
std::vector<std::string> SplitPurchases(const std::string& stored) {
    // Every piece is kept, also the empty one after the final "|"; Save skips empty ids.
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (true) {
        const size_t bar = stored.find('|', begin);
        if (bar == std::string::npos) {
            pieces.push_back(stored.substr(begin));
            return pieces;
        }
        pieces.push_back(stored.substr(begin, bar - begin));
        // When the bar was the last character, begin now equals the length. find then returns npos
        // and substr(begin) yields an empty string, since a start at the very end is still
        // allowed.
        begin = bar + 1;
    }
}

} // namespace

// Returns a reference, so callers do not test for null. Where it matters whether a real service is
// present, the code asks GameServices::IsDefault.
template <class T> T& Game::Service() const {
    return GameServices::Get<T>(world());
}

void Game::VisitFields(engine::FieldArchive& a) {
    a("dataHorses", dataHorses);
    a("dataParcours", dataParcours);
    a("bundleCoins", bundleCoins);
    a("decoCompensation", decoCompensation);
    a("catalogue", catalogue);
    a("wheelOfFortune", wheelOfFortune);
    a("camFree", camFree);
    a("camRiding", camRiding);
    a("camCare", camCare);
    a("camEditor", camEditor);
    a("ingameStoreObject", ingameStoreObject);
    a("globalObject", globalObject);
}

// ---- Life cycle -------------------------------------------------------------------------------

void Game::OnCreated() {
    if (s_instance && s_instance != this) {
        // A scene holding a game state was loaded again: the first one stays in charge.
        m_duplicate = true;
        Log::Info("Game: a game state is already running; the copy in '" + gameObject().name() +
                  "' removes itself");
        // The copy leaves before it has set up anything. m_duplicate makes OnStarted, OnDestroyed
        // and OnAppQuit return early as well, so its removal does not clear the callbacks, the
        // course store or s_instance of the game state in charge.
        world().Destroy(gameObject());
        return;
    }
    s_instance = this;
    // The object survives scene changes, which is why loading its scene again meets a filled
    // s_instance above.
    world().DontDestroyOnLoad(gameObject());

    m_store = world().services().Get<engine::KeyValueStore>();
    if (!m_store) {
        Log::Warning("Game: no key-value store; progress is kept for this run only");
        // m_ownStore owns the fallback while m_store is the plain pointer used everywhere else, so
        // the other methods need not know which store they write to. m_ownStore must live as long
        // as m_store is in use.
        m_ownStore = engine::KeyValueStore::CreateInMemory();
        m_store = m_ownStore.get();
    }

    // The course statistics are a static service over the same store; they ask the selection
    // for the location whose last played course they report.
    CourseSaveData::SetStore(m_store);
    MovePackagedCourseRecords(*m_store);

    // The catalogue has to be complete before InitContent, which walks both lists and hands
    // m_store to each item.
    LoadCatalogueIfEmpty();
    InitContent();

    // Read here so the list is filled before OnStarted, where Load checks ownership and the store
    // may start announcing purchases.
    for (std::string& id : SplitPurchases(PersistentKeys::Read(*m_store, PersistentKeys::purchases)))
        purchases.push_back(std::move(id));
}

void Game::OnStarted() {
    if (m_duplicate) return;
    SetCam(CamType::free);
    // Restores the selection before WireStore switches the store object on, so a purchase
    // announced from there already meets a selected horse and parcour if the catalogue offers one.
    Load();
    WireStore();
    WireWheelAndRewards();

    std::vector<IGlobal*> globals;
    if (engine::GameObject* root = globalObject.get())
        globals = root->GetComponentsInChildren<IGlobal>(false);
    InitGlobals(globals);
    // The second pass fills the same slots as the first. A UI group whose id a scene global
    // already took is logged and skipped, so the scene's globals win.
    InitGlobals(Service<IUIStates>().Groups());
}

void Game::OnDestroyed() {
    if (m_duplicate) return;
    // The subscribed handlers and the store callbacks capture this, so both are dropped before the
    // object goes away.
    m_wiring.Clear();
    if (IStoreLink* store = Store()) store->ClearGameCallbacks();
    // Unhooks the static service only if it still uses this game's store. An in-memory m_ownStore
    // ends with this object, and the service would otherwise keep a dangling pointer.
    if (CourseSaveData::Store() == m_store) CourseSaveData::SetStore(nullptr);
    if (s_instance == this) s_instance = nullptr;
}

void Game::OnAppQuit() {
    if (m_duplicate || !m_openSettingsOnClose) return;
    Service<IOperatingSystem>().OpenAppSettings();
}

// Fills the catalogue fields from one of two sources: a loaded file when no horses and no parcours
// were authored, otherwise the authored data after a check.
void Game::LoadCatalogueIfEmpty() {
    // One filled list is enough to count as authored. With horses but no parcours the else branch
    // runs, and CleanCatalogue decides whether that can start a game.
    if (dataHorses.empty() && dataParcours.empty()) {
        Catalogue loaded =
            LoadCatalogue([](std::string_view path) { return engine::Resources::LoadText(path); },
                          catalogue.empty() ? Catalogue::kResourcePath : std::string_view(catalogue));
        dataHorses = std::move(loaded.dataHorses);
        dataParcours = std::move(loaded.dataParcours);
        // Authored coin bundles take precedence over the loaded ones, while decoCompensation is
        // taken from the file in either case.
        if (bundleCoins.empty()) bundleCoins = std::move(loaded.bundleCoins);
        decoCompensation = loaded.decoCompensation;
    } else {
        // Checking works on a copy, and the fields are set only once the outcome is known. If the
        // check fails, all four parts come from the built-in catalogue, so authored and built-in
        // data are not mixed.
        Catalogue authored{dataHorses, dataParcours, bundleCoins, decoCompensation};
        if (!CleanCatalogue(authored, "Game '" + gameObject().name() + "'")) {
            Log::Error("Game: the authored catalogue cannot start a game, using the built-in catalogue");
            authored = BuiltInCatalogue();
        }
        dataHorses = std::move(authored.dataHorses);
        dataParcours = std::move(authored.dataParcours);
        bundleCoins = std::move(authored.bundleCoins);
        decoCompensation = authored.decoCompensation;
    }
    Log::Info("Game: catalogue with " + std::to_string(dataHorses.size()) + " horses, " +
              std::to_string(dataParcours.size()) + " parcours, " + std::to_string(bundleCoins.size()) +
              " coin bundles");
}

void Game::InitContent() {
    // Tools and tests run without languages; names then read as their text ids.
    if (!LocaManager::initialized()) Log::Info("Game: no text service; content names are their text ids");
    const TextLookup text = Texts();
    for (HorseInfo& horse : dataHorses)
        horse.Init(text, m_store);
    for (ParcourInfo& parcour : dataParcours)
        parcour.Init(text, m_store);
}

// The returned function captures nothing, not even this, so the store or a content item may keep
// it without depending on the life of this Game.
TextLookup Game::Texts() const {
    // Asked at every lookup, so a text service that starts later is used from then on.
    return [](std::string_view id) {
        return LocaManager::initialized() ? LocaManager::GetString(id) : std::string(id);
    };
}

// Restores horse and parcour in the same way: take the stored one if it exists and is owned, else
// the first free or purchased one in catalogue order, else log an error and select nothing. With a
// stored horse that is not owned and a catalogue of A (not bought) and B (free), B is selected.
void Game::Load() {
    const std::string storedHorse = PersistentKeys::Read(*m_store, PersistentKeys::selectedHorse);
    const HorseInfo* horse = GetHorseInfo(storedHorse);
    if (horse && !Owns(*horse)) {
        Log::Info("Game.Load: stored horse '" + storedHorse + "' is not owned");
        horse = nullptr;
    }
    if (!horse) {
        for (const HorseInfo& h : dataHorses)
            if (h.free || WasPurchased(h.storeID)) {
                horse = &h;
                break;
            }
        if (horse && !storedHorse.empty())
            Log::Info("Game.Load: stored horse '" + storedHorse + "' is unknown, selecting " +
                      horse->raceName);
    }
    // SelectHorse also writes its choice to the store, so a fallback replaces the stored value
    // that could not be used.
    if (horse)
        SelectHorse(horse->horseRace, false);
    else
        Log::Error("Game.Load: no free or purchased horse to select");

    // On a first start the stored text is empty; GetParcoursInfo answers null for that, which
    // leads to the fallback.
    const std::string storedParcour = PersistentKeys::Read(*m_store, PersistentKeys::selectedParcours);
    const ParcourInfo* parcour = GetParcoursInfo(storedParcour);
    if (parcour && !Owns(*parcour)) {
        Log::Info("Game.Load: stored parcour '" + storedParcour + "' is not owned");
        parcour = nullptr;
    }
    if (!parcour) {
        for (const ParcourInfo& p : dataParcours)
            if (p.free || WasPurchased(p.storeID)) {
                parcour = &p;
                break;
            }
        if (parcour && !storedParcour.empty())
            Log::Info("Game.Load: stored parcour '" + storedParcour + "' is unknown, selecting " +
                      parcour->id);
    }
    if (parcour)
        SelectParcour(parcour->id);
    else
        Log::Error("Game.Load: no free or purchased parcour to select");
}

void Game::WireStore() {
    // The link is looked up while the store object may still be inactive; the object is switched
    // on only at the end of this method. Without a link the callbacks are skipped, but the object
    // is still activated.
    if (IStoreLink* store = Store()) {
        GameStoreCallbacks callbacks;
        callbacks.checkAvailability = [this](const std::string& id) { return CheckAvailability(id); };
        callbacks.getItemData = [this](const std::string& id, int32_t& current, int32_t& max,
                                       engine::TimeSpan& timeLeft) {
            return GetItemData(id, current, max, timeLeft);
        };
        callbacks.getText = Texts();
        store->SetGameCallbacks(std::move(callbacks));
        m_wiring += store->StoreSoundEvent().Subscribe(
            [this](int32_t soundId) { Service<ISoundPlayer>().PlayStoreSound(soundId); });
        // Every announced purchase enters through OnPurchased, which has to cope with repeats.
        m_wiring +=
            store->PurchaseEvent().Subscribe([this](const StorePurchase& data) { OnPurchased(data); });
    }
    // Only now, with the callbacks in place, may the store load its save and announce purchases.
    if (engine::GameObject* storeObject = ingameStoreObject.get()) storeObject->SetActive(true);
}

void Game::WireWheelAndRewards() {
    IGameSettings& settings = Service<IGameSettings>();
    m_wiring += settings.SoundsEnabledEvent().Subscribe([this](bool sound) { OnSoundOnOff(sound); });
    if (IWheelOfFortune* wheel = Wheel()) {
        // With only the default settings service present, the stored sound key gives the wheel its
        // starting value; otherwise the service does. Later changes reach the wheel through
        // OnSoundOnOff.
        wheel->Init(GameServices::IsDefault<IGameSettings>(world())
                        ? PersistentKeys::IsSet(*m_store, PersistentKeys::sound)
                        : settings.soundsEnabled());
        m_wiring +=
            wheel->RewardEvent().Subscribe([this](const std::string& reward, int32_t count,
                                                  engine::Vec2 from) { CollectReward(reward, count, from); });
        m_wiring += wheel->ShowEvent().Subscribe([this](bool show) { OnShowWheel(show); });
        m_wiring += wheel->SoundEvent().Subscribe([this](WheelOfFortuneSoundID id) { OnWheelSound(id); });
    }
    m_wiring += Service<IRewardDisplay>().FlyEvent().Subscribe(
        [this](FlyingObjectType type, bool finished) { OnFlyingObject(type, finished); });
}

// ---- Selection and state ----------------------------------------------------------------------

void Game::SetState(GameState state) {
    // Stored before the event is raised, so a listener that reads the state back sees the new
    // value. Setting the same state again raises the event again.
    m_gameState = state;
    OnStateChance.Raise(state);
    Log::Info("GameState: " + engine::ToString(state));
}

// Selects by breed without checking ownership; Load does that check itself. An unknown breed
// leaves the old selection, the stored value and the listeners untouched.
void Game::SelectHorse(HorseRace race, bool instant) {
    const HorseInfo* horse = GetHorseInfo(race);
    if (!horse) {
        Log::Error("Game.SelectHorse: no horse of breed " + engine::ToString(race));
        return;
    }
    m_selectedHorse = horse;
    // raceName is what gets stored, and Load finds the horse again through the GetHorseInfo
    // overload that takes a name.
    PersistentKeys::Write(*m_store, PersistentKeys::selectedHorse, horse->raceName);
    OnHorseSelected.Raise(*horse, instant);
}

void Game::SelectParcour(std::string_view id) {
    const ParcourInfo* parcour = GetParcoursInfo(id);
    if (!parcour) {
        Log::Error("Game.SelectParcour: no parcour '" + std::string(id) + "'");
        return;
    }
    m_selectedParcours = parcour;
    PersistentKeys::Write(*m_store, PersistentKeys::selectedParcours, parcour->id);
    OnParcoursSelected.Raise(*parcour);
}

// Null is allowed and clears the selection: an empty file name is stored and the event is still
// raised, so listeners must accept a null course.
void Game::SelectCourse(std::shared_ptr<CourseData> course) {
    m_selectedCourse = std::move(course);
    PersistentKeys::Write(*m_store, PersistentKeys::selectedCourse,
                          m_selectedCourse ? m_selectedCourse->FileName() : std::string());
    OnCourseSelected.Raise(m_selectedCourse);
}

const HorseInfo* Game::GetHorseInfo(HorseRace race) const {
    for (const HorseInfo& h : dataHorses)
        if (h.horseRace == race) return &h;
    return nullptr;
}

const HorseInfo* Game::GetHorseInfo(std::string_view raceName) const {
    // A missing stored value reads as empty text and must count as no horse, even if a catalogue
    // entry has an empty raceName.
    if (raceName.empty()) return nullptr;
    for (const HorseInfo& h : dataHorses)
        if (h.raceName == raceName) return &h;
    return nullptr;
}

// Reuses the const lookup. Dropping const is valid because this method is not const and dataHorses
// is not declared const. Changes made through the pointer also show in the selected horse if it is
// the same entry.
HorseInfo* Game::GetHorseInfoForEdit(HorseRace race) {
    return const_cast<HorseInfo*>(GetHorseInfo(race));
}

const ParcourInfo* Game::GetParcoursInfo(std::string_view id) const {
    if (id.empty()) return nullptr;
    for (const ParcourInfo& p : dataParcours)
        if (p.id == id) return &p;
    return nullptr;
}

// ---- The store's questions --------------------------------------------------------------------

bool Game::IsPurchased(std::string_view id) const {
    return std::find(purchases.begin(), purchases.end(), id) != purchases.end();
}

// Free content is owned outright; other content is owned when its storeID or its own id is in the
// purchase list. Both are tested for empty first, because the list may hold an empty piece from
// SplitPurchases and content without an id would then count as bought.
bool Game::Owns(const BaseContent& content) const {
    // The game's own list decides, so a restart without a store keeps what was bought.
    return content.free || (!content.storeID.empty() && IsPurchased(content.storeID)) ||
           (!content.id.empty() && IsPurchased(content.id));
}

// Stricter than Owns: the id must be in the purchase list and the store must know it as an item
// that is not consumable.
bool Game::WasPurchased(std::string_view id) const {
    return CheckAvailability(id) == Availability::maxPurchased;
}

// A recorded purchase blocks buying again only if the store confirms the item is not consumable. A
// consumable stays available however often it was bought, and so does an item the store cannot
// find or any item when there is no store.
Availability Game::CheckAvailability(std::string_view id) const {
    if (!IsPurchased(id)) return Availability::available;
    const IStoreLink* store = Store();
    const std::optional<StoreItemFacts> item = store ? store->FindItem(id) : std::nullopt;
    return item && !item->consumable ? Availability::maxPurchased : Availability::available;
}

// For callers that already know whether the item is consumable; this overload does not ask the
// store.
Availability Game::CheckAvailability(std::string_view itemId, bool consumable) const {
    if (!IsPurchased(itemId)) return Availability::available;
    return consumable ? Availability::available : Availability::maxPurchased;
}

// Fills the three outputs for any id and returns true, also for an id that neither the catalogue
// nor the store knows: such an id, not bought, gives current 0 and max 1.
bool Game::GetItemData(const std::string& id, int32_t& current, int32_t& max,
                       engine::TimeSpan& timeLeft) const {
    timeLeft = engine::TimeSpan::MaxValue();
    const bool bundle =
        std::any_of(bundleCoins.begin(), bundleCoins.end(), [&](const BundleCoins& b) { return b.id == id; });
    // Coin bundles are answered from the purchase list alone with a maximum of 1, whatever the
    // store says about the item.
    if (bundle) {
        current = IsPurchased(id) ? 1 : 0;
        max = 1;
        return true;
    }
    const IStoreLink* store = Store();
    const std::optional<StoreItemFacts> item = store ? store->FindItem(id) : std::nullopt;
    // The store's own purchased flag counts too, so an item can show as bought although the game's
    // list does not contain it.
    current = (CheckAvailability(id) == Availability::maxPurchased || (item && item->purchased)) ? 1 : 0;
    max = item && item->consumable ? -1 : 1;
    return true;
}

// ---- Actions ----------------------------------------------------------------------------------

void Game::OnPurchased(const StorePurchase& data) {
    if (data.id.find('|') != std::string::npos) {
        // The saved list is "|"-separated; such an id would read back as two other ids.
        Log::Error("Game.OnPurchased: id contains '|', not recorded - " + data.id);
    } else if (!data.id.empty() && !IsPurchased(data.id)) {
        // Only a new id gets here, so a repeated announcement neither raises OnPurchase nor
        // credits a bundle's coins a second time. The id is listed and saved before the event, so
        // a listener that asks Owns already gets the new answer.
        purchases.push_back(data.id);
        Save();
        const auto horse = std::find_if(dataHorses.begin(), dataHorses.end(),
                                        [&](const HorseInfo& h) { return h.CheckStoreID(data.id); });
        const auto parcour = std::find_if(dataParcours.begin(), dataParcours.end(),
                                          [&](const ParcourInfo& p) { return p.CheckStoreID(data.id); });
        const auto bundle = std::find_if(bundleCoins.begin(), bundleCoins.end(),
                                         [&](const BundleCoins& b) { return b.id == data.id; });
        // At most one branch runs, in the order horse, parcour, bundle. An id that matches none of
        // them is still recorded.
        if (horse != dataHorses.end()) {
            OnPurchase.Raise(*horse, ContentType::horse);
        } else if (parcour != dataParcours.end()) {
            OnPurchase.Raise(*parcour, ContentType::parcour);
        } else if (bundle != bundleCoins.end()) {
            if (IStoreLink* store = Store())
                store->AddCoins(bundle->amount, true);
            else
                Log::Error("Game.OnPurchased: no store to add the coins of " + data.id);
        }
    }
    // Stands outside the chain above, so a repeated id with 100 coins still plays the sound, while
    // a replay with -1 stays silent.
    if (data.containedCoins > 0) Service<ISoundPlayer>().Play("buy");
}

// Writes each id followed by a bar: "a", "" and "b" become "a|b|". Skipping empty ids keeps the
// piece after the final bar from piling up with each load and save.
void Game::Save() {
    std::string value;
    for (const std::string& id : purchases)
        if (!id.empty()) value.append(id).append("|");
    PersistentKeys::Write(*m_store, PersistentKeys::purchases, value);
    Service<IInventory>().Save();
}

// Entering play has the store repurchase and switches the UI to ingame; leaving it changes only
// the camera view and keeps the UI state as it is.
void Game::Play(bool play) {
    if (play) {
        if (IStoreLink* store = Store()) store->RepurchaseAll();
        Service<IUIStates>().SetState(UISystem::UIStateID::ingame, UISystem::UIStateStyle::standard);
    }
    Service<ISceneCamera>().SetPlayView(play);
}

engine::GameObject* Game::GetCamObject(CamType type) const {
    switch (type) {
    case CamType::free:
        return camFree.get();
    case CamType::riding:
        return camRiding.get();
    case CamType::care:
        return camCare.get();
    case CamType::editor:
        return camEditor.get();
    }
    // Reached for a value outside the four rigs. The cases above also return null when a rig is
    // not linked, so callers must test the result.
    return nullptr;
}

// Switches every linked rig on or off in one pass, so the previously active one need not be
// remembered. Rigs without an object are skipped.
void Game::SetCam(CamType type) {
    for (CamType rig : {CamType::free, CamType::riding, CamType::care, CamType::editor})
        if (engine::GameObject* object = GetCamObject(rig)) object->SetActive(rig == type);
}

// The event is raised before the store is looked up, so listeners hear of it even if there is no
// store to show. The two methods below keep the same order.
void Game::ShowStoreItem(const std::string& item, bool small) {
    OnStoreOpened.Raise();
    if (IStoreLink* store = Store())
        store->ShowItem(item, small);
    else
        Log::Warning("Game.ShowStoreItem: no store for " + item);
}

void Game::ShowStoreOverview() {
    OnStoreOpened.Raise();
    if (IStoreLink* store = Store())
        store->ShowOverview();
    else
        Log::Warning("Game.ShowStoreOverview: no store");
}

void Game::ShowStoreCategory(const std::string& category, int32_t subCategory, int32_t page,
                             const std::string& item, bool showOverviewButton) {
    OnStoreOpened.Raise();
    if (IStoreLink* store = Store())
        store->ShowCategory(category, subCategory, page, item, showOverviewButton);
    else
        Log::Warning("Game.ShowStoreCategory: no store for " + category);
}

// Sends the reward on its way to the display and does not credit it here: the flight carries
// onArrived, which pays into the store for coins or into the inventory for other ids.
void Game::CollectReward(const std::string& reward, int32_t count, engine::Vec2 position) {
    if (reward.empty()) return;
    RewardFlight flight;
    flight.id = reward;
    flight.value = count;
    flight.from = position;
    if (reward == kCoinsReward) {
        flight.kind = FlyingObjectType::coin;
        // Credits the value of the flight passed in on arrival, not the count captured at the
        // start. The handler holds this, so the game must outlive the flight.
        flight.onArrived = [this](const RewardFlight& r, bool last) { AddCoins(r, last); };
    } else {
        // Looked up before the flight starts, both to stop an unknown id and to give the display
        // the item's icon and type.
        const std::optional<InventoryItemFacts> item = Service<IInventory>().FindItem(reward);
        if (!item) {
            Log::Error("Global.CollectReward: id unknown - " + reward);
            return;
        }
        flight.kind = FlyingObjectType::booster;
        flight.icon = item->icon;
        flight.itemType = item->type;
        flight.onArrived = [this](const RewardFlight& r, bool last) {
            Service<IInventory>().Add(r.id, r.value, last);
        };
    }
    // Without a reward display the default credits the flight at once rather than lose it.
    Service<IRewardDisplay>().Fly(std::move(flight));
}

void Game::AddCoins(const RewardFlight& reward, bool last) {
    if (IStoreLink* store = Store())
        store->AddCoins(reward.value, last);
    else
        Log::Error("Game.AddCoins: no store for " + std::to_string(reward.value) + " coins");
}

void Game::OnWheelSound(WheelOfFortuneSoundID sound) {
    std::string_view play;
    switch (sound) {
    case WheelOfFortuneSoundID::button:
        play = "buttonClick";
        break;
    case WheelOfFortuneSoundID::stop:
        play = "wheelStop";
        break;
    case WheelOfFortuneSoundID::stopJackpot:
        play = "wheelJackpot";
        break;
    case WheelOfFortuneSoundID::collect:
        play = "wheelCollect";
        break;
    default:
        break;
    }
    // A sound id without a case leaves play empty, and nothing is played.
    if (!play.empty()) Service<ISoundPlayer>().Play(play);
}

// Plays coinSpawn when a flight begins and coinCollect when it has finished, but only for the
// three types named here; other types stay silent.
void Game::OnFlyingObject(FlyingObjectType type, bool finished) {
    if (type != FlyingObjectType::coin && type != FlyingObjectType::booster &&
        type != FlyingObjectType::courseEndDoubleCoin)
        return;
    Service<ISoundPlayer>().Play(finished ? "coinCollect" : "coinSpawn");
}

// Opening the wheel adds the booster inventory to the UI. Hiding it does nothing here, so this
// handler does not take that state away again.
void Game::OnShowWheel(bool show) {
    if (!show) return;
    Service<IUIStates>().SetState(UISystem::UIStateID::boosterInventory, UISystem::UIStateStyle::additive);
}

void Game::OnSoundOnOff(bool sound) {
    // The wheel is looked up anew at each change, because its panel may offer itself or disappear
    // while the game runs.
    if (IWheelOfFortune* wheel = Wheel()) wheel->SetSoundsEnabled(sound);
}

// Static, so it can be asked without a game at hand. If no game is running or no parcour is
// selected, CourseSaveData gets an empty id.
int32_t Game::LastPlayedCourseIndex() {
    const Game* game = s_instance;
    const ParcourInfo* parcour = game ? game->selectedParcours() : nullptr;
    return CourseSaveData::GetLastPlayedCourseIndex(parcour ? parcour->id : std::string());
}

// ---- Globals ----------------------------------------------------------------------------------

IGlobal* Game::GetGlobal(GlobalID id) const {
    // A negative id would become a very large size_t in this cast, so the single upper bound test
    // rejects it too.
    const auto slot = static_cast<size_t>(id);
    if (id == GlobalID::undef || slot >= m_globals.size()) return nullptr;
    return m_globals[slot].get();
}

void Game::InitGlobals(const std::vector<IGlobal*>& globals) {
    for (IGlobal* global : globals) {
        if (!global) continue;
        const auto slot = static_cast<size_t>(global->id);
        if (slot >= m_globals.size()) {
            Log::Error("Game.InitGlobals(): id " + std::to_string(static_cast<int32_t>(global->id)) +
                       " out of range");
            continue;
        }
        // Only ids other than undef claim a slot. Several globals may carry undef: each gets Init
        // but is not stored, so GetGlobal cannot return it. A duplicate of a real id is skipped
        // before its Init.
        if (global->id != GlobalID::undef && m_globals[slot]) {
            Log::Error("Game.InitGlobals(): " + engine::ToString(global->id) + " already set!");
            continue;
        }
        // The slot is filled after Init, so a global cannot find itself through GetGlobal during
        // its own Init, though it can find those handled earlier.
        global->Init();
        if (global->id != GlobalID::undef) m_globals[slot] = global;
    }
}

// ---- Links ------------------------------------------------------------------------------------

IStoreLink* Game::Store() const {
    // A link inside the linked store object takes precedence over one offered in the world's
    // services. Nothing is cached and the result may be null, so callers test it at each use.
    if (engine::GameObject* object = ingameStoreObject.get()) {
        if (auto* store = object->GetComponentInChildren<IStoreLink>(true)) return store;
    }
    return world().services().Get<IStoreLink>();
}

// Unlike Store, a linked object settles the answer even if it holds no wheel. Without one the
// world's service is used, and a default service is reported as null so that callers skip their
// wheel code.
IWheelOfFortune* Game::Wheel() const {
    if (engine::GameObject* object = wheelOfFortune.get())
        return object->GetComponentInChildren<IWheelOfFortune>(true);
    // The wheel's panel lives with the UI, outside the game state's scene file: it offers itself
    // in the world's services.
    return GameServices::IsDefault<IWheelOfFortune>(world()) ? nullptr : &Service<IWheelOfFortune>();
}
