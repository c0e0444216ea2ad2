// The world's do-nothing defaults, one per game service. Each says once (at info level, so a
// clean start stays free of warnings) which provider is missing and what is skipped, then stays
// quiet: a build without sound or analytics plays on without filling the log.
#include "game/core/services/GameServices.h"

#include "game/core/PersistentKeys.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/ICourseErrors.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IGameSettings.h"
#include "game/core/services/IInventory.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IOnlineTester.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/core/services/ISceneCamera.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IStoreScreen.h"
#include "game/core/services/ITestGroup.h"
#include "game/core/services/IUIStates.h"
#include "game/core/services/IWheelOfFortune.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"

#include <string>

namespace {

// Base for defaults that report their absence. A derived class passes its text to the constructor
// and calls Say from the methods whose effect is being skipped. The flag belongs to the instance,
// so ten skipped sounds give one line, while a second world with its own default writes its own.
class MissingNote : public DefaultServiceMark {
protected:
    explicit MissingNote(const char* text) : m_text(text) {}
    void Say() const {
        if (m_said) return;
        m_said = true;
        engine::Log::Info(m_text);
    }

private:
    // Only the pointer is kept, so the text must outlive the object. The defaults below pass
    // string literals, which last for the whole run.
    const char* m_text;
    // Mutable because const queries such as online() and CoursesFolder() also call Say.
    mutable bool m_said = false;
};

class DefaultSoundPlayer final : public ISoundPlayer, public MissingNote {
public:
    DefaultSoundPlayer()
        : MissingNote("SoundPlayer: no sound player in this build; effects are not played") {}
    void Play(std::string_view) override { Say(); }
    void PlayStoreSound(int32_t) override { Say(); }
    void PlayClipAt(std::string_view, const engine::GameObject&) override { Say(); }
};

class DefaultMusicPlayer final : public IMusicPlayer, public MissingNote {
public:
    DefaultMusicPlayer() : MissingNote("MusicPlayer: no loop player in this build; music is not played") {}
    void Play(std::string_view, bool) override { Say(); }
    void Stop(std::string_view, bool) override { Say(); }
    void StopType(std::string_view, bool) override { Say(); }
    // Answers true although nothing will play, so code that waits for the player to be ready is
    // not held up by its absence.
    bool ready() const override { return true; }
};

class DefaultEventTracker final : public IEventTracker, public MissingNote {
public:
    DefaultEventTracker() : MissingNote("EventTracker: no analytics in this build; events are not sent") {}
    void OnEvent(const std::string&, const TrackingParameters&) override { Say(); }
    void TimeAtLocation(std::string_view, double) override { Say(); }
};

// Offers no video, yet still answers a request to show one, so a caller waiting for its callback
// gets a result. It holds the world by reference and must not be used after that world is gone.
class DefaultAdManager final : public IAdManager, public MissingNote {
public:
    explicit DefaultAdManager(engine::World& world)
        : MissingNote("AdManager: no rewarded video in this build; none is offered"), m_world(world) {}
    bool IsRewardedVideoAdAvailable() const override {
        Say();
        return false;
    }
    void ShowRewardedVideo(std::function<void(RewardedVideoAnswer)> onAnswer) override {
        Say();
        // The answer is handed to the world's Post instead of being called on the spot. The
        // callback is moved into the posted lambda because the parameter ends with this call. An
        // empty callback is not posted, since invoking an empty std::function throws.
        if (onAnswer) m_world.Post([onAnswer = std::move(onAnswer)] { onAnswer(RewardedVideoAnswer::none); });
    }
    bool IsVideoAdShowing() const override { return false; }

private:
    engine::World& m_world;
};

class DefaultOnlineTester final : public IOnlineTester, public MissingNote {
public:
    DefaultOnlineTester() : MissingNote("OnlineTester: no connectivity check in this build; offline") {}
    bool online() const override {
        Say();
        return false;
    }
};

class DefaultUIStates final : public IUIStates, public MissingNote {
public:
    DefaultUIStates() : MissingNote("UIManager: no UI manager is running; UI state requests are skipped") {}
    void SetState(UISystem::UIStateID, UISystem::UIStateStyle) override { Say(); }
    // An empty list lets callers loop over the groups without a special case, and it leaves no
    // note in the log.
    std::vector<IGlobal*> Groups() override { return {}; }
};

class DefaultPlayerStorage final : public IPlayerStorage, public MissingNote {
public:
    DefaultPlayerStorage()
        : MissingNote("PlayerStorage: no player folder; the player's courses cannot be kept") {}
    // The empty string stands for no folder, so callers need to test for it before joining a file
    // name to it.
    std::string CoursesFolder() const override {
        Say();
        return {};
    }
};

class DefaultRewardDisplay final : public IRewardDisplay, public MissingNote {
public:
    DefaultRewardDisplay()
        : MissingNote("RewardDisplay: no reward display in this build; rewards are credited at once") {}
    void Fly(RewardFlight flight) override {
        Say();
        // With no flight to wait for, the arrival callback runs inside Fly itself, before Fly
        // returns. Callers must therefore have their own state ready before they call. FlyEvent is
        // not raised on this path.
        if (flight.onArrived) flight.onArrived(flight, true);
    }
    engine::Event<FlyingObjectType, bool>& FlyEvent() override { return m_fly; }

private:
    engine::Event<FlyingObjectType, bool> m_fly;
};

// Reads the switches from the world's key-value store on each call and caches nothing, so a
// changed stored value shows at the next question. SoundsEnabledEvent can be subscribed to, but
// this class does not raise it.
class DefaultGameSettings final : public IGameSettings, public MissingNote {
public:
    explicit DefaultGameSettings(engine::World& world)
        : MissingNote("Settings: no settings screen in this build; the stored sound switch holds"),
          m_world(world) {}
    bool soundsEnabled() const override {
        const engine::KeyValueStore* store = m_world.services().Get<engine::KeyValueStore>();
        // Without a store the switch counts as on; with one, the stored key decides. The tutorial
        // switch below follows the same rule with its own key.
        return !store || PersistentKeys::IsSet(*store, PersistentKeys::sound);
    }
    bool tutorialsEnabled() const override {
        const engine::KeyValueStore* store = m_world.services().Get<engine::KeyValueStore>();
        return !store || PersistentKeys::IsSet(*store, PersistentKeys::tutorialActive);
    }
    engine::Event<bool>& SoundsEnabledEvent() override { return m_changed; }

private:
    engine::World& m_world;
    engine::Event<bool> m_changed;
};

class DefaultSceneCamera final : public ISceneCamera, public MissingNote {
public:
    DefaultSceneCamera()
        : MissingNote("CamControl: no scene camera control in this build; the camera stays") {}
    void SetPlayView(bool) override { Say(); }
    void SetCamFree() override { Say(); }
};

// Unlike the note-based defaults, this one logs each request for the settings page, and quitting
// really takes effect through the world.
class DefaultOperatingSystem final : public IOperatingSystem, public DefaultServiceMark {
public:
    explicit DefaultOperatingSystem(engine::World& world) : m_world(world) {}
    void OpenAppSettings() override {
        engine::Log::Info("Game: the app settings page cannot be opened here");
    }
    void QuitApp() override { m_world.Quit(); }

private:
    engine::World& m_world;
};

class DefaultStoreScreen final : public IStoreScreen, public MissingNote {
public:
    DefaultStoreScreen()
        : MissingNote("IngameStore: no store screens in this build; the store does not open") {}
    void Show(const std::string&, const std::string&) override { Say(); }
    bool OnBack() override { return false; }
};

// Owns real event objects, so listeners can subscribe although no wheel exists; the references
// stay valid as long as this service lives. Only Show leaves a note, as set-up calls skip nothing
// the player asked for.
class DefaultWheel final : public IWheelOfFortune, public MissingNote {
public:
    DefaultWheel() : MissingNote("WheelOfFortune: no wheel of fortune in this build") {}
    void Init(bool) override {}
    void SetSoundsEnabled(bool) override {}
    engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() override { return m_reward; }
    engine::Event<bool>& ShowEvent() override { return m_show; }
    engine::Event<WheelOfFortuneSoundID>& SoundEvent() override { return m_sound; }
    void Show() override { Say(); }

private:
    engine::Event<const std::string&, int32_t, engine::Vec2> m_reward;
    engine::Event<bool> m_show;
    engine::Event<WheelOfFortuneSoundID> m_sound;
};

// Add stores nothing, so FindItem still answers nullopt for an item that was just added.
class DefaultInventory final : public IInventory, public MissingNote {
public:
    DefaultInventory() : MissingNote("Inventory: no inventory is running; boosters are not kept") {}
    void Save() override {}
    std::optional<InventoryItemFacts> FindItem(std::string_view) const override { return std::nullopt; }
    void Add(const std::string&, int32_t, bool) override { Say(); }
};

class DefaultCrossPromo final : public ICrossPromo, public DefaultServiceMark {
public:
    bool OnBack() override { return false; }
};

class DefaultTestGroup final : public ITestGroup, public DefaultServiceMark {
public:
    // A fixed group, so each run with this default takes the same branch wherever the group is
    // asked for.
    std::string group() const override { return "B"; }
};

class DefaultStableScene final : public IStableScene, public DefaultServiceMark {
public:
    bool IsStableSceneLoaded() const override {
        const engine::SceneManager* scenes = engine::SceneManager::instance();
        // Asked afresh on each call, as the active scene can change. The name must match exactly,
        // and a missing scene manager counts as not loaded.
        return scenes && scenes->activeSceneName() == "MainScene";
    }
};

class DefaultHorseDecoScreens final : public IHorseDecoScreens, public MissingNote {
public:
    DefaultHorseDecoScreens()
        : MissingNote("HorseDeco: no decoration screens in this build; the mode is not chosen") {}
    void SelectMode(std::string_view) override { Say(); }
};

class DefaultRemoteSettings final : public IRemoteSettings, public DefaultServiceMark {
public:
    void OnGameLoaded() override {}
};

class DefaultEditorHistory final : public IEditorHistory, public DefaultServiceMark {
public:
    void Clear() override {}
};

class DefaultCourseEditor final : public ICourseEditor, public DefaultServiceMark {
public:
    int32_t EditingSeconds() override { return 0; }
};

class DefaultTutorial final : public ITutorial, public DefaultServiceMark {
public:
    void RestoreOverlay() override {}
};

class DefaultIngameBar final : public IIngameBar, public DefaultServiceMark {
public:
    void SetReducedMode(bool) override {}
};

class DefaultParcoursScene final : public IParcoursScene, public DefaultServiceMark {
public:
    // Null means there is no such animation object; callers have to check before using it.
    engine::GameObject* CourseSelectionCameraAnimation() const override { return nullptr; }
};

// Keeps a working count instead of dropping the reports: three calls to AddObstaclePieceError make
// faultsReported answer 3. Nothing here resets it, so the count runs for the life of the service.
class DefaultCourseErrors final : public ICourseErrors, public DefaultServiceMark {
public:
    void AddObstaclePieceError() override { ++m_faults; }
    int32_t faultsReported() const override { return m_faults; }

private:
    int32_t m_faults = 0;
};

class DefaultObstacleCourse final : public IObstacleCourse, public DefaultServiceMark {
public:
    void BuildCourse(bool) override {}
    void DeletePlayer() override {}
    void SetTestArea(bool) override {}
    void SwitchTestAreaOff() override {}
};

// Fills a gap only: an interface that already has a provider keeps it, and no default is even
// constructed. The arguments travel as lvalue references, so a default that takes a world binds to
// the caller's world and not to a copy.
template <class Interface, class Default, class... Args> void Offer(engine::World& world, Args&... args) {
    if (!world.services().Get<Interface>())
        world.services().Provide<Interface>(std::make_shared<Default>(args...));
}

} // namespace

std::string_view RewardedVideoAnswerName(RewardedVideoAnswer answer) {
    switch (answer) {
    case RewardedVideoAnswer::finished:
        return "finished";
    case RewardedVideoAnswer::skipped:
        return "skipped";
    case RewardedVideoAnswer::failed:
        return "failed";
    case RewardedVideoAnswer::none:
        return "none";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer. Leaving
    // default out of the switch lets compilers warn when a new enumerator has no case.
    return "none";
}

// Compares the word with the names from RewardedVideoAnswerName, so the spelling lives in one
// place. A new answer must also join this list or it will not parse. Matching is case-sensitive:
// "Finished" returns false and leaves answer unchanged. The word "none" is a valid match and
// returns true, so check the result, not the value.
bool ParseRewardedVideoAnswer(std::string_view word, RewardedVideoAnswer& answer) {
    for (RewardedVideoAnswer a : {RewardedVideoAnswer::finished, RewardedVideoAnswer::skipped,
                                  RewardedVideoAnswer::failed, RewardedVideoAnswer::none}) {
        if (RewardedVideoAnswerName(a) == word) {
            answer = a;
            return true;
        }
    }
    return false;
}

void GameServices::PlayClip(engine::World& world, std::string_view clip, const engine::GameObject& at) {
    // The sound switch is applied here, before the player is reached, so PlayClipAt need not be
    // called for muted sound. An empty clip name returns first, without asking the settings.
    if (clip.empty() || !Get<IGameSettings>(world).soundsEnabled()) return;
    Get<ISoundPlayer>(world).PlayClipAt(clip, at);
}

// Runs through the interfaces and offers each its default. Services provided beforehand stay in
// place, and a repeated call adds nothing for those already filled. The constructors look up no
// other service, so the order of these lines is free; a default that did so would have to come
// after the one it needs.
void GameServices::InstallDefaults(engine::World& world) {
    Offer<ISoundPlayer, DefaultSoundPlayer>(world);
    Offer<IMusicPlayer, DefaultMusicPlayer>(world);
    Offer<IEventTracker, DefaultEventTracker>(world);
    // The first world is where the service is registered; the second goes on to the constructor of
    // a default that keeps a reference to it.
    Offer<IAdManager, DefaultAdManager>(world, world);
    Offer<IOnlineTester, DefaultOnlineTester>(world);
    Offer<IUIStates, DefaultUIStates>(world);
    Offer<IPlayerStorage, DefaultPlayerStorage>(world);
    Offer<IRewardDisplay, DefaultRewardDisplay>(world);
    Offer<IGameSettings, DefaultGameSettings>(world, world);
    Offer<ISceneCamera, DefaultSceneCamera>(world);
    Offer<IOperatingSystem, DefaultOperatingSystem>(world, world);
    Offer<IStoreScreen, DefaultStoreScreen>(world);
    Offer<IWheelOfFortune, DefaultWheel>(world);
    Offer<IInventory, DefaultInventory>(world);
    Offer<ICrossPromo, DefaultCrossPromo>(world);
    Offer<IStableScene, DefaultStableScene>(world);
    Offer<ITestGroup, DefaultTestGroup>(world);
    Offer<IHorseDecoScreens, DefaultHorseDecoScreens>(world);
    Offer<IRemoteSettings, DefaultRemoteSettings>(world);
    Offer<IEditorHistory, DefaultEditorHistory>(world);
    Offer<ICourseEditor, DefaultCourseEditor>(world);
    Offer<ITutorial, DefaultTutorial>(world);
    Offer<IParcoursScene, DefaultParcoursScene>(world);
    Offer<IIngameBar, DefaultIngameBar>(world);
    Offer<ICourseErrors, DefaultCourseErrors>(world);
    Offer<IObstacleCourse, DefaultObstacleCourse>(world);
}
