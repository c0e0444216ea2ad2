#pragma once
// Triangle mesh data shared between renderers (a `MeshFilter` holds a shared pointer). The
// built-in primitives are made once per process and looked up by name; the game may add its own
// meshes under other names. Backends cache GPU copies keyed by `id()` and re-upload when
// `version()` changes.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& name() const { return m_name; }
    uint64_t id() const { return m_id; }
    // Bumped by every change, so a backend knows when to upload again.
    uint64_t version() const { return m_version; }

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    // Triangles whose normal cross(b - a, c - a) points outwards (so they appear clockwise when
    // seen from outside, in the engine's y-up, z-forward frame).
    std::vector<uint32_t> indices;
    // A solid seen only from outside, every triangle wound outwards as above: its inner faces are
    // never visible, so the renderer skips them (on software GL each one costs its pixels).
    // Open shapes (planes, quads) and meshes of unknown make stay false: drawn from both sides.
    bool closed = false;

    // Call after editing the arrays: fills missing normals/uvs and bumps the version.
    void MarkChanged();
    // Kept per version (the renderer asks for every mesh every frame); an edit that skipped
    // MarkChanged is still seen when it resized or moved the positions.
    Bounds bounds() const;
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends `other` transformed by `m` (used to merge static scenery into one mesh); a mirroring
    // `m` has its triangles' order turned, so they still face outwards.
    void Append(const Mesh& other, const Mat4& m);

private:
    std::string m_name;
    uint64_t m_id;
    uint64_t m_version = 1;
    struct BoundsCache {
        uint64_t version = 0; // none yet
        const Vec3* data = nullptr;
        size_t count = 0;
        Bounds bounds;
    };
    mutable BoundsCache m_bounds;
};

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad, RoundedBox };

// Unit-sized shapes centred on the origin: box 1x1x1, sphere diameter 1, cylinder diameter 1 and
// height 2, capsule diameter 1 and height 2 (all along y), plane 10x10 facing +y, quad 1x1
// facing -z (towards a camera looking along +z), rounded box 1x1x1 with edges rounded by
// kRoundedBoxRadius (the soft toy look of planks, wings and stands).
inline constexpr float kRoundedBoxRadius = 0.15f;
std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type, int segments = 16);

// Named meshes: the primitives ("Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad",
// "RoundedBox") are
// always there; others are added by their makers.
class MeshLibrary {
public:
    static std::shared_ptr<Mesh> Get(std::string_view name);
    static void Add(std::shared_ptr<Mesh> mesh);
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // A name under which Get() answers this very mesh; a mesh made in code is added under its own
    // name, or "name#id" when that name is taken (so template copies keep the same mesh).
    static std::string NameFor(const std::shared_ptr<Mesh>& mesh);
};

} // namespace engine
