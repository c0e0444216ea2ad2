#pragma once
// Scene-wide look: ambient light and distance fog. Process-wide like the screen size; scenes set
// it when they load, through a RenderEnvironment component.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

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
