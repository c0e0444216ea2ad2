/*
 * Translates sound requests made by name into calls on the effect and loop players, and keeps a
 * log of requests in the world's services. One AudioLink object stands behind three service
 * interfaces and forwards to the free functions here or straight to the players and Settings. The
 * players are looked up at each call, so the services can be installed before a player exists.
 */
#include "game/audio/AudioSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/services/IGameSettings.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/session/settings/Settings.h"

#include <memory>

SoundLog& SoundLog::Of(engine::World& world) {
    // The log belongs to the world's services, so all callers that pass the same world share one
    // list.
    if (SoundLog* log = world.services().Get<SoundLog>()) return *log;
    world.services().Provide<SoundLog>(std::make_shared<SoundLog>());
    return *world.services().Get<SoundLog>();
}

bool PlaySoundByName(engine::World& world, std::string_view id) {
    const std::optional<SoundID> sound = engine::ParseEnum<SoundID>(id);
    // With a known id and a live player, the player's own answer is returned and no record is
    // added here; the lines below handle an unknown id or an absent player.
    if (sound && SoundPlayer::instance()) return SoundPlayer::instance()->Play(*sound);
    if (!sound) engine::Log::Error("SoundPlayer: id unknown: " + std::string(id));
    SoundLog::Of(world).Add({SoundRecord::Kind::sound, std::string(id), false});
    return false;
}

void PlayLoopByName(engine::World& world, std::string_view id, bool play, bool fade) {
    // An empty id means no loop is wanted and passes silently, while a name that does not parse is
    // logged as an error and leaves no record.
    if (id.empty()) return;
    const std::optional<LoopSoundID> loop = engine::ParseEnum<LoopSoundID>(id);
    if (!loop) {
        engine::Log::Error("MusicPlayer.Play: sound not found - " + std::string(id));
        return;
    }
    if (play)
        MusicPlayer::Play(*loop, fade);
    else
        MusicPlayer::Stop(*loop, fade);
    SoundLog::Of(world).Add(
        {play ? SoundRecord::Kind::loopStart : SoundRecord::Kind::loopStop, std::string(id), true});
}

namespace {

// The horse's own sounds: foot falls take the clip of the ground the course lies on.
std::string HorseClip(std::string_view clip) {
    // Without a scene manager the scene name stays empty and the horse runs on grass, as it does
    // in every scene but the beach course.
    const engine::SceneManager* scenes = engine::SceneManager::instance();
    const std::string scene = scenes ? scenes->activeSceneName() : std::string();
    const bool sand = scene == "Course_beach";
    if (clip == "hoof") {
        // One of four variants is drawn per step so that hoof beats vary: a 3 on the beach gives
        // "sounds/hoof_sand_3.wav", elsewhere "sounds/hoof_grass_3.wav".
        const int n = engine::Random::Default().RangeInclusive(1, 4);
        return std::string("sounds/hoof_") + (sand ? "sand_" : "grass_") + std::to_string(n) + ".wav";
    }
    // These three names differ from their files; any other clip name is used as the file name
    // itself, so "neigh" would become "sounds/neigh.wav".
    if (clip == "landing") return "sounds/land.wav";
    if (clip == "barHit") return "sounds/bar_knock.wav";
    if (clip == "waterSplash") return "sounds/splash.wav";
    return "sounds/" + std::string(clip) + ".wav";
}

// The two players as the world's sound, music and settings services.
class AudioLink : public ISoundPlayer, public IMusicPlayer, public IGameSettings {
public:
    // The link keeps only a reference, so the world has to outlive it.
    explicit AudioLink(engine::World& world) : m_world(world) {}
    void Play(std::string_view soundId) override { PlaySoundByName(m_world, soundId); }
    void PlayStoreSound(int32_t storeSoundId) override {
        if (SoundPlayer* player = SoundPlayer::instance()) player->PlayStoreSound(storeSoundId);
    }
    void PlayClipAt(std::string_view clip, const engine::GameObject& at) override {
        // With sounds switched off the request ends here, before a source is added or a record
        // written.
        if (!Settings::soundsEnabled) return;
        // The interface passes the object as const, but adding a missing audio source changes it.
        auto& object = const_cast<engine::GameObject&>(at);
        auto* source = object.GetComponent<engine::AudioSource>();
        // The added source stays on the object, so later clips find it and reuse it.
        if (!source) source = &object.AddComponent<engine::AudioSource>();
        source->PlayOneShot(HorseClip(clip));
        SoundLog::Of(m_world).Add({SoundRecord::Kind::sound, std::string(clip), true});
    }
    void Play(std::string_view loopId, bool fadeIn) override {
        PlayLoopByName(m_world, loopId, true, fadeIn);
    }
    void Stop(std::string_view loopId, bool fadeOut) override {
        PlayLoopByName(m_world, loopId, false, fadeOut);
    }
    void StopType(std::string_view loopType, bool fadeOut) override {
        if (const auto type = engine::ParseEnum<LoopSoundType>(loopType))
            MusicPlayer::Stop(*type, fadeOut);
        else
            engine::Log::Error("MusicPlayer.Stop: no loop type " + std::string(loopType));
    }
    bool ready() const override { return MusicPlayer::instance() != nullptr; }
    bool soundsEnabled() const override { return Settings::soundsEnabled; }
    bool tutorialsEnabled() const override { return Settings::tutorialsEnabled; }
    engine::Event<bool>& SoundsEnabledEvent() override { return Settings::OnSoundsEnabled; }

private:
    engine::World& m_world;
};

} // namespace

void RegisterAudioComponents() {
    RegisterAudioGameComponents();
}

void InstallAudioServices(engine::World& world) {
    auto link = std::make_shared<AudioLink>(world);
    // The three pointers share ownership of one link, each seen through a different base, so it
    // lives until the last of the services lets go.
    world.services().Provide<ISoundPlayer>(std::shared_ptr<ISoundPlayer>(link, link.get()));
    world.services().Provide<IMusicPlayer>(std::shared_ptr<IMusicPlayer>(link, link.get()));
    world.services().Provide<IGameSettings>(std::shared_ptr<IGameSettings>(link, link.get()));
    // Without a store the switches keep the values they already have.
    if (auto* store = world.services().Get<engine::KeyValueStore>()) Settings::LoadSwitches(*store);
}
