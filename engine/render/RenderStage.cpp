/*
 * Turns the live render components of one world into a RenderFrame and passes it to the backend.
 * DrawNow collects the UI list first, then has BuildFrame make one pass per camera, culling meshes
 * and ordering transparent ones, and finally calls Draw. Render follows that with a pending
 * screenshot and the present step, while SaveScreenshot draws and saves at once without
 * presenting. Both share m_ui, which must stay filled until Draw returns because the frame only
 * points to it.
 */
#include "engine/render/RenderStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LiveList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Six planes with normals pointing inwards, taken from the rows of the view-projection matrix. A
// point is inside the left plane when its clip x >= -w, which means row 3 plus row 0, dotted with
// the point, is not negative; the other sides follow the same pattern.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProj) {
        const Mat4 m = glm::transpose(viewProj); // rows of viewProj
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        // Unit normals make the plane result a distance in world units, which SphereVisible can
        // compare with a radius.
        for (Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane, so one near a corner may pass
    // though nothing of it shows.
    bool SphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

bool InWorld(const Component& c, const World& world) {
    return &c.gameObject().world() == &world;
}
bool InMask(const Component& c, uint32_t mask) {
    return (mask >> c.gameObject().layer()) & 1u;
}

} // namespace

RenderFrame RenderStage::BuildFrame(World& world) const {
    RenderFrame frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    const RenderSettings& settings = RenderSettings::Current();
    const bool inspect = m_backend->frameDetail() == FrameDetail::Inspect;

    // The first live light of this world becomes the sun and later ones are ignored. Without one,
    // the pass keeps its black default light colour.
    Light* sun = nullptr;
    for (Light* l : LiveList<Light>::All())
        if (InWorld(*l, world)) {
            sun = l;
            break;
        }

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllCameras())
        if (InWorld(*c, world)) cameras.push_back(c);
    // The flag limits this to one message per stage rather than one per frame.
    if (cameras.empty() && !m_warnedNoCamera) {
        // Menus are UI only; this is worth a note, not a warning.
        Log::Info("Render: no camera is rendering; only the UI is drawn");
        m_warnedNoCamera = true;
    }

    for (Camera* cam : cameras) {
        CameraPass pass;
        pass.view = cam->viewMatrix();
        pass.projection = cam->projectionMatrix();
        pass.cameraPosition = cam->gameObject().transform().position();
        pass.clearColor = settings.ownSky ? settings.sky : cam->backgroundColor;
        pass.clear = cam->clearColor;
        pass.cullingMask = cam->cullingMask;
        pass.ambient = settings.ambient;
        pass.fog = settings.fog;
        pass.fogColor = settings.fogColor;
        pass.fogStart = settings.fogStart;
        pass.fogEnd = settings.fogEnd;
        if (sun) {
            pass.lightDirection = sun->direction();
            pass.lightColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                               sun->color.b * sun->intensity, 1.0f};
        }
        const Frustum frustum(pass.projection * pass.view);
        const Vec3 camForward = cam->gameObject().transform().forward();

        std::vector<MeshDraw> transparent;
        for (MeshRenderer* r : LiveList<MeshRenderer>::All()) {
            if (!InWorld(*r, world) || !InMask(*r, pass.cullingMask)) continue;
            const MeshFilter* filter = r->GetComponent<MeshFilter>();
            if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
            const Transform& t = r->gameObject().transform();
            MeshDraw d;
            d.model = t.localToWorldMatrix();
            const Bounds b = filter->mesh->bounds();
            const Vec3 centre = Vec3(d.model * Vec4(b.center(), 1.0f));
            const Vec3 s = t.lossyScale();
            // Radius of a sphere around the scaled bounds, using the largest axis scale: size (2,
            // 2, 2) has a half diagonal of 1.73, and scale (1, 3, 1) makes it 5.2. The absolute
            // values cover mirrored objects.
            const float radius =
                glm::length(b.size()) * 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (!frustum.SphereVisible(centre, radius)) continue;
            d.mesh = filter->mesh;
            d.material = r->drawnMaterial();
            d.viewDepth = glm::dot(centre - pass.cameraPosition, camForward);
            d.castShadows = r->castShadows;
            if (inspect) d.objectName = r->gameObject().name();
            // Fully transparent meshes aren't submitted at all.
            if (d.material.color.a <= 0.0f) continue;
            (d.material.transparent() ? transparent : pass.meshes).push_back(std::move(d));
        }
        // Stable, so draws of equal depth keep their live-list order.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
        for (MeshDraw& d : transparent)
            pass.meshes.push_back(std::move(d));

        for (LineRenderer* l : LiveList<LineRenderer>::All()) {
            if (!InWorld(*l, world) || !InMask(*l, pass.cullingMask)) continue;
            if (l->positions.size() < 2 && l->anchors.size() < 2) continue;
            LineDraw d;
            d.points = l->WorldPositions();
            // Checked again on the resolved points, since the counts above are only those of the
            // inputs.
            if (d.points.size() < 2) continue;
            d.loop = l->loop;
            const size_t n = d.points.size();
            for (size_t i = 0; i < n; ++i) {
                // Fraction by point index, not by length along the line: five points give 0, 0.25,
                // 0.5, 0.75 and 1.
                const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
                d.colors.push_back(l->ColorAt(f));
                d.widths.push_back(l->WidthAt(f));
            }
            pass.lines.push_back(std::move(d));
        }

        for (ParticleSystem* ps : LiveList<ParticleSystem>::All()) {
            if (!InWorld(*ps, world) || !InMask(*ps, pass.cullingMask)) continue;
            for (const Particle& p : ps->particles())
                pass.particles.push_back({p.position, p.size, ps->ColorOf(p)});
        }
        frame.passes.push_back(std::move(pass));
    }
    return frame;
}

void RenderStage::DrawNow(World& world) {
    m_ui.Clear();
    if (m_backend->frameDetail() == FrameDetail::None) {
        // Nothing would look at it: count the frame, build none of it.
        RenderFrame empty;
        empty.width = Screen::width();
        empty.height = Screen::height();
        m_backend->Draw(empty);
        return;
    }
    // Must run before the labels and overlays: the assignment replaces the whole list and would
    // wipe anything added earlier.
    if (UiSystem* ui = world.services().Get<UiSystem>()) m_ui = ui->BuildDrawList();
    // Labels standing in the world go under the UI, as the main camera sees them.
    if (const Camera* main = Camera::main(); main && &main->gameObject().world() == &world)
        WorldText::Prepend(*main, m_ui);
    onBuildUi.Raise(m_ui);
    RenderFrame frame = BuildFrame(world);
    frame.ui = &m_ui;
    m_backend->Draw(frame);
}

void RenderStage::Render(World& world) {
    DrawNow(world);
    if (!m_pendingShot.empty()) {
        // Taken out before the event is raised, so a handler can request another shot without it
        // being cleared here.
        const std::string path = std::move(m_pendingShot);
        m_pendingShot.clear();
        const bool ok = m_backend->SaveScreenshot(path);
        onScreenshotSaved.Raise(path, ok);
    }
    m_ui.Clear();
    if (m_present) m_present();
}

bool RenderStage::SaveScreenshot(World& world, const std::string& path) {
    DrawNow(world);
    // The draw has finished, so the list can go. A shot pending from RequestScreenshot stays
    // pending.
    m_ui.Clear();
    return m_backend->SaveScreenshot(path);
}

} // namespace engine
