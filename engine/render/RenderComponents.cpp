/*
 * Adds the render component types to the shared component registry under the names that content
 * uses for them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    // The string is the key, not the C++ type name, so a class can be renamed freely, while
    // changing the string breaks content that uses the old one.
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshFilter>("MeshFilter");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<StaticBatchRoot>("StaticBatchRoot");
    r.Register<RenderEnvironment>("RenderEnvironment");
    r.Register<WorldText>("WorldText");
}

} // namespace engine
