#pragma once
// SceneSpecificData: the settings of one location scene: its music, atmosphere and crowd sounds,
// and the course indices on which boosters cannot be chosen. One per location scene, published
// as instance while it exists; all fields are authored.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <string>
#include <vector>

class SceneSpecificData : public engine::Component {
public:
    // Set at creation, cleared at destruction.
    static inline SceneSpecificData* instance = nullptr;
    std::string courseID;
    std::vector<int32_t> boosterDisabledIndeces;
    std::string idMusic;
    std::string idAtmo;
    std::string idEditorAtmo;
    std::string idCheerSound1;
    std::string idCheerSound2;

    void VisitFields(engine::FieldArchive& a) override;

    static void PlayMusic(bool play, bool fade);
    static void PlayAtmo(bool editor, bool fade);
    static void PlayCheerSound(int32_t level);
    static bool CheckBoosterEnabled(int32_t index);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
};
