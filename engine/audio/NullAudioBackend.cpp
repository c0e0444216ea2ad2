/*
 * Plays nothing and records voice calls in m_log, where PlayCount can look them up. m_voiceClips
 * remembers which clip a voice was started with, so that later entries can carry its name too.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::Record(AudioLogEntry entry) {
    // Entries without a clip take it from the voice's latest Start, since later matches overwrite
    // earlier ones.
    if (entry.clip.empty())
        for (const auto& [voice, clip] : m_voiceClips)
            if (voice == entry.voice) entry.clip = clip;
    // A full log drops its oldest quarter at once, so PlayCount sees only what is left.
    if (m_log.size() >= kMaxEntries) m_log.erase(m_log.begin(), m_log.begin() + kMaxEntries / 4);
    m_log.push_back(std::move(entry));
}

void NullAudioBackend::Start(int voice, const AudioClip& clip, float volume, bool loop,
                             const std::string& source) {
    m_voiceClips.emplace_back(voice, clip.name);
    if (m_voiceClips.size() > 256) m_voiceClips.erase(m_voiceClips.begin());
    Record({AudioLogEntry::Action::Play, voice, clip.name, source, volume, loop});
}

void NullAudioBackend::Stop(int voice) {
    // Recorded before the erase, or the entry could no longer find its clip name.
    Record({AudioLogEntry::Action::Stop, voice, {}, {}, 0.0f, false});
    std::erase_if(m_voiceClips, [voice](const auto& v) { return v.first == voice; });
}

void NullAudioBackend::Pause(int voice) {
    Record({AudioLogEntry::Action::Pause, voice, {}, {}, 0.0f, false});
}
void NullAudioBackend::Resume(int voice) {
    Record({AudioLogEntry::Action::Resume, voice, {}, {}, 0.0f, false});
}
void NullAudioBackend::SetVolume(int voice, float volume) {
    Record({AudioLogEntry::Action::Volume, voice, {}, {}, volume, false});
}

int NullAudioBackend::PlayCount(const std::string& clipName) const {
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const AudioLogEntry& e) {
        return e.action == AudioLogEntry::Action::Play && e.clip == clipName;
    }));
}

} // namespace engine
