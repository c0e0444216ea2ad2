/*
 * Builds the primitive shapes, keeps mesh data consistent after edits and shares meshes by name.
 * CreatePrimitive picks a builder that fills positions, normals, uvs and indices, then marks the
 * mesh changed so that its version moves on. MeshLibrary calls it on the first request for a
 * primitive's name and hands out the kept mesh from then on. The library map is guarded by a mutex
 * that is not recursive, so a method holding it must not call Get, which takes it too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Atomic, so meshes made on different threads still get different ids.
std::atomic<uint64_t> g_nextMeshId{1};

// Appends to the arrays in step: one normal and one uv for each position, which lets an index
// address all three.
struct Builder {
    Mesh& m;
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // Quad a-b-c-d, wound so that cross(b - a, c - a) points along the normal.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
        // The engine looks along +z with y up and x to the right, so a-b runs to the viewer's left:
        // u grows from b to a, so images read the right way round.
        const uint32_t i0 = Vertex(a, n, {1, 0}), i1 = Vertex(b, n, {0, 0}), i2 = Vertex(c, n, {0, 1}),
                       i3 = Vertex(d, n, {1, 1});
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
};

void BuildBox(Mesh& m) {
    Builder b{m};
    const float h = 0.5f;
    // For each face: normal, and two in-plane axes u, v with u x v = n.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // For the top and bottom faces the cross product with y would be zero and could not be
        // normalised, so x serves as the axis there.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
        const Vec3 v = glm::cross(n, u);
        const Vec3 c = n * h;
        // Faces share no vertices, since each corner needs a separate flat normal per face: 24
        // vertices and 12 triangles in all.
        b.Quad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
}

// Latitude rings from the north pole (y = +r) to the south pole; `yOffsetTop`/`Bottom` stretch
// the two hemispheres apart to make a capsule.
void BuildRoundBody(Mesh& m, int segments, float radius, float halfStretch) {
    Builder b{m};
    // At least four rings, so a body with few segments still has a row between each pole and the
    // middle. With 16 segments there are 8 rings and ringsHalf is 4.
    const int rings = segments / 2 < 4 ? 4 : segments / 2;
    const int ringsHalf = rings / 2;
    std::vector<std::vector<uint32_t>> rows;
    auto addRow = [&](float phi, float yOffset, float vCoord) {
        std::vector<uint32_t> row;
        // The last column repeats the first one's position with u = 0 instead of 1. Sharing one
        // column would squeeze the whole image backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            row.push_back(b.Vertex(n * radius + Vec3(0, yOffset, 0), n,
                                   {1.0f - static_cast<float>(s) / static_cast<float>(segments), vCoord}));
        }
        rows.push_back(std::move(row));
    };
    for (int r = 0; r <= ringsHalf; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        addRow(phi, halfStretch, 1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
    // The middle row is added a second time, moved down instead of up. In a capsule the band
    // between the two copies becomes the straight side: with a stretch of 0.5 it runs from y = 0.5
    // to y = -0.5, and the caps of radius 0.5 bring the height to 2.
    for (int r = ringsHalf; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        addRow(phi, -halfStretch, 1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
    // The poles are single points and a sphere's two equator rows coincide: leave out the
    // triangles that would have no area there.
    const size_t equator = static_cast<size_t>(ringsHalf);
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        if (r == equator && halfStretch == 0.0f) continue;
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = rows[r][s], bb = rows[r][s + 1], c = rows[r + 1][s + 1], d = rows[r + 1][s];
            // In the last band d and c both lie on the south pole, and in the first band a and bb
            // both lie on the north pole, so each of those bands keeps one triangle per segment. A
            // sphere of 16 segments ends up with 224 triangles.
            if (r + 2 < rows.size()) b.Tri(a, d, c);
            if (r > 0) b.Tri(a, c, bb);
        }
    }
}

// Each segment adds its own 10 vertices: 4 for the side, with normals pointing outwards, and 3 for
// each cap, with normals along y. Sharing rim vertices would blend the two and round off the sharp
// edge. 16 segments give 160 vertices and 64 triangles.
void BuildCylinder(Mesh& m, int segments) {
    Builder b{m};
    const float r = 0.5f, h = 1.0f;
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vec3 n0(std::sin(t0), 0, std::cos(t0)), n1(std::sin(t1), 0, std::cos(t1));
        // Around the side the angle runs to the viewer's left: u counts the other way.
        const float u0 = 1.0f - static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = 1.0f - static_cast<float>(s + 1) / static_cast<float>(segments);
        const uint32_t a = b.Vertex(n0 * r + Vec3(0, -h, 0), n0, {u0, 0});
        const uint32_t bb = b.Vertex(n1 * r + Vec3(0, -h, 0), n1, {u1, 0});
        const uint32_t c = b.Vertex(n1 * r + Vec3(0, h, 0), n1, {u1, 1});
        const uint32_t d = b.Vertex(n0 * r + Vec3(0, h, 0), n0, {u0, 1});
        b.Tri(a, bb, c);
        b.Tri(a, c, d);
        // Caps as fans around the centre.
        const uint32_t top = b.Vertex({0, h, 0}, {0, 1, 0}, {0.5f, 0.5f});
        const uint32_t t0v =
            b.Vertex(n0 * r + Vec3(0, h, 0), {0, 1, 0}, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f});
        const uint32_t t1v =
            b.Vertex(n1 * r + Vec3(0, h, 0), {0, 1, 0}, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f});
        b.Tri(top, t0v, t1v);
        const uint32_t bot = b.Vertex({0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f});
        const uint32_t b0v =
            b.Vertex(n0 * r + Vec3(0, -h, 0), {0, -1, 0}, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f});
        const uint32_t b1v =
            b.Vertex(n1 * r + Vec3(0, -h, 0), {0, -1, 0}, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f});
        // Seen from below the rim runs the other way, so the order is the reverse of the top cap's
        // to face -y.
        b.Tri(bot, b1v, b0v);
    }
}

// Each face is a grid whose points are pulled onto rounded edges: a point is clamped into the
// box shrunk by the radius and pushed back out by the radius along the offset, so neighbouring
// faces meet on the same arc.
// The coarse make (fewer than 16 segments) bends each edge in one step instead of two.
void BuildRoundedBox(Mesh& m, float radius, int segments) {
    Builder b{m};
    const float h = 0.5f;
    // At the upper limit of 0.5 the inner box shrinks to a point and the shape becomes a sphere.
    const float r = std::clamp(radius, 0.01f, h);
    const std::vector<float> steps =
        segments >= 16 ? std::vector<float>{0.0f, 0.45f, 1.0f} : std::vector<float>{0.0f, 1.0f};
    // Grid lines are dense inside the rounded margins, with one wide cell between them for the
    // flat part. For a radius of 0.15 and three steps they lie at -0.5, -0.4325, -0.35, 0.35,
    // 0.4325 and 0.5.
    std::vector<float> coords;
    for (float s : steps)
        coords.push_back(-h + r * s);
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i)
        coords.push_back(h - r * steps[static_cast<size_t>(i)]);
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const size_t n = coords.size();
    for (const Vec3& fn : normals) {
        const Vec3 u = std::fabs(fn.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), fn));
        const Vec3 v = glm::cross(fn, u);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (size_t j = 0; j < n; ++j)
            for (size_t i = 0; i < n; ++i) {
                const Vec3 p = fn * h + u * coords[i] + v * coords[j];
                // On the +x face with radius 0.15, p = (0.5, 0.5, 0) clamps to (0.35, 0.35, 0).
                // The offset points diagonally, so the vertex lands near (0.456, 0.456, 0) with
                // that diagonal as its normal. The +y face computes the same point and normal,
                // which closes the edge without a visible seam.
                const Vec3 inner = glm::clamp(p, Vec3(-h + r), Vec3(h - r));
                const Vec3 off = p - inner;
                const Vec3 nn = glm::length(off) > 1e-6f ? glm::normalize(off) : fn;
                // The uv comes from the flat grid position, not the rounded one, so each face
                // spans the full 0..1 square.
                b.Vertex(inner + nn * r, nn, {1.0f - (coords[i] + h) / (2 * h), (coords[j] + h) / (2 * h)});
            }
        // Indices are local to the face's own n x n block, hence base. Six lines per axis make 25
        // cells, or 50 triangles a face; the coarse make has four lines and 18 triangles.
        for (uint32_t j = 0; j + 1 < n; ++j)
            for (uint32_t i = 0; i + 1 < n; ++i) {
                const uint32_t a = base + j * static_cast<uint32_t>(n) + i,
                               c = a + static_cast<uint32_t>(n) + 1;
                b.Tri(a, a + 1, c);
                b.Tri(a, c, a + static_cast<uint32_t>(n));
            }
    }
}

// One more line of vertices than cells in each direction: 10 cells need 11 x 11 = 121 vertices and
// give 200 triangles. The uvs span 0..1 once over the whole plane, not once per cell.
void BuildPlane(Mesh& m, float size, int cells) {
    Builder b{m};
    const float h = size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            b.Vertex({-h + u * size, 0, -h + v * size}, {0, 1, 0}, {u, v});
        }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            const uint32_t a = z * row + x, bb = a + 1, c = a + row + 1, d = a + row;
            b.Tri(a, d, c);
            b.Tri(a, c, bb);
        }
}

} // namespace

Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(g_nextMeshId++) {}

void Mesh::MarkChanged() {
    // Normals are rebuilt only when their count is off. After moving points without changing their
    // number, clear normals first if they should follow the new shape.
    if (normals.size() != positions.size()) {
        normals.assign(positions.size(), Vec3(0.0f));
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            // Left unnormalised on purpose: its length is twice the triangle's area, so large
            // triangles weigh more in the average at a shared vertex.
            const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
        // A vertex used by no triangle, or only by ones without area, has no sum to normalise and
        // gets straight up instead.
        for (Vec3& n : normals)
            n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
    }
    if (uvs.size() != positions.size()) uvs.resize(positions.size(), Vec2(0.0f));
    ++m_version;
}

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    // The cache starts at version 0 and a mesh at 1, so the first call always computes. Values
    // edited in place keep the same address and count, so only a version bump from MarkChanged
    // makes them show here.
    if (m_bounds.version == m_version && m_bounds.data == positions.data() &&
        m_bounds.count == positions.size())
        return m_bounds.bounds;
    Bounds b{positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    m_bounds = {m_version, positions.data(), positions.size(), b};
    return b;
}

// Expects this mesh's normals and uvs to be as long as its positions already, since one of each is
// pushed per vertex. The closed flag is left as it was, so the caller has to set it.
void Mesh::Append(const Mesh& other, const Mat4& m) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the matrix itself would tilt them. It needs a matrix that can be inverted.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(m * Vec4(other.positions[i], 1.0f)));
        const Vec3 n = i < other.normals.size() ? normalMat * other.normals[i] : Vec3(0, 1, 0);
        normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
    }
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        // Appending to a mesh of 24 vertices turns index 0 into 24. Swapping b and c undoes the
        // flip in winding that a negative determinant brings, as with a scale of -1 along x.
        indices.insert(indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
    ++m_version;
}

// Makes a new mesh on each call and does not register it; the library adds the sharing. Only the
// round shapes and the rounded box use segments, which is held to 6..256.
std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type, int segments) {
    if (segments < 6) segments = 6;
    if (segments > 256) segments = 256;
    std::shared_ptr<Mesh> m;
    switch (type) {
    case PrimitiveType::Box:
        m = std::make_shared<Mesh>("Box");
        BuildBox(*m);
        break;
    case PrimitiveType::Sphere:
        m = std::make_shared<Mesh>("Sphere");
        BuildRoundBody(*m, segments, 0.5f, 0.0f);
        break;
    case PrimitiveType::Capsule:
        m = std::make_shared<Mesh>("Capsule");
        BuildRoundBody(*m, segments, 0.5f, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        m = std::make_shared<Mesh>("Cylinder");
        BuildCylinder(*m, segments);
        break;
    case PrimitiveType::Plane:
        m = std::make_shared<Mesh>("Plane");
        BuildPlane(*m, 10.0f, 10);
        break;
    case PrimitiveType::RoundedBox:
        m = std::make_shared<Mesh>("RoundedBox");
        BuildRoundedBox(*m, kRoundedBoxRadius, segments);
        break;
    case PrimitiveType::Quad: {
        m = std::make_shared<Mesh>("Quad");
        Builder b{*m};
        b.Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
        break;
    }
    }
    // The renderer may skip the inner faces of closed meshes, which would make a plane or quad
    // vanish when seen from behind.
    m->closed = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
    m->MarkChanged();
    return m;
}

namespace {
std::mutex g_libraryMutex;
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> lib;
    return lib;
}
constexpr std::pair<std::string_view, PrimitiveType> kPrimitiveNames[] = {
    {"Box", PrimitiveType::Box},
    {"Sphere", PrimitiveType::Sphere},
    {"Cylinder", PrimitiveType::Cylinder},
    {"Capsule", PrimitiveType::Capsule},
    {"Plane", PrimitiveType::Plane},
    {"Quad", PrimitiveType::Quad},
    {"RoundedBox", PrimitiveType::RoundedBox},
};
// Coarse round shapes for scenery seen from afar (trees, bushes, hills) and for whatever the
// renderer finds small on screen: a quarter of the triangles (a rounded box a third), which a
// software rasteriser pays for in every frame.
constexpr int kLowSegments = 8;
// Kept apart from the table above, so that Primitive, which searches by type, finds the full shape
// and never the coarse one.
constexpr std::pair<std::string_view, PrimitiveType> kLowPrimitiveNames[] = {
    {"SphereLow", PrimitiveType::Sphere},
    {"CylinderLow", PrimitiveType::Cylinder},
    {"CapsuleLow", PrimitiveType::Capsule},
    {"RoundedBoxLow", PrimitiveType::RoundedBox},
};
} // namespace

// Kept meshes come first, so one added under a primitive's name before its first use takes that
// primitive's place. The lock is held while building, so two threads cannot make the same
// primitive twice. A name that is neither kept nor built in gives null.
std::shared_ptr<Mesh> MeshLibrary::Get(std::string_view name) {
    std::lock_guard lock(g_libraryMutex);
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second;
    for (const auto& [primName, type] : kPrimitiveNames)
        if (primName == name) {
            auto mesh = CreatePrimitive(type);
            lib.emplace(std::string(name), mesh);
            return mesh;
        }
    for (const auto& [primName, type] : kLowPrimitiveNames)
        if (primName == name) {
            // Named as looked up, so a saved MeshFilter names the coarse shape again.
            auto mesh = std::make_shared<Mesh>(std::string(name));
            // A mesh's name is fixed when it is made and CreatePrimitive would call this one after
            // the full shape, so the geometry is copied over with an identity transform.
            mesh->Append(*CreatePrimitive(type, kLowSegments), Mat4(1.0f));
            mesh->closed = true;
            mesh->MarkChanged();
            lib.emplace(std::string(name), mesh);
            return mesh;
        }
    return nullptr;
}

void MeshLibrary::Add(std::shared_ptr<Mesh> mesh) {
    if (!mesh) return;
    std::lock_guard lock(g_libraryMutex);
    // Replaces an earlier mesh of that name in the library; holders of the old pointer keep the
    // old mesh.
    Library()[mesh->name()] = std::move(mesh);
}

std::shared_ptr<Mesh> MeshLibrary::Primitive(PrimitiveType type) {
    for (const auto& [primName, t] : kPrimitiveNames)
        if (t == type) return Get(primName);
    return nullptr;
}

} // namespace engine

namespace engine {

std::string MeshLibrary::NameFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return {};
    // Done before taking the lock, because Get takes the same one. Get also builds a primitive not
    // asked for yet, so a mesh made in code and called "Box" does not claim that name.
    if (Get(mesh->name()) == mesh) return mesh->name();
    std::lock_guard lock(g_libraryMutex);
    auto& lib = Library();
    // The id never changes, so asking again yields the same name: a mesh "Box" with id 42 is kept
    // as "Box#42".
    const std::string name =
        lib.count(mesh->name()) ? mesh->name() + "#" + std::to_string(mesh->id()) : mesh->name();
    lib[name] = mesh;
    return name;
}

} // namespace engine
