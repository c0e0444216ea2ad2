#pragma once
// SceneTypeSetter: sits on one object of every scene and tells the rest of the game which kind of
// scene is running. Lives with its scene; the process-wide value keeps the last scene's kind.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "game/session/scene/SceneTypes.h"

class SceneTypeSetter : public engine::Component {
public:
    SceneType type = SceneType::undef;
    static inline SceneType currentType = SceneType::undef;

    // Content files call it "sceneType": "type" names the component itself there.
    void VisitFields(engine::FieldArchive& a) override { a("sceneType", type); }

protected:
    void OnCreated() override { currentType = type; }
};

// DontDestroyOnLoad: marks its object to outlive scene loads once the scene runs, then removes
// itself. Used on the persistent UI and on other objects that must survive a scene change.
class DontDestroyOnLoad : public engine::Component {
protected:
    void OnStarted() override;
};
