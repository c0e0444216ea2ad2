#pragma once
// Scene-wide look: ambient light, distance fog and the sky. Process-wide like the screen size;
// scenes set it when they load, through a RenderEnvironment component. A scene's own sky colour
// replaces every camera's background, so each location can have its own weather with the one
// shared camera rig.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    bool ownSky = false; // when false, each camera clears to its own background colour
    Color sky{0.55f, 0.79f, 0.95f, 1.0f};

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    static void Reset() { Current() = RenderSettings{}; }
};

// A scene's lighting and fog, applied when it becomes live (the last one enabled wins).
class RenderEnvironment : public Component {
public:
    RenderSettings settings;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override { RenderSettings::Current() = settings; }
};

} // namespace engine
