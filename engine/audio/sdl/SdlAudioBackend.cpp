#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <map>
#include <vector>

namespace engine::sdl {
namespace {
constexpr int kChannels = 32;
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

struct SdlAudioBackend::Impl {
    std::map<std::string, Mix_Chunk*> chunks; // null for files that failed to load
    std::vector<int> channelVoice = std::vector<int>(kChannels, 0);

    ~Impl() {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = chunks.find(clip.path); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (auto file = Resources::Find(clip.path)) {
            chunk = Mix_LoadWAV(file->string().c_str());
            if (!chunk) Log::Warning("Audio: cannot load '" + clip.path + "': " + Mix_GetError());
        }
        chunks.emplace(clip.path, chunk);
        return chunk;
    }

    int ChannelOf(int voice) const {
        for (int c = 0; c < kChannels; ++c)
            if (channelVoice[static_cast<size_t>(c)] == voice) return c;
        return -1;
    }
};

std::unique_ptr<AudioBackend> SdlAudioBackend::Create() {
    auto muted = [](const std::string& why) -> std::unique_ptr<AudioBackend> {
        Log::Warning("Audio: no sound device (" + why + "); playing on muted");
        return std::make_unique<NullAudioBackend>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return muted(SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return muted(why);
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: SDL_mixer on ") + (driver ? driver : "?"));
    return b;
}

SdlAudioBackend::SdlAudioBackend() : m_impl(std::make_unique<Impl>()) {}
SdlAudioBackend::~SdlAudioBackend() = default;

void SdlAudioBackend::Start(int voice, const AudioClip& clip, float volume, bool loop, const std::string&) {
    Mix_Chunk* chunk = clip.available ? m_impl->ChunkFor(clip) : nullptr;
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return; // every channel busy: this one is not heard
    m_impl->channelVoice[static_cast<size_t>(channel)] = voice;
    Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::Stop(int voice) {
    const int c = m_impl->ChannelOf(voice);
    if (c < 0) return;
    m_impl->channelVoice[static_cast<size_t>(c)] = 0;
    Mix_HaltChannel(c);
}

void SdlAudioBackend::Pause(int voice) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void SdlAudioBackend::Resume(int voice) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (const int c = m_impl->ChannelOf(voice); c >= 0) Mix_Volume(c, MixVolume(volume));
}

} // namespace engine::sdl
