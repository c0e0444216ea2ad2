/*
 * Loads SDL2_mixer at run time and plays voices on its channels. Open goes through library, audio
 * subsystem and device in that order and returns either a backend or a null one with a note saying
 * why. Create logs the notes and falls back to NullAudioBackend, while CreateInBackground gives
 * Open to a DeferredAudioBackend, which does both at its hand-over. An open backend keeps its
 * state in Impl, where channelVoice links the caller's voice ids to mixer channels.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <vector>

namespace engine::sdl {
namespace {
constexpr int kChannels = 32;
// The library's ABI name: the same for every SDL2_mixer 2.x.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Clamps to 0..1 before scaling; with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The few mixer calls the backend makes, found in the library once it is opened.
struct Mixer {
    // decltype takes just the type from the SDL_mixer header, so naming the function here creates
    // no link dependency.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
};

// Null (and why) when the library or one of its calls is missing. Opened once per process and
// never closed: its codecs keep threads and atexit handlers.
const Mixer* LoadMixer(std::string& why) {
    static std::once_flag once;
    static Mixer mixer;
    static std::string error;
    // call_once lets several threads ask at the same time, and a failure is final: later calls
    // return the same error without another try.
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here, where it can be reported, and not at a
        // first call during play.
        void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            error = std::string("cannot load ") + kMixerLibrary + ": " + (e ? e : "?");
            return;
        }
        bool complete = true;
        // Casts the address to the slot's own function type. If several symbols are missing, the
        // error names the last one.
        auto find = [&](auto& slot, const char* symbol) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, symbol));
            if (!slot) {
                complete = false;
                error = std::string(kMixerLibrary) + " has no " + symbol;
            }
        };
        find(mixer.OpenAudio, "Mix_OpenAudio");
        find(mixer.AllocateChannels, "Mix_AllocateChannels");
        find(mixer.CloseAudio, "Mix_CloseAudio");
        find(mixer.LoadWAV, "Mix_LoadWAV");
        find(mixer.FreeChunk, "Mix_FreeChunk");
        find(mixer.PlayChannel, "Mix_PlayChannel");
        find(mixer.HaltChannel, "Mix_HaltChannel");
        find(mixer.Pause, "Mix_Pause");
        find(mixer.Resume, "Mix_Resume");
        find(mixer.Volume, "Mix_Volume");
        // All or nothing: clearing the table also clears OpenAudio, which the return below tests
        // as the sign of success.
        if (!complete) mixer = Mixer{};
    });
    why = error;
    return mixer.OpenAudio ? &mixer : nullptr;
}
} // namespace

struct SdlAudioBackend::Impl {
    const Mixer& mix;
    std::map<std::string, Mix_Chunk*> chunks; // null for files that failed to load
    // Indexed by mixer channel; 0 marks a channel without a voice.
    std::vector<int> channelVoice = std::vector<int>(kChannels, 0);

    explicit Impl(const Mixer& m) : mix(m) {}
    ~Impl() {
        // Channels stop before their chunks are freed, and the chunks are freed while the device
        // is still open. The subsystem goes last, in reverse order of Open.
        mix.HaltChannel(-1);
        for (auto& [path, chunk] : chunks)
            if (chunk) mix.FreeChunk(chunk);
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = chunks.find(clip.path); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (auto file = Resources::Find(clip.path)) {
            chunk = mix.LoadWAV(file->string().c_str());
            if (!chunk) Log::Warning("Audio: cannot load '" + clip.path + "': " + SDL_GetError());
        }
        // Failures are stored as null too, so a bad file is tried and warned about once, not at
        // every Start.
        chunks.emplace(clip.path, chunk);
        return chunk;
    }

    int ChannelOf(int voice) const {
        for (int c = 0; c < kChannels; ++c)
            if (channelVoice[static_cast<size_t>(c)] == voice) return c;
        return -1;
    }
};

OpenedAudio SdlAudioBackend::Open() {
    OpenedAudio out;
    // Moves out into the result, so the caller must return at once and not touch it again.
    auto muted = [&out](const std::string& why) {
        out.notes.push_back({LogLevel::Warning, "Audio: no sound device (" + why + "); playing on muted"});
        return std::move(out);
    };
    std::string why;
    const Mixer* mix = LoadMixer(why);
    if (!mix) return muted(why);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return muted(SDL_GetError());
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since that may replace SDL's error text.
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return muted(why);
    }
    // Must match the size of channelVoice, which is indexed by the channel numbers the mixer
    // returns.
    mix->AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    // Impl is made only after the device opened, because its destructor closes it.
    b->m_impl = std::make_unique<Impl>(*mix);
    const char* driver = SDL_GetCurrentAudioDriver();
    out.notes.push_back({LogLevel::Info, std::string("Audio: SDL_mixer on ") + (driver ? driver : "?")});
    out.backend = std::move(b);
    return out;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::Create() {
    OpenedAudio opened = Open();
    for (const LogEntry& note : opened.notes)
        Log::Write(note.level, note.text);
    if (!opened.backend) return std::make_unique<NullAudioBackend>();
    return std::move(opened.backend);
}

std::unique_ptr<AudioBackend> SdlAudioBackend::CreateInBackground() {
    return std::make_unique<DeferredAudioBackend>(&SdlAudioBackend::Open);
}

SdlAudioBackend::SdlAudioBackend() = default;
SdlAudioBackend::~SdlAudioBackend() = default;

void SdlAudioBackend::Start(int voice, const AudioClip& clip, float volume, bool loop, const std::string&) {
    Mix_Chunk* chunk = clip.available ? m_impl->ChunkFor(clip) : nullptr;
    if (!chunk) return;
    // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    const int channel = m_impl->mix.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return; // every channel busy: this one is not heard
    m_impl->channelVoice[static_cast<size_t>(channel)] = voice;
    // A channel keeps its volume from the sound before, so each start sets it anew.
    m_impl->mix.Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::Stop(int voice) {
    const int c = m_impl->ChannelOf(voice);
    if (c < 0) return;
    // Forgetting the voice first means a later Pause or SetVolume for it finds no channel and does
    // nothing.
    m_impl->channelVoice[static_cast<size_t>(c)] = 0;
    m_impl->mix.HaltChannel(c);
}

void SdlAudioBackend::Pause(int voice) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) m_impl->mix.Pause(c);
}

void SdlAudioBackend::Resume(int voice) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) m_impl->mix.Resume(c);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) m_impl->mix.Volume(c, MixVolume(volume));
}

} // namespace engine::sdl
