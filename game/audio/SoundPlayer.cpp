/*
 * Turns a SoundID into an audible effect and records the request. OnCreated builds m_sorted, a
 * lookup from id to position in `sounds`; Entry reads it for both Start and IsPlaying. Delayed,
 * static and store requests all pass through Play, which calls Start and then writes to the
 * world's SoundLog. Because m_sorted holds positions, `sounds` must not be reordered or shortened
 * after creation.
 */
#include "game/audio/SoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "game/audio/AudioSetup.h"
#include "game/services/components/Instantiater.h"
#include "game/session/settings/Settings.h"

void SoundInfo::VisitFields(engine::FieldArchive& a) {
    a("editorID", editorID);
    a("id", id);
    a("clip", clip);
    a("source", source);
    a("instantiateSource", instantiateSource);
    a("volume", volume);
}

void SoundPlayer::VisitFields(engine::FieldArchive& a) {
    a("sounds", sounds);
    a("sourceTemplate", sourceTemplate);
}

void SoundPlayer::OnCreated() {
    if (!s_instance) s_instance = this;
    m_audioSource = GetComponent<engine::AudioSource>();
    if (!m_audioSource) m_audioSource = &gameObject().AddComponent<engine::AudioSource>();
    if (sourceTemplate) sourceTemplate->SetActive(false);
    m_sorted.fill(0);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const auto index = static_cast<int32_t>(sounds[i].id);
        // Ids outside the table cannot be played by anyone; a later entry replaces an earlier one.
        if (index < 0 || index >= static_cast<int32_t>(SoundID::COUNT)) {
            engine::Log::Warning("SoundPlayer: sound entry '" + sounds[i].editorID + "' has no valid id");
            continue;
        }
        // Stored as position plus one, so that 0 can mean "no entry". If sounds[0] has id
        // buttonClick (1), m_sorted[1] becomes 1 and Entry returns sounds[1 - 1].
        m_sorted[static_cast<size_t>(index)] = static_cast<int>(i) + 1;
    }
}

void SoundPlayer::OnDestroyed() {
    // A second player that goes away must not clear the pointer to the first.
    if (s_instance == this) s_instance = nullptr;
}

const SoundInfo* SoundPlayer::Entry(SoundID id) const {
    const auto index = static_cast<int32_t>(id);
    if (index < 0 || index >= static_cast<int32_t>(SoundID::COUNT)) return nullptr;
    const int at = m_sorted[static_cast<size_t>(index)];
    return at ? &sounds[static_cast<size_t>(at - 1)] : nullptr;
}

bool SoundPlayer::Play(SoundID id) {
    const bool played = Start(id);
    // Every request is kept in order, heard or not, so scripts and tests can follow a ride.
    if (id != SoundID::undef)
        SoundLog::Of(world()).Add({SoundRecord::Kind::sound, std::string(engine::ToName(id)), played});
    return played;
}

// The sound switch is tested before the lookup, so an unknown id is reported only while sounds are
// on.
bool SoundPlayer::Start(SoundID id) {
    if (!Settings::soundsEnabled || !m_audioSource || id == SoundID::undef) return false;
    const SoundInfo* found = Entry(id);
    if (!found) {
        engine::Log::Error("SoundPlayer: id unknown: " + engine::ToString(id));
        return false;
    }
    // The cast lets the source made below be stored in the table entry itself; the next call finds
    // it and makes no second copy.
    SoundInfo& entry = const_cast<SoundInfo&>(*found);
    if (entry.instantiateSource && !entry.source && sourceTemplate) {
        engine::GameObject& copy =
            Instantiater::Instantiate(*sourceTemplate, &transform(), true, "Sound_" + engine::ToString(id));
        entry.source = &copy;
    }
    if (entry.source) {
        auto* source = entry.source->GetComponent<engine::AudioSource>();
        if (!source) source = &entry.source->AddComponent<engine::AudioSource>();
        // With no clip in the entry, the source plays the clip it already has.
        if (!entry.clip.empty()) source->SetClip(entry.clip);
        source->volume = entry.volume;
        source->Play();
        return true;
    }
    if (entry.clip.empty()) {
        engine::Log::Warning("SoundPlayer - Play: no source & no clip for " + engine::ToString(id));
        return false;
    }
    m_audioSource->PlayOneShot(entry.clip, entry.volume);
    return true;
}

// Waits first and then calls Play, so the sound switch is read, and the log written, when the
// delay ends.
engine::Routine SoundPlayer::Delayed(SoundID id, float seconds) {
    co_await engine::WaitSeconds(seconds);
    Play(id);
}

void SoundPlayer::PlayWithDelay(SoundID id, float seconds) {
    StartRoutine(Delayed(id, seconds));
}

// One-shots on the shared source cannot be told apart by id, so they give false even while they
// are heard.
bool SoundPlayer::IsPlaying(SoundID id) const {
    const SoundInfo* entry = Entry(id);
    if (!entry || !entry->source) return false;
    const auto* source = entry->source->GetComponent<engine::AudioSource>();
    return source && source->isPlaying();
}

void SoundPlayer::PlayStoreSound(int32_t storeSound) {
    if (storeSound == 1 || storeSound == 2) {
        Play(SoundID::buttonClick);
        return;
    }
    engine::Log::Warning("SoundPlayer.OnStoreSound: undefined sound " + std::to_string(storeSound));
}
