/*
 * Feeds the authored ids of the current location scene to the music and sound services. The static
 * calls need no reference to the component: they go through instance, which is set on creation,
 * and use its world to find the services. Without an instance the sound calls log an error and do
 * nothing.
 */
#include "game/session/scene/SceneSpecificData.h"

#include "engine/core/Log.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/ISoundPlayer.h"

#include <algorithm>

void SceneSpecificData::VisitFields(engine::FieldArchive& a) {
    a("courseID", courseID);
    a("boosterDisabledIndeces", boosterDisabledIndeces);
    a("idMusic", idMusic);
    a("idAtmo", idAtmo);
    a("idEditorAtmo", idEditorAtmo);
    a("idCheerSound1", idCheerSound1);
    a("idCheerSound2", idCheerSound2);
}

void SceneSpecificData::OnCreated() {
    instance = this;
}

void SceneSpecificData::OnDestroyed() {
    // Compare before clearing: if the next scene's component was created before this one is
    // destroyed, instance already points to the newer one and must stay.
    if (instance == this) instance = nullptr;
}

void SceneSpecificData::PlayMusic(bool play, bool fade) {
    if (!instance) {
        engine::Log::Error("SceneSpecificData.PlayMusic: no instance set!");
        return;
    }
    IMusicPlayer& music = GameServices::Get<IMusicPlayer>(instance->world());
    if (play)
        music.Play(instance->idMusic, fade);
    else
        music.Stop(instance->idMusic, fade);
}

void SceneSpecificData::PlayAtmo(bool editor, bool fade) {
    if (!instance) {
        engine::Log::Error("SceneSpecificData.PlayAtmo: no instance set!");
        return;
    }
    GameServices::Get<IMusicPlayer>(instance->world())
        .Play(editor ? instance->idEditorAtmo : instance->idAtmo, fade);
}

void SceneSpecificData::PlayCheerSound(int32_t level) {
    if (!instance) {
        engine::Log::Error("SceneSpecificData.PlayCheerSound: no instance set!");
        return;
    }
    if (level < 0) return;
    // Levels 0 to 2 play the first cheer and 3 upwards the second; a negative level has already
    // returned silently.
    const std::string& id = level <= 2 ? instance->idCheerSound1 : instance->idCheerSound2;
    GameServices::Get<ISoundPlayer>(instance->world()).Play(id);
}

bool SceneSpecificData::CheckBoosterEnabled(int32_t index) {
    // No location settings means no restrictions, so every index counts as enabled.
    if (!instance) return true;
    const auto& list = instance->boosterDisabledIndeces;
    return std::find(list.begin(), list.end(), index) == list.end();
}
