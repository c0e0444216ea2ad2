/*
 * Keeps a table of live voices and mirrors each change to the backend. A voice is in m_voices from
 * Play until it is stopped or runs out, paused or not, and calls with an id that is not there do
 * nothing. Time comes only from Advance, so the backend never decides when a sound ends. The
 * backend is given the voice's volume times the master volume.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* audio = world.services().Get<AudioSystem>()) return *audio;
    auto audio = std::make_shared<AudioSystem>();
    // Later calls find this instance, so the world gets one audio stage.
    world.services().Provide<AudioSystem>(audio);
    world.AddStage(*audio);
    return *audio;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // m_backend is never null, so the other methods use it unchecked.
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

int AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                      const std::string& source) {
    const int id = m_nextVoice++;
    Voice v;
    // Advance reads the clip's length unchecked, so a null clip becomes an empty one of length 0.
    v.clip = clip ? clip : std::make_shared<const AudioClip>();
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    // A loop of nothing would never end; let it be over at once like any unavailable clip.
    v.loop = loop && v.clip->available && v.clip->length > 0.0f;
    // Has to come before the emplace, which moves v away.
    m_backend->Start(id, *v.clip, v.volume * m_masterVolume, v.loop, source);
    m_voices.emplace(id, std::move(v));
    return id;
}

void AudioSystem::Stop(int voice) {
    if (m_voices.erase(voice)) m_backend->Stop(voice);
}

void AudioSystem::Pause(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.paused) return;
    it->second.paused = true;
    m_backend->Pause(voice);
}

void AudioSystem::Resume(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || !it->second.paused) return;
    it->second.paused = false;
    m_backend->Resume(voice);
}

void AudioSystem::SetVolume(int voice, float volume) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->SetVolume(voice, it->second.volume * m_masterVolume);
}

bool AudioSystem::IsPlaying(int voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && !it->second.paused;
}

bool AudioSystem::IsPaused(int voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && it->second.paused;
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    // Voices store their own volume unscaled, so 0.8 goes out as 0.4 at master 0.5 and returns to
    // 0.8 at master 1.
    for (const auto& [id, v] : m_voices)
        m_backend->SetVolume(id, v.volume * m_masterVolume);
}

void AudioSystem::Advance(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    // Collected first, because Stop erases from the map being walked. With steps of 0.4, a clip of
    // 1 second ends on the third (1.2); one of length 0 ends on the first, even when that step is
    // 0.
    std::vector<int> ended;
    for (auto& [id, v] : m_voices) {
        if (v.paused) continue;
        v.elapsed += realSeconds;
        if (v.loop) continue;
        if (v.elapsed >= v.clip->length) ended.push_back(id);
    }
    std::sort(ended.begin(), ended.end()); // the backend hears about them in a fixed order
    for (int id : ended)
        Stop(id);
}

void AudioSystem::Render(World& world) {
    m_backend->Update();
    Advance(world.time().unscaledDeltaTime());
}

} // namespace engine
