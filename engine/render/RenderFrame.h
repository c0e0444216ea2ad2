#pragma once
// One frame as the renderer sees it: per camera the matrices, the sun, the fog and the lists of
// things to draw, then the UI on top. Built by RenderStage from the live render components, so
// every backend draws the same thing and the null backend can be inspected by tests.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    Material material; // a copy: the frame stays valid whatever happens to the scene afterwards
    Mat4 model{1.0f};
    float viewDepth = 0.0f; // for sorting transparent draws back to front
    bool castShadows = true;
    std::string objectName; // only for backends that inspect frames (FrameDetail::Inspect)
};

struct LineDraw {
    std::vector<Vec3> points; // world space
    std::vector<Color> colors;
    std::vector<float> widths;
    bool loop = false;
};

struct ParticleDraw {
    Vec3 position{0.0f};
    float size = 0.1f;
    Color color;
};

struct CameraPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Color clearColor;
    bool clear = true;
    uint32_t cullingMask = 0xffffffffu;
    Vec3 lightDirection{0.3f, -1.0f, 0.4f}; // the way light travels
    Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 1.0f;
    std::vector<MeshDraw> meshes; // opaque first in submission order, then transparent far to near
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;
};

struct RenderFrame {
    int width = 0, height = 0;
    std::vector<CameraPass> passes;
    const UiDrawList* ui = nullptr; // owned by the render stage, valid during the draw call
    size_t drawCallEstimate() const;
};

// Where frames go. A backend draws into whatever surface the platform made current.
// How much of a frame a backend needs: none (it draws nothing, so the render stage builds
// nothing), what is drawn, or that plus each draw's object name (tests that read the picture).
enum class FrameDetail { None, Draw, Inspect };

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual FrameDetail frameDetail() const { return FrameDetail::Draw; }
    virtual void Draw(const RenderFrame& frame) = 0;
    // Reads back the picture last drawn and writes it as a PNG; false (with a log line) when the
    // backend has no pixels or the file could not be written.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Draw calls issued by the last Draw (meshes after merging, lines, particle batches, UI).
    virtual size_t lastDrawCalls() const = 0;
};

} // namespace engine
