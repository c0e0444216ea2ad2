/*
 * Passes the environment's settings through the archive by name; they reach the process-wide
 * settings only when the component is enabled.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/FieldArchive.h"

namespace engine {

void RenderEnvironment::VisitFields(FieldArchive& a) {
    a("ambient", settings.ambient);
    a("fog", settings.fog);
    a("fogColor", settings.fogColor);
    a("fogStart", settings.fogStart);
    a("fogEnd", settings.fogEnd);
    a("ownSky", settings.ownSky);
    a("sky", settings.sky);
}

} // namespace engine
