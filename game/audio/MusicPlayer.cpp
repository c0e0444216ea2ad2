/*
 * Runs the looping sounds from a table, where each entry holds its wanted state (play), its fade
 * position (progress) and, while needed, a source object. Play and Stop only set the wanted state
 * and queue the entry; Fade then moves progress towards it each frame, and SetProgress turns
 * progress into volume and destroys a source that has faded out. The static calls act on the one
 * registered player. Changes to the sound and music switches pause or resume sources without
 * touching play or progress.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "game/services/components/Instantiater.h"
#include "game/session/settings/Settings.h"

#include <algorithm>

void MusicInfo::VisitFields(engine::FieldArchive& a) {
    a("editorName", editorName);
    a("id", id);
    a("type", type);
    a("sound", sound);
    a("volume", volume);
}

void MusicPlayer::VisitFields(engine::FieldArchive& a) {
    a("sounds", sounds);
    a("timeFadeIn", timeFadeIn);
    a("timeFadeOut", timeFadeOut);
    a("sourceTemplate", sourceTemplate);
}

void MusicPlayer::OnCreated() {
    if (!sourceTemplate)
        engine::Log::Error("MusicPlayer: no source template; loops cannot play");
    else
        sourceTemplate->SetActive(false);
    // A second player keeps its table but never becomes the target of the static calls, and
    // OnStarted and OnFrame skip it too.
    if (s_instance) {
        engine::Log::Error("MusicPlayer: already instantiated!");
        return;
    }
    s_instance = this;
}

void MusicPlayer::OnStarted() {
    if (s_instance != this) return;
    // The event's value is ignored because ApplySwitches reads both switches again.
    m_subscriptions += Settings::OnSoundsEnabled.Subscribe([this](bool) { ApplySwitches(); });
    m_subscriptions += Settings::OnMusicEnabled.Subscribe([this](bool) { ApplySwitches(); });
}

void MusicPlayer::OnDestroyed() {
    // The handlers capture this player, so they must be gone before it is.
    m_subscriptions.Clear();
    if (s_instance == this) s_instance = nullptr;
}

MusicInfo* MusicPlayer::GetInfo(LoopSoundID id) {
    // With no player the search is skipped, and the request ends like an unknown id.
    if (s_instance)
        for (MusicInfo& info : s_instance->sounds)
            if (info.id == id) return &info;
    if (id != LoopSoundID::none)
        engine::Log::Error("MusicPlayer.GetClip: sound of type " + engine::ToString(id) + " not found!");
    return nullptr;
}

void MusicPlayer::Play(LoopSoundID id, bool fadeIn) {
    if (!s_instance) {
        engine::Log::Error("MusicPlayer.Play: instance == null");
        return;
    }
    auto it = std::find_if(s_instance->sounds.begin(), s_instance->sounds.end(),
                           [id](const MusicInfo& m) { return m.id == id; });
    if (it == s_instance->sounds.end()) {
        engine::Log::Error("MusicPlayer.Play: sound not found - " + engine::ToString(id));
        return;
    }
    s_instance->PlayLoop(*it, fadeIn);
}

void MusicPlayer::Stop(LoopSoundID id, bool fadeOut) {
    if (!s_instance) return;
    auto it = std::find_if(s_instance->sounds.begin(), s_instance->sounds.end(),
                           [id](const MusicInfo& m) { return m.id == id; });
    if (it == s_instance->sounds.end()) {
        engine::Log::Error("MusicPlayer.Stop: sound not found - " + engine::ToString(id));
        return;
    }
    s_instance->StopLoop(*it, fadeOut);
}

void MusicPlayer::Stop(LoopSoundType type, bool fadeOut) {
    if (!s_instance) return;
    for (MusicInfo& info : s_instance->sounds)
        if (info.type == type) s_instance->StopLoop(info, fadeOut);
}

void MusicPlayer::PlayLoop(MusicInfo& info, bool fadeIn) {
    for (MusicInfo& other : sounds) {
        if (&other == &info || other.type != info.type) continue;
        // Only loops that are heard need to go; a silent one has nothing to fade.
        if (!other.play && !other.source) continue;
        // The flag has to be cleared first, because SetProgress destroys the source at zero only
        // when play is off. Without a fade the old loop is therefore gone at once; with one it
        // runs out over timeFadeOut.
        other.play = false;
        if (!fadeIn) SetProgress(other, 0.0f);
        AddFading(other);
    }
    info.play = true;
    // A loop restarted while fading out still has its source, so it is not restarted from the
    // beginning: at progress 0.4 it simply climbs again from 0.4.
    if (!info.source && sourceTemplate) {
        engine::GameObject& copy = Instantiater::Instantiate(
            *sourceTemplate, sourceTemplate->transform().parent(), true, engine::ToString(info.type));
        auto* source = copy.GetComponent<engine::AudioSource>();
        if (!source) source = &copy.AddComponent<engine::AudioSource>();
        source->SetClip(info.sound);
        source->loop = true;
        info.source = &copy;
        info.progress = fadeIn ? 0.0f : 1.0f;
        source->SetVolume(info.progress * info.volume);
        // With its switch off the loop gets a source that is not started; Pause starts it once the
        // switch comes on.
        if (SwitchOn(info)) source->Play();
    }
    AddFading(info);
}

void MusicPlayer::StopLoop(MusicInfo& info, bool fadeOut) {
    info.play = false;
    if (!fadeOut) SetProgress(info, 0.0f);
    AddFading(info);
}

void MusicPlayer::AddFading(MusicInfo& info) {
    // The index comes from the entry's address, so info must be an element of sounds, and the
    // table must not be reordered or shrunk while fades are queued.
    const auto index = static_cast<size_t>(&info - sounds.data());
    // An entry queued twice would fade at double speed.
    if (std::find(m_fading.begin(), m_fading.end(), index) == m_fading.end()) m_fading.push_back(index);
}

engine::AudioSource* MusicPlayer::SourceOf(const MusicInfo& info) const {
    return info.source ? info.source->GetComponent<engine::AudioSource>() : nullptr;
}

void MusicPlayer::SetProgress(MusicInfo& info, float p) {
    info.progress = std::clamp(p, 0.0f, 1.0f);
    if (engine::AudioSource* source = SourceOf(info)) source->SetVolume(info.progress * info.volume);
    // An entry whose play flag is set keeps its source even at zero volume, since a fade-in starts
    // there.
    if (!info.play && info.progress <= 0.0f && info.source) {
        engine::GameObject* go = info.source.get();
        info.source = nullptr;
        world().Destroy(*go);
    }
}

void MusicPlayer::Fade(float deltaTime) {
    // Walking backwards lets a finished entry be erased without shifting those still to be
    // visited.
    for (size_t k = m_fading.size(); k-- > 0;) {
        MusicInfo& info = sounds[m_fading[k]];
        // With a fade-out time of 2 seconds, a frame of 0.1 seconds lowers progress by 0.05. The
        // small minimum keeps a fade time of zero from dividing by zero and ends the fade
        // practically at once.
        const float step =
            info.play ? deltaTime / std::max(timeFadeIn, 1e-4f) : -deltaTime / std::max(timeFadeOut, 1e-4f);
        SetProgress(info, info.progress + step);
        // A fade-in ends at full progress, a fade-out when SetProgress has dropped the source.
        const bool over = info.play ? info.progress >= 1.0f : !info.source;
        if (over) m_fading.erase(m_fading.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void MusicPlayer::OnFrame() {
    if (s_instance != this || m_fading.empty()) return;
    Fade(time().deltaTime());
}

bool MusicPlayer::SwitchOn(const MusicInfo& info) const {
    return info.isMusic() ? Settings::musicEnabled : Settings::soundsEnabled;
}

void MusicPlayer::Pause(bool pauseSounds, bool pauseMusic) {
    if (!s_instance) return;
    for (MusicInfo& info : s_instance->sounds) {
        engine::AudioSource* source = s_instance->SourceOf(info);
        if (!source) continue;
        const bool pause = info.isMusic() ? pauseMusic : pauseSounds;
        if (pause)
            source->Pause();
        else if (source->isPaused())
            source->UnPause();
        else if (!source->isPlaying())
            source->Play();
    }
}

void MusicPlayer::ApplySwitches() {
    Pause(!Settings::soundsEnabled, !Settings::musicEnabled);
}

std::vector<LoopSoundID> MusicPlayer::Playing() const {
    std::vector<LoopSoundID> out;
    // A loop paused by its switch still counts, while one that is fading out does not.
    for (const MusicInfo& info : sounds)
        if (info.play && info.source) out.push_back(info.id);
    return out;
}
