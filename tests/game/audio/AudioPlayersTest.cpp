// The sound and loop players: switches, one-shots and dedicated sources, cross-fades over their
// time, and what a switch does to the loops that are playing.
#include "game/audio/AudioComponents.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "game/session/settings/Settings.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Gives each test a world with one effect player and one loop player, both already started, and a
// backend that records what was played. The loop player is reached through static calls, the
// effect player through its pointer.
class AudioPlayersTest : public ::testing::Test {
protected:
    // Held by pointer so that TearDown can destroy the world at a chosen moment, before the
    // switches are reset.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    SoundPlayer* sounds = nullptr;
    MusicPlayer* music = nullptr;

    void SetUp() override {
        Settings::ResetSwitches();
        engine::GameObject& sp = world->CreateObject("SoundPlayer");
        // The object stays inactive while it is filled, so that the player's start-up hooks find
        // the template and the table when it is switched on.
        sp.SetActive(false);
        engine::GameObject& sourceTemplate = world->CreateObject("SoundSource", &sp.transform());
        sourceTemplate.AddComponent<engine::AudioSource>();
        sounds = &sp.AddComponent<SoundPlayer>();
        sounds->sourceTemplate = &sourceTemplate;
        // The last column asks for a dedicated source: the brush has one, while the click shares
        // the player's source.
        sounds->sounds = {{"click", SoundID::buttonClick, "sounds/click.wav", {}, false},
                          {"brush", SoundID::horseBrush, "sounds/horse_brush.wav", {}, true},
                          {"no clip", SoundID::bad, "", {}, false}};
        sp.SetActive(true);

        engine::GameObject& mp = world->CreateObject("MusicPlayer");
        mp.SetActive(false);
        engine::GameObject& loopTemplate = world->CreateObject("LoopSource", &mp.transform());
        loopTemplate.AddComponent<engine::AudioSource>().loop = true;
        music = &mp.AddComponent<MusicPlayer>();
        music->sourceTemplate = &loopTemplate;
        // The trailing 0.5 is that loop's full volume, the level its fade-in ends at. Loops
        // without it go up to 1.
        music->sounds = {
            {"main", LoopSoundID::mainTheme, LoopSoundType::music, "sounds/music_mainTheme.wav"},
            {"paris", LoopSoundID::parcourThemeParis, LoopSoundType::music,
             "sounds/music_parcourThemeParis.wav", 0.5f},
            {"paddock", LoopSoundID::atmoPaddock, LoopSoundType::atmo, "sounds/loop_atmoPaddock.wav"}};
        mp.SetActive(true);
        // One frame lets both players start. The log is cleared afterwards, so play counts hold
        // only what the test itself caused.
        Frames(1);
        recorder().ClearLog();
    }
    void TearDown() override {
        // The players go first, so none of them is alive when the static switches change back.
        world.reset();
        Settings::ResetSwitches();
    }

    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(dt, dt);
    }
    engine::NullAudioBackend& recorder() { return *engine::AudioSystem::Of(*world).recorder(); }
    int Plays(const std::string& clip) { return recorder().PlayCount(clip); }
    // The id has to be in the loop table above, since the result is dereferenced unchecked.
    const MusicInfo& Info(LoopSoundID id) { return *MusicPlayer::GetInfo(id); }
    float Volume(LoopSoundID id) {
        engine::AudioSource* s = music->SourceOf(Info(id));
        // -1 cannot be a real volume, so a loop without a source is told apart from one faded down
        // to 0.
        return s ? s->volume : -1.0f;
    }
    void SwitchSounds(bool on) {
        // The flag is set before the event is raised, so a listener that reads the flag sees the
        // new state.
        Settings::soundsEnabled = on;
        Settings::OnSoundsEnabled.Raise(on);
    }
    void SwitchMusic(bool on) {
        Settings::musicEnabled = on;
        Settings::OnMusicEnabled.Raise(on);
    }
};

TEST_F(AudioPlayersTest, EffectsPlayOnlyWithTheSoundSwitchOnAndNeverLater) {
    EXPECT_TRUE(sounds->Play(SoundID::buttonClick));
    EXPECT_EQ(Plays("click"), 1);

    SwitchSounds(false);
    EXPECT_FALSE(sounds->Play(SoundID::buttonClick));
    sounds->PlayWithDelay(SoundID::buttonClick, 0.1f);
    // 10 frames are 0.2 s, so the 0.1 s delay runs out while sound is off. The frames after
    // switching on would reveal a sound that had only been postponed.
    Frames(10);
    SwitchSounds(true);
    Frames(10);
    EXPECT_EQ(Plays("click"), 1) << "a sound asked for while muted is not kept for later";
}

TEST_F(AudioPlayersTest, UnknownIdsAndMissingClipsPlayNothingAndSaySo) {
    engine::LogCapture log;
    EXPECT_FALSE(sounds->Play(SoundID::undef));
    EXPECT_FALSE(sounds->Play(SoundID::wheelJackpot));
    EXPECT_FALSE(sounds->Play(SoundID::bad));
    // The two failures have their own messages: an id missing from the table, and an entry that is
    // there but has nothing to play.
    EXPECT_TRUE(log.Contains("SoundPlayer: id unknown: wheelJackpot"));
    EXPECT_TRUE(log.Contains("SoundPlayer - Play: no source & no clip for bad"));
    EXPECT_TRUE(recorder().log().empty());
}

TEST_F(AudioPlayersTest, ADedicatedSourceIsMadeOnceAndRestartsOnEachPlay) {
    EXPECT_FALSE(sounds->IsPlaying(SoundID::horseBrush));
    EXPECT_TRUE(sounds->Play(SoundID::horseBrush));
    engine::GameObject* source = sounds->Entry(SoundID::horseBrush)->source.get();
    ASSERT_NE(source, nullptr);
    // The second play reuses the same source object, yet the backend has to count a new start.
    EXPECT_TRUE(sounds->Play(SoundID::horseBrush));
    EXPECT_EQ(sounds->Entry(SoundID::horseBrush)->source.get(), source);
    EXPECT_EQ(Plays("horse_brush"), 2);
    EXPECT_EQ(sounds->Entry(SoundID::buttonClick)->source.get(), nullptr)
        << "one-shots share the player's source";
}

TEST_F(AudioPlayersTest, AMusicLoopCrossFadesFromTheRunningOneOverTheFadeTimes) {
    MusicPlayer::Play(LoopSoundID::mainTheme, false);
    EXPECT_FLOAT_EQ(Volume(LoopSoundID::mainTheme), 1.0f);
    // Both loops are of the music type, so starting this one also fades out the main theme.
    MusicPlayer::Play(LoopSoundID::parcourThemeParis, true);
    Frames(25); // half a second of the one-second fades
    EXPECT_NEAR(Volume(LoopSoundID::mainTheme), 0.5f, 0.03f);
    EXPECT_NEAR(Volume(LoopSoundID::parcourThemeParis), 0.25f, 0.02f) << "half of its own full volume 0.5";
    // Asking again during the fade-in does not hurry it.
    MusicPlayer::Play(LoopSoundID::parcourThemeParis, true);
    Frames(1);
    // One more 0.02 s frame takes progress from 0.50 to 0.52. A restarted fade would be near 0.02,
    // a hurried one at 1.
    EXPECT_NEAR(Info(LoopSoundID::parcourThemeParis).progress, 0.52f, 0.02f);
    // That makes 52 frames or 1.04 s in all, just past the one-second fades.
    Frames(26);
    EXPECT_EQ(Info(LoopSoundID::mainTheme).source.get(), nullptr) << "a faded-out loop gives up its source";
    EXPECT_FLOAT_EQ(Volume(LoopSoundID::parcourThemeParis), 0.5f);
    EXPECT_EQ(music->fadingCount(), 0u);
    // An atmosphere is another kind: it plays beside the music.
    MusicPlayer::Play(LoopSoundID::atmoPaddock, false);
    EXPECT_EQ(music->Playing(),
              (std::vector<LoopSoundID>{LoopSoundID::parcourThemeParis, LoopSoundID::atmoPaddock}));
}

TEST_F(AudioPlayersTest, StopWithoutFadingRemovesTheSourceAtOnce) {
    MusicPlayer::Play(LoopSoundID::mainTheme, true);
    Frames(5);
    // The loop is still fading in after 0.1 s. Stopping without a fade has to end that too, with
    // no frame in between.
    MusicPlayer::Stop(LoopSoundID::mainTheme, false);
    EXPECT_EQ(Info(LoopSoundID::mainTheme).source.get(), nullptr);
    MusicPlayer::Play(LoopSoundID::atmoPaddock, false);
    // Stops by type instead of by id. At 0.5 s the source must still exist; after 30 more frames,
    // 1.1 s in all, it must be gone.
    MusicPlayer::Stop(LoopSoundType::atmo, true);
    Frames(25);
    EXPECT_NE(Info(LoopSoundID::atmoPaddock).source.get(), nullptr) << "still fading out";
    Frames(30);
    EXPECT_EQ(Info(LoopSoundID::atmoPaddock).source.get(), nullptr);
}

TEST_F(AudioPlayersTest, SwitchesPauseTheirLoopsAndTurningThemOnRestoresTheCurrentOne) {
    SwitchMusic(false);
    MusicPlayer::Play(LoopSoundID::mainTheme, false);
    EXPECT_NE(Info(LoopSoundID::mainTheme).source.get(), nullptr);
    EXPECT_EQ(Plays("music_mainTheme"), 0) << "made, but silent while music is off";
    // Switching on starts the loop that was asked for while music was off, unlike a one-shot
    // effect, which is lost.
    SwitchMusic(true);
    EXPECT_EQ(Plays("music_mainTheme"), 1);

    MusicPlayer::Play(LoopSoundID::atmoPaddock, false);
    // Atmosphere loops obey the sound switch and not the music switch.
    SwitchSounds(false);
    engine::AudioSource* atmo = music->SourceOf(Info(LoopSoundID::atmoPaddock));
    ASSERT_NE(atmo, nullptr);
    EXPECT_FALSE(atmo->isPlaying());
    EXPECT_TRUE(music->SourceOf(Info(LoopSoundID::mainTheme))->isPaused() == false)
        << "the sound switch leaves music alone";
    SwitchSounds(true);
    // At least one, because this test leaves open whether the loop resumes or starts anew.
    EXPECT_GE(Plays("loop_atmoPaddock"), 1);
    EXPECT_EQ(music->Playing(), (std::vector<LoopSoundID>{LoopSoundID::mainTheme, LoopSoundID::atmoPaddock}));
}

TEST_F(AudioPlayersTest, ASecondLoopPlayerStaysUnregistered) {
    engine::LogCapture log;
    engine::GameObject& other = world->CreateObject("Other");
    // The object is active, so the component registers, or fails to, as it is added. The first
    // player has to stay the instance that the static calls use.
    other.AddComponent<MusicPlayer>();
    EXPECT_EQ(MusicPlayer::instance(), music);
    EXPECT_TRUE(log.Contains("MusicPlayer: already instantiated!"));
}

} // namespace
