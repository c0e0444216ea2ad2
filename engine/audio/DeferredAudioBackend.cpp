/*
 * Runs in two states split by m_device: while it is null, voice calls only edit m_kept, and once
 * HandOver sets it they go straight to the device. Update and WaitUntilReady start the worker;
 * those two and Start can hand over, while the other voice calls do not look at the future.
 */
#include "engine/audio/DeferredAudioBackend.h"

#include <chrono>

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(Opener open) : m_open(std::move(open)) {}

void DeferredAudioBackend::BeginOpening() {
    if (!m_open) return;
    m_opening = std::async(std::launch::async, std::move(m_open));
    // A moved-from std::function may still test as set, so it is cleared to keep later Updates
    // from starting a second worker.
    m_open = nullptr;
}

void DeferredAudioBackend::Update() {
    BeginOpening();
    TryHandOver();
}

DeferredAudioBackend::~DeferredAudioBackend() {
    if (m_opening.valid()) m_opening.wait();
}

const char* DeferredAudioBackend::name() const {
    return m_device ? m_device->name() : "opening";
}

void DeferredAudioBackend::TryHandOver() {
    if (m_device || !m_opening.valid()) return;
    // A zero wait only polls, so the frame never blocks here.
    if (m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    HandOver(m_opening.get());
}

void DeferredAudioBackend::WaitUntilReady() {
    BeginOpening();
    if (m_device || !m_opening.valid()) return;
    HandOver(m_opening.get());
}

void DeferredAudioBackend::HandOver(OpenedAudio opened) {
    for (const LogEntry& note : opened.notes)
        Log::Write(note.level, note.text);
    m_device = opened.backend ? std::move(opened.backend) : std::make_unique<NullAudioBackend>();
    for (const auto& [voice, k] : m_kept) {
        // Start must come before Pause: a voice kept as Start, SetVolume 0.5, Pause is replayed as
        // Start at 0.5, then Pause.
        m_device->Start(voice, k.clip, k.volume, k.loop, k.source);
        if (k.paused) m_device->Pause(voice);
    }
    m_kept.clear();
}

void DeferredAudioBackend::Start(int voice, const AudioClip& clip, float volume, bool loop,
                                 const std::string& source) {
    // Handing over first replays the kept voices before this newer one.
    TryHandOver();
    if (m_device) return m_device->Start(voice, clip, volume, loop, source);
    m_kept[voice] = Kept{clip, volume, loop, false, source};
}

void DeferredAudioBackend::Stop(int voice) {
    if (m_device) return m_device->Stop(voice);
    m_kept.erase(voice);
}

void DeferredAudioBackend::Pause(int voice) {
    if (m_device) return m_device->Pause(voice);
    if (auto it = m_kept.find(voice); it != m_kept.end()) it->second.paused = true;
}

void DeferredAudioBackend::Resume(int voice) {
    if (m_device) return m_device->Resume(voice);
    if (auto it = m_kept.find(voice); it != m_kept.end()) it->second.paused = false;
}

void DeferredAudioBackend::SetVolume(int voice, float volume) {
    if (m_device) return m_device->SetVolume(voice, volume);
    if (auto it = m_kept.find(voice); it != m_kept.end()) it->second.volume = volume;
}

} // namespace engine
