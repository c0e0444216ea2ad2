#include "engine/render/gl/GlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlSceneTarget.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlUiRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine::gl {
namespace {

constexpr int kShadowMapSize = 1024;
// The shadowed area is a square around the point the camera looks at: enough for the riding
// camera's view of the course, cheap enough for a software rasteriser.
constexpr float kShadowHalfExtent = 28.0f;
constexpr float kShadowFocusDistance = 18.0f;
// Round shapes whose roundness (the smallest half extent) is under this many pixels on screen are
// drawn from their coarse versions: eight segments then stay within a pixel of sixteen, and a
// software rasteriser pays for every small triangle (the horse's legs, hooves, ears and tail).
constexpr float kCoarseBelowPixels = 13.0f;

struct ColorVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

// A growable stream buffer for geometry rebuilt every frame (lines, particles).
struct StreamBuffer {
    unsigned vao = 0, vbo = 0;
    size_t capacity = 0;

    void Init() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(ColorVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ColorVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ColorVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
        glBindVertexArray(0);
    }
    void Upload(const std::vector<ColorVertex>& v) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const size_t bytes = v.size() * sizeof(ColorVertex);
        if (bytes > capacity) {
            capacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    }
    void Free() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        vao = vbo = 0;
    }
};

void SetMat4(GlProgram& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}
void SetRgb(GlProgram& p, const char* name, const Color& c) {
    glUniform3f(p.Uniform(name), c.r, c.g, c.b);
}

} // namespace

struct GlRenderBackend::Impl {
    // Mesh programs by variant: bit 0 = shadows, bit 1 = texture, bit 2 = fog; built on first use.
    static constexpr int kVariants = 8;
    GlProgram meshPrograms[kVariants];
    bool variantTried[kVariants] = {};
    GlProgram depthProgram, colorProgram;
    bool depthTried = false, colorTried = false, shadowTried = false;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlUiRenderer ui;
    StreamBuffer stream;
    std::vector<ColorVertex> scratch;
    std::vector<size_t> order;
    struct CoarseShape {
        const Mesh* fine;
        std::shared_ptr<const Mesh> coarse;
    };
    std::vector<CoarseShape> coarseShapes;
    unsigned shadowFbo = 0, shadowTexture = 0;
    bool shadows = true;
    GlSceneTarget target;  // where the 3D passes draw: multisampled, filtered or the window
    unsigned sceneFbo = 0; // bound by the target for this frame's 3D passes
    GlRenderStats stats;
    int width = 0, height = 0;
    bool drewFrame = false;

    ~Impl() {
        stream.Free();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    }

    // Only the UI program is built at once: a GL that cannot build it cannot show the game. The
    // mesh programs, the shadow map and the other programs wait for the first frame that needs
    // them, so a start that shows only menus does not pay for them (on software GL each program
    // costs a compile, and its first draw a translation to machine code, of milliseconds).
    bool Init() {
        if (!ui.Init(textures)) return false;
        stream.Init();
        return !CheckGlError("renderer set-up");
    }

    GlProgram* Built(GlProgram& program, bool& tried, const char* name, const char* vertex,
                     const char* fragment) {
        if (!tried) {
            tried = true;
            program.Build(name, vertex, fragment);
        }
        return program.id() ? &program : nullptr;
    }
    GlProgram* DepthProgram() {
        return Built(depthProgram, depthTried, "depth", shaders::kDepthVertex, shaders::kDepthFragment);
    }
    GlProgram* ColorProgram() {
        return Built(colorProgram, colorTried, "color", shaders::kColorVertex, shaders::kColorFragment);
    }

    // False (once with a warning, and shadows off from then on) when this GL has no shadow map.
    bool ShadowMapReady() {
        if (shadowTried) return shadowFbo != 0;
        shadowTried = true;
        if (!DepthProgram()) {
            Log::Warning("Render: the shadow program does not build on this GL; drawing without shadows");
            shadows = false;
            return false;
        }
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Outside the map reads as the far plane: lit, with no test in the shader.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float farDepth[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        if (!complete) {
            Log::Warning("Render: no shadow map on this GL; drawing without shadows");
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowTexture);
            shadowFbo = shadowTexture = 0;
            shadows = false;
        }
        CheckGlError("shadow map set-up");
        return shadowFbo != 0;
    }

    // The way the camera looks, in the world (the view matrix mirrors z, so its third row points
    // backwards).
    static Vec3 ViewForward(const CameraPass& pass) {
        return -glm::normalize(Vec3(pass.view[0][2], pass.view[1][2], pass.view[2][2]));
    }

    Mat4 ShadowMatrix(const CameraPass& pass) const {
        const Vec3 forward = ViewForward(pass);
        const Vec3 focus = pass.cameraPosition + forward * kShadowFocusDistance;
        const Vec3 dir = glm::length(pass.lightDirection) > 1e-6f ? glm::normalize(pass.lightDirection)
                                                                  : Vec3(0.0f, -1.0f, 0.0f);
        const Vec3 up = std::fabs(dir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Mat4 view = glm::lookAt(focus - dir * 60.0f, focus, up);
        const Mat4 proj = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent,
                                     kShadowHalfExtent, 1.0f, 140.0f);
        return proj * view;
    }

    void DrawShadowMap(const CameraPass& pass, const Mat4& lightViewProj) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        GlProgram& depth = *DepthProgram(); // ready: ShadowMapReady built it
        depth.Use();
        SetMat4(depth, "uViewProj", lightViewProj);
        const Vec3 forward = ViewForward(pass);
        const float pixelsPerUnit = PixelsPerUnit(pass);
        for (const MeshDraw& d : pass.meshes) {
            if (!d.castShadows || d.material.transparent()) continue;
            const GlMesh& m = meshes.Get(MeshFor(d, WorldSphere(d), pass, forward, pixelsPerUnit));
            if (m.indexCount == 0) continue;
            SetMat4(depth, "uModel", d.model);
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, width, height);
    }

    // A draw's bounding sphere in the world.
    struct Sphere {
        Vec3 centre;
        float radius;
    };
    static Sphere WorldSphere(const MeshDraw& d) {
        const Bounds b = d.mesh->bounds();
        const float scale = std::max(
            {glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))});
        return {Vec3(d.model * Vec4(b.center(), 1.0f)), glm::length(b.size()) * 0.5f * scale};
    }

    // Whether a bounding sphere reaches into the square the shadow map covers.
    static bool InShadowSquare(const Sphere& s, const Mat4& lightViewProj) {
        const float radius = s.radius / kShadowHalfExtent;
        const Vec4 p = lightViewProj * Vec4(s.centre, 1.0f);
        return std::fabs(p.x) <= 1.0f + radius && std::fabs(p.y) <= 1.0f + radius;
    }

    // Whether any of a bounding sphere lies deeper along the view than where the fog begins.
    static bool ReachesFog(const Sphere& s, const CameraPass& pass, const Vec3& forward) {
        return glm::dot(s.centre - pass.cameraPosition, forward) + s.radius > pass.fogStart;
    }

    // Pixels on screen per world unit at a depth of one (perspective) or at any depth (orthographic).
    float PixelsPerUnit(const CameraPass& pass) const {
        return pass.projection[1][1] * static_cast<float>(height) * 0.5f;
    }

    // The library's round shapes and their coarse versions, looked up on the first 3D frame.
    void FindCoarseShapes() {
        if (!coarseShapes.empty()) return;
        for (const char* name : {"Sphere", "Capsule", "Cylinder", "RoundedBox"})
            coarseShapes.push_back(
                {MeshLibrary::Get(name).get(), MeshLibrary::Get(std::string(name) + "Low")});
    }

    // The mesh to draw: a round library shape small on screen is drawn from its coarse version.
    const std::shared_ptr<const Mesh>& MeshFor(const MeshDraw& d, const Sphere& s, const CameraPass& pass,
                                               const Vec3& forward, float pixelsPerUnit) const {
        const CoarseShape* shape = nullptr;
        for (const CoarseShape& c : coarseShapes)
            if (c.fine == d.mesh.get() && c.coarse) shape = &c;
        if (!shape) return d.mesh;
        const bool perspective = pass.projection[2][3] != 0.0f;
        const float depth = perspective ? glm::dot(s.centre - pass.cameraPosition, forward) - s.radius : 1.0f;
        if (depth <= 0.0f) return d.mesh;
        const Vec3 size = d.mesh->bounds().size();
        const float roundness =
            0.5f * std::min({glm::length(Vec3(d.model[0])) * size.x, glm::length(Vec3(d.model[1])) * size.y,
                             glm::length(Vec3(d.model[2])) * size.z});
        return roundness * pixelsPerUnit < kCoarseBelowPixels * depth ? shape->coarse : d.mesh;
    }

    // The mesh program of a variant, or the plain one when that variant does not build.
    GlProgram* Program(int variant) {
        if (!variantTried[variant]) {
            variantTried[variant] = true;
            const std::string defines =
                std::string("#version 330 core\n") + (variant & 1 ? "#define SHADOWS\n" : "") +
                (variant & 2 ? "#define TEXTURE\n" : "") + (variant & 4 ? "#define FOG\n" : "");
            meshPrograms[variant].Build("mesh", (defines + shaders::kMeshVertex).c_str(),
                                        (defines + shaders::kMeshFragment).c_str());
        }
        if (meshPrograms[variant].id()) return &meshPrograms[variant];
        return variant == 0 ? nullptr : Program(0);
    }

    // The frame-wide uniforms of one mesh program, set when the pass first uses it.
    void SetPassUniforms(GlProgram& p, const CameraPass& pass, const Mat4& shadowMat) {
        SetMat4(p, "uViewProj", pass.projection * pass.view);
        // From the light's clip space (-1..1) to the shadow map's texture space (0..1).
        const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        SetMat4(p, "uShadowMat", toTexture * shadowMat);
        const Vec3 dir = glm::length(pass.lightDirection) > 1e-6f ? glm::normalize(pass.lightDirection)
                                                                  : Vec3(0.0f, -1.0f, 0.0f);
        SetVec3(p, "uLightDir", dir);
        SetRgb(p, "uFogColor", pass.fogColor);
        // The fog's share at a point: its depth along the view, from fogStart (none) to fogEnd (all).
        const float fogSpan = std::max(pass.fogEnd - pass.fogStart, 0.001f);
        const Vec3 perMetre = ViewForward(pass) / fogSpan;
        glUniform4f(p.Uniform("uFogPlane"), perMetre.x, perMetre.y, perMetre.z,
                    -glm::dot(pass.cameraPosition, perMetre) - pass.fogStart / fogSpan);
        glUniform1i(p.Uniform("uTexture"), 0);
        glUniform1i(p.Uniform("uShadowMap"), 1);
    }

    // Lit draws mix the sky and the sun by the vertex's weights; unlit ones get weights (1, 0),
    // which turn into their own colour with a white sky and a black sun.
    void SetLitUniforms(GlProgram& p, const CameraPass& pass, bool lit) {
        static const Color white{1.0f, 1.0f, 1.0f, 1.0f}, black{0.0f, 0.0f, 0.0f, 1.0f};
        SetRgb(p, "uAmbient", lit ? pass.ambient : white);
        SetRgb(p, "uLightColor", lit ? pass.lightColor : black);
        glUniform1i(p.Uniform("uLit"), lit ? 1 : 0);
    }

    void DrawMeshes(const CameraPass& pass, bool withShadows, const Mat4& shadowMat) {
        bool ready[kVariants] = {};
        int litState[kVariants]; // per program: -1 not set yet, else whether its uniforms say lit
        std::fill(std::begin(litState), std::end(litState), -1);
        int current = -1;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        bool blending = false;
        // Opaque closed solids are drawn without their inner faces; a mirroring model matrix
        // turns the winding on screen, so its front faces are the other way round.
        bool culling = false, mirrored = false;
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        // Opaque meshes near to far, so hidden pixels fail the depth test before they are shaded;
        // transparent ones keep the frame's far-to-near order.
        order.clear();
        for (size_t i = 0; i < pass.meshes.size(); ++i)
            order.push_back(i);
        const auto firstTransparent = std::stable_partition(
            order.begin(), order.end(), [&](size_t i) { return !pass.meshes[i].material.transparent(); });
        std::stable_sort(order.begin(), firstTransparent, [&](size_t a, size_t b) {
            return pass.meshes[a].viewDepth < pass.meshes[b].viewDepth;
        });
        const Vec3 forward = ViewForward(pass);
        const float pixelsPerUnit = PixelsPerUnit(pass);
        for (size_t index : order) {
            const MeshDraw& d = pass.meshes[index];
            const Sphere sphere = WorldSphere(d);
            const GlMesh& m = meshes.Get(MeshFor(d, sphere, pass, forward, pixelsPerUnit));
            if (m.indexCount == 0) continue;
            if (d.material.transparent() != blending) {
                blending = d.material.transparent();
                if (blending) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            if (const bool cull = d.mesh->closed && !blending; cull != culling) {
                culling = cull;
                culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            }
            if (const bool mirror = glm::determinant(glm::mat3(d.model)) < 0.0f; mirror != mirrored) {
                mirrored = mirror;
                glFrontFace(mirrored ? GL_CCW : GL_CW);
            }
            // Only what reaches into the shadow map's square pays for the shadow lookup (beyond
            // it everything reads as lit anyway), and only what reaches where the fog begins pays
            // for the fog (nearer, its share is nought).
            const bool shadowed = withShadows && d.material.lit && InShadowSquare(sphere, shadowMat);
            const bool fogged = pass.fog && ReachesFog(sphere, pass, forward);
            const int variant = (shadowed ? 1 : 0) | (d.material.texture.empty() ? 0 : 2) | (fogged ? 4 : 0);
            GlProgram* built = Program(variant);
            if (!built) continue;
            GlProgram& program = *built;
            if (variant != current) {
                program.Use();
                current = variant;
                if (!ready[variant]) SetPassUniforms(program, pass, shadowMat);
                ready[variant] = true;
            }
            SetMat4(program, "uModel", d.model);
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix3fv(program.Uniform("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
            const Color& c = d.material.color;
            glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
            if (litState[variant] != (d.material.lit ? 1 : 0)) {
                litState[variant] = d.material.lit ? 1 : 0;
                SetLitUniforms(program, pass, d.material.lit);
            }
            glUniform2f(program.Uniform("uUvScale"), d.material.textureScale.x, d.material.textureScale.y);
            if (variant & 2) glBindTexture(GL_TEXTURE_2D, textures.Get(d.material.texture));
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += static_cast<size_t>(m.indexCount / 3);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }

    void DrawStream(const Mat4& viewProj, bool round) {
        if (scratch.empty()) return;
        GlProgram* color = ColorProgram();
        if (!color) return;
        stream.Upload(scratch);
        color->Use();
        SetMat4(*color, "uViewProj", viewProj);
        glUniform1i(color->Uniform("uRound"), round ? 1 : 0);
        glBindVertexArray(stream.vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size()));
        ++stats.drawCalls;
        stats.triangles += scratch.size() / 3;
    }

    void DrawLines(const CameraPass& pass) {
        scratch.clear();
        for (const LineDraw& line : pass.lines) {
            const size_t n = line.points.size();
            if (n < 2) continue;
            // Each point gets a left and right vertex across the line, facing the camera.
            std::vector<Vec3> left(n), right(n);
            for (size_t i = 0; i < n; ++i) {
                const Vec3 prev = line.points[i > 0 ? i - 1 : (line.loop ? n - 1 : 0)];
                const Vec3 next = line.points[i + 1 < n ? i + 1 : (line.loop ? 0 : n - 1)];
                Vec3 tangent = next - prev;
                if (glm::length(tangent) < 1e-6f) tangent = Vec3(1, 0, 0);
                const Vec3 toCamera = pass.cameraPosition - line.points[i];
                Vec3 side = glm::cross(glm::normalize(tangent), toCamera);
                side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(0, 1, 0);
                const float w = (i < line.widths.size() ? line.widths[i] : 0.1f) * 0.5f;
                left[i] = line.points[i] - side * w;
                right[i] = line.points[i] + side * w;
            }
            const size_t segments = line.loop ? n : n - 1;
            for (size_t s = 0; s < segments; ++s) {
                const size_t a = s, b = (s + 1) % n;
                const Color ca = a < line.colors.size() ? line.colors[a] : Color{};
                const Color cb = b < line.colors.size() ? line.colors[b] : Color{};
                scratch.push_back({left[a], ca, {0, 0}});
                scratch.push_back({right[a], ca, {1, 0}});
                scratch.push_back({right[b], cb, {1, 1}});
                scratch.push_back({left[a], ca, {0, 0}});
                scratch.push_back({right[b], cb, {1, 1}});
                scratch.push_back({left[b], cb, {0, 1}});
            }
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        DrawStream(pass.projection * pass.view, false);
    }

    void DrawParticles(const CameraPass& pass) {
        scratch.clear();
        const Mat4 camToWorld = glm::inverse(pass.view);
        const Vec3 right = Vec3(camToWorld[0]);
        const Vec3 up = Vec3(camToWorld[1]);
        for (const ParticleDraw& p : pass.particles) {
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const ColorVertex v0{p.position - r - u, p.color, {0, 0}},
                v1{p.position + r - u, p.color, {1, 0}}, v2{p.position + r + u, p.color, {1, 1}},
                v3{p.position - r + u, p.color, {0, 1}};
            scratch.insert(scratch.end(), {v0, v1, v2, v0, v2, v3});
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawStream(pass.projection * pass.view, true);
        glDepthMask(GL_TRUE);
    }

    void Draw(const RenderFrame& frame) {
        stats = {};
        width = frame.width > 0 ? frame.width : 1;
        height = frame.height > 0 ? frame.height : 1;
        // Only frames with a 3D picture pay for smoothing; a menu draws straight away.
        bool anyMeshes = false;
        for (const CameraPass& pass : frame.passes)
            anyMeshes = anyMeshes || !pass.meshes.empty();
        sceneFbo = target.Begin(width, height, anyMeshes);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE); // content is not guaranteed closed or consistently wound
        // The view matrix mirrors z (the engine looks along +z, GL along -z), so outward faces
        // arrive clockwise.
        glFrontFace(GL_CW);
        if (frame.passes.empty() || !frame.passes.front().clear) {
            // With no camera (a menu) the UI stands on the default sky rather than on black.
            glClearColor(kDefaultSkyColor.r, kDefaultSkyColor.g, kDefaultSkyColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (anyMeshes) FindCoarseShapes();
        for (const CameraPass& pass : frame.passes) {
            const bool withShadows = shadows && !pass.meshes.empty() && ShadowMapReady();
            const Mat4 shadowMat = withShadows ? ShadowMatrix(pass) : Mat4(1.0f);
            if (withShadows) DrawShadowMap(pass, shadowMat);
            if (pass.clear) {
                glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            DrawMeshes(pass, withShadows, shadowMat);
            if (!pass.lines.empty()) DrawLines(pass);
            if (!pass.particles.empty()) DrawParticles(pass);
            glDisable(GL_BLEND);
        }
        target.End();
        stats.samples = target.samples();
        stats.edgeFilter = target.filtered();
        if (frame.ui && !frame.ui->items.empty()) stats.drawCalls += ui.Draw(*frame.ui, width, height);
        stats.fontSizes = ui.fontSizes();
        stats.glyphPages = ui.glyphPages().count();
        stats.glyphBytes = ui.glyphPages().textureBytes();
        glBindVertexArray(0);
        meshes.Collect();
        CheckGlError("frame");
        drewFrame = true;
    }
};

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create() {
    auto impl = std::make_unique<Impl>();
    if (epoxy_gl_version() < 33) {
        Log::Error("Render: OpenGL 3.3 is needed, this context has " +
                   std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
        return nullptr;
    }
    if (!impl->Init()) return nullptr;
    Log::Info(std::string("Render: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

bool GlRenderBackend::softwareRenderer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string name(renderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software Rasterizer") != std::string::npos;
}
GlRenderBackend::~GlRenderBackend() = default;

void GlRenderBackend::Draw(const RenderFrame& frame) {
    m_impl->Draw(frame);
}
size_t GlRenderBackend::lastDrawCalls() const {
    return m_impl->stats.drawCalls;
}
const GlRenderStats& GlRenderBackend::lastStats() const {
    return m_impl->stats;
}
void GlRenderBackend::SetShadows(bool enabled) {
    // A GL found without a shadow map keeps drawing without; before the first 3D frame it is not
    // known yet.
    m_impl->shadows = enabled && !(m_impl->shadowTried && m_impl->shadowFbo == 0);
}
bool GlRenderBackend::shadows() const {
    return m_impl->shadows;
}
void GlRenderBackend::SetMultisample(int samples) {
    m_impl->target.SetMultisample(samples);
}
int GlRenderBackend::multisample() const {
    return m_impl->target.samples();
}
void GlRenderBackend::SetEdgeFilter(bool on) {
    m_impl->target.SetEdgeFilter(on);
}
bool GlRenderBackend::edgeFilter() const {
    return m_impl->target.filtered();
}
void GlRenderBackend::Finish() {
    glFinish();
}

std::vector<unsigned char> GlRenderBackend::ReadPixels(int& width, int& height) {
    width = height = 0;
    if (!m_impl->drewFrame) return {};
    const int w = m_impl->width, h = m_impl->height;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (CheckGlError("reading the picture")) return {};
    // GL reads rows bottom-up; pictures are stored top-down. The picture is opaque whatever
    // alpha the blending left behind.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    width = w;
    height = h;
    return flipped;
}

bool GlRenderBackend::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        Log::Warning("Screenshot '" + path + "' not written: nothing has been drawn yet");
        return false;
    }
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("Screenshot '" + path + "' could not be written");
        return false;
    }
    Log::Info("Screenshot written: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

} // namespace engine::gl
