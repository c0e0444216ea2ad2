/*
 * Checks how sound lengths are read from WAV bytes, how an AudioSource drives voices through the
 * world's AudioSystem, and how the backends behave without a usable device. Wav builds the test
 * files in memory; the fixture writes some to a temporary resource root and gives every test its
 * own world. Sources are stepped with Frames and judged by the log of a recording backend. The
 * deferred backend tests control when the device opens, so requests made before and after that
 * moment can be told apart.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

using namespace engine;

namespace {

// Builds a 16-bit WAV of silence. dataBytes is the size the header declares and actualData the
// number of bytes that really follow, so a smaller actualData gives a truncated file.
std::vector<uint8_t> Wav(uint32_t sampleRate, uint16_t channels, uint32_t dataBytes, size_t actualData,
                         bool extraChunk = false) {
    std::vector<uint8_t> b;
    // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data header make 36.
    u32(36 + dataBytes);
    tag("WAVE");
    if (extraChunk) {
        tag("LIST");
        u32(3); // odd size: padded to 4
        b.insert(b.end(), {1, 2, 3, 0});
    }
    tag("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(sampleRate);
    // Bytes per second, the divisor for a length: 44100 Hz mono gives 88200, so 44100 data bytes
    // last 0.5 s.
    u32(sampleRate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    b.resize(b.size() + actualData, 0);
    return b;
}

TEST(WavLengthTest, ReadsLengthsAndRefusesWhatIsNotAWav) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<float> length;
    };
    std::vector<uint8_t> badMagic = Wav(44100, 1, 100, 100);
    badMagic[0] = 'X';
    std::vector<uint8_t> hugeChunk = Wav(44100, 1, 100, 100, true);
    // The RIFF header takes 12 bytes and the LIST tag 4, so bytes 16 to 19 are that chunk's size.
    // Lowest byte first, they now read 0x7fffffff.
    hugeChunk[16] = 0xff; // the LIST chunk claims more bytes than the file has
    hugeChunk[17] = 0xff;
    hugeChunk[18] = 0xff;
    hugeChunk[19] = 0x7f;
    // A truncated file is measured by the bytes present: 88200 are declared, 44100 exist, so the
    // answer is 0.5 s and not 1 s. A zero rate leaves nothing to divide by and has no length.
    const Case cases[] = {
        {"mono half second", Wav(44100, 1, 44100, 44100), 0.5f},
        {"stereo one second", Wav(22050, 2, 88200, 88200), 1.0f},
        {"odd chunk before fmt", Wav(8000, 1, 16000, 16000, true), 1.0f},
        {"truncated data plays what is there", Wav(44100, 1, 88200, 44100), 0.5f},
        {"zero rate", Wav(0, 1, 100, 100), std::nullopt},
        {"bad magic", badMagic, std::nullopt},
        {"chunk past the end", hugeChunk, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto len = WavLength(c.bytes);
        // Stops here on a mismatch, so both optionals hold a value when they are dereferenced
        // below.
        ASSERT_EQ(len.has_value(), c.length.has_value());
        if (len) {
            EXPECT_NEAR(*len, *c.length, 1e-4f);
        }
    }
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Per process: every test runs in its own process, in parallel with the others.
        dir = std::filesystem::temp_directory_path() / ("hoofline_audio_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sounds");
        const auto write = [](const char* name, const std::vector<uint8_t>& b) {
            std::ofstream(dir / "sounds" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        };
        write("half.wav", Wav(44100, 1, 44100, 44100)); // 0.5 s
        write("tick.wav", Wav(44100, 1, 4410, 4410));   // 0.05 s
        std::ofstream(dir / "sounds" / "broken.wav") << "not a wav";
        // Clip paths such as "sounds/half.wav" are resolved against this root.
        Resources::AddRoot(dir);
    }
    static void TearDownTestSuite() {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void SetUp() override { source = &world.CreateObject("Horse").AddComponent<AudioSource>(); }
    // The recorder pointer is dereferenced unchecked, so these tests rely on the world using the
    // recording backend.
    NullAudioBackend& log() { return *AudioSystem::Of(world).recorder(); }
    // Runs n frames of dt seconds; at the default 0.1 s the half-second clip spans five frames.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt, dt);
    }

    // Static because the suite's setup fills it before a fixture exists; the world below is built
    // anew for each test and owns the object that source points into.
    static inline std::filesystem::path dir;
    World world;
    AudioSource* source = nullptr;
};

// Clips learn their length from the file's first bytes and its size; whatever the file holds,
// the answer is the one a reading of the whole file gives.
TEST_F(AudioTest, ClipLengthsReadFromTheFileHeadMatchTheWholeFile) {
    std::vector<uint8_t> longList = Wav(8000, 1, 16000, 16000);
    // A 6000-byte chunk in front of "fmt ": its headers lie past the first few kilobytes.
    std::vector<uint8_t> listChunk = {'L', 'I', 'S', 'T', 0x70, 0x17, 0, 0};
    listChunk.resize(listChunk.size() + 6000, 0);
    // Offset 12 lies just behind "WAVE", where the first chunk starts.
    longList.insert(longList.begin() + 12, listChunk.begin(), listChunk.end());
    std::vector<uint8_t> shortHead = Wav(44100, 1, 100, 100);
    // The fmt chunk's 16 bytes start at offset 20, so only 10 of them remain.
    shortHead.resize(30); // cut inside the fmt chunk
    // The music file holds 3 s of stereo at 4 bytes per sample pair, over 500 KB, so its length
    // has to come from the header and the file size.
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"music.wav", Wav(44100, 2, 44100 * 4 * 3, 44100 * 4 * 3)},
        {"truncated.wav", Wav(44100, 1, 88200, 44100)},
        {"long_list.wav", longList},
        {"short_head.wav", shortHead},
        {"zero_rate.wav", Wav(0, 1, 100, 100)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::ofstream(dir / "sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const auto clip = AudioClipLibrary::Get(std::string("sounds/") + name);
        const auto expected = WavLength(bytes);
        EXPECT_EQ(clip->available, expected.has_value());
        if (expected) {
            EXPECT_FLOAT_EQ(clip->length, *expected);
        }
    }
}

TEST_F(AudioTest, OneShotClipEndsAfterItsLengthOnTheRealClock) {
    world.time().SetTimeScale(0.0f); // a paused game still hears its sounds end
    source->SetClip("sounds/half.wav");
    source->volume = 0.7f;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s played is still inside the 0.5 s clip; two more frames make 0.6 s and carry it past
    // the end.
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    // Nobody called Stop: running out of clip is itself logged as one.
    ASSERT_EQ(log().log().size(), 2u);
    EXPECT_EQ(log().log()[0].action, AudioLogEntry::Action::Play);
    EXPECT_EQ(log().log()[0].clip, "half");
    EXPECT_EQ(log().log()[0].source, "Horse");
    EXPECT_FLOAT_EQ(log().log()[0].volume, 0.7f);
    EXPECT_EQ(log().log()[1].action, AudioLogEntry::Action::Stop);
}

TEST_F(AudioTest, PlayRestartsLoopsRunOnPauseHoldsAndDisableSilences) {
    source->SetClip("sounds/half.wav");
    source->loop = true;
    source->Play();
    Frames(3);
    source->Play(); // restart: the old voice stops
    EXPECT_EQ(log().PlayCount("half"), 2);
    // 2 s is four times the clip's length, so only looping keeps the voice alive.
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    // A paused source does not count as playing, yet it keeps its voice and can carry on without a
    // new Play.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot("sounds/tick.wav");
    source->PlayOneShot("sounds/tick.wav", 0.5f);
    // The looping voice and two one-shots: one-shots overlap and do not replace the main voice or
    // each other.
    EXPECT_EQ(AudioSystem::Of(world).voiceCount(), 3u);
    // Disabling must end the one-shots too, not just the looping clip.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Of(world).voiceCount(), 0u);
}

TEST_F(AudioTest, MissingAndBrokenClipsWarnOnceAndAreOverAtOnce) {
    LogCapture capture;
    // Emptying the library makes the clips load afresh while the capture is listening.
    AudioClipLibrary::Clear();
    source->SetClip("sounds/nowhere.wav");
    // A clip without a length must end even when looped, or the source would claim to play
    // forever.
    source->loop = true;
    source->Play();
    source->Play();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    source->SetClip("sounds/broken.wav");
    source->Play();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // One warning per bad clip, although the missing one was played twice. The count is taken
    // before the next path is tried.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    // Escaping the resource root is refused like any missing sound.
    source->SetClip("../../etc/passwd");
    EXPECT_FALSE(source->clip->available);
}

TEST_F(AudioTest, PlayOnEnableStartsEachTimeTheObjectComesBack) {
    GameObject& star = world.CreateObject("Star");
    // Inactive from the start, so the clip and the flag are both set before the first activation.
    // Two activations then give two plays.
    star.SetActive(false);
    AudioSource& s = star.AddComponent<AudioSource>();
    s.SetClip("sounds/tick.wav");
    s.playOnEnable = true;
    star.SetActive(true);
    star.SetActive(false);
    star.SetActive(true);
    EXPECT_EQ(log().PlayCount("tick"), 2);
    EXPECT_TRUE(s.isPlaying());
}

TEST(SdlAudioBackendTest, PlaysThroughTheMixerOrFallsBackToMutedWithOneWarning) {
    LogCapture capture;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = driver ? driver : "";
    // SDL's dummy driver opens without sound hardware, so the mixer path can run on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto b = sdl::SdlAudioBackend::Create();
        ASSERT_TRUE(b);
        EXPECT_STREQ(b->name(), "sdl_mixer");
        AudioClip clip;
        clip.path = "sounds/nowhere.wav"; // not loadable: silently skipped, no crash
        clip.available = true;
        b->Start(1, clip, 1.0f, false, "test");
        b->Stop(1);
        // Stopping a voice that was never started must do no harm.
        b->Stop(99);
    }
    // With an unknown driver Create still returns a backend, only a muted one. The warning count
    // covers the whole test, so the unloadable clip above must not have warned either.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto b = sdl::SdlAudioBackend::Create();
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->muted());
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains("playing on muted"));
    }
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// The device opens on a worker; what the game asked for meanwhile is heard once it is open.
TEST(DeferredAudioBackendTest, HandsTheVoicesStillPlayingToTheDeviceOnceItIsOpen) {
    LogCapture capture;
    // Holds the opener back until the test releases it, which makes the "not open yet" phase
    // certain and not a matter of timing.
    std::promise<void> deviceAnswers;
    std::shared_future<void> answered = deviceAnswers.get_future().share();
    NullAudioBackend* device = nullptr;
    DeferredAudioBackend b([answered, &device] {
        answered.wait();
        auto null = std::make_unique<NullAudioBackend>();
        // Ownership moves into the result below; this raw pointer is kept for inspection. The
        // worker writes it, so the test reads it only after WaitUntilReady.
        device = null.get();
        OpenedAudio opened;
        opened.backend = std::move(null);
        opened.notes.push_back({LogLevel::Warning, "Audio: opened late"});
        return opened;
    });
    AudioClip music, click, coin;
    music.name = "music";
    click.name = "click";
    coin.name = "coin";
    b.Start(1, music, 0.5f, true, "Music");
    b.Start(2, click, 1.0f, false, "Button");
    b.Start(3, coin, 1.0f, false, "Coin");
    b.Stop(2);  // over before the device answered: never heard
    b.Pause(3); // kept paused
    b.SetVolume(1, 0.25f);
    // With the opener still blocked, Update has to return without waiting for it.
    b.Update();
    EXPECT_FALSE(b.ready());
    EXPECT_TRUE(b.muted());
    EXPECT_STREQ(b.name(), "opening");
    EXPECT_FALSE(capture.Contains("opened late")); // the worker never logs

    deviceAnswers.set_value();
    // Blocks until the opener has returned, then the waiting voices and the opener's notes are
    // handed over on this thread.
    b.WaitUntilReady();
    ASSERT_TRUE(b.ready());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Audio: opened late"));
    const auto& log = device->log();
    // Two plays and one pause. The music starts directly at 0.25, its latest volume, with no
    // separate volume entry, and the stopped click is absent.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].action, AudioLogEntry::Action::Play);
    EXPECT_EQ(log[0].clip, "music");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(log[0].volume, 0.25f);
    EXPECT_EQ(log[1].clip, "coin");
    EXPECT_EQ(log[2].action, AudioLogEntry::Action::Pause);
    EXPECT_EQ(log[2].voice, 3);
    // From now on every request goes straight through.
    b.Stop(1);
    b.Start(4, click, 1.0f, false, "Button");
    // The stop and the new start add two entries to the earlier three. One play of "click"
    // confirms that voice 2 never reached the device.
    EXPECT_EQ(device->log().size(), 5u);
    EXPECT_EQ(device->PlayCount("click"), 1);
}

// A device that never opens leaves the game muted, with the opener's reason logged once.
TEST(DeferredAudioBackendTest, ANoDeviceAnswerPlaysOnMuted) {
    LogCapture capture;
    DeferredAudioBackend b([] {
        // The backend is left unset, which is how an opener reports that there is no device.
        OpenedAudio opened;
        opened.notes.push_back({LogLevel::Warning, "Audio: no sound device (none); playing on muted"});
        return opened;
    });
    AudioClip clip;
    b.Start(1, clip, 1.0f, true, "Music");
    b.WaitUntilReady();
    EXPECT_TRUE(b.ready());
    EXPECT_TRUE(b.muted());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    // Requests must still be accepted when no device lies behind them.
    b.Stop(1);
}

} // namespace
