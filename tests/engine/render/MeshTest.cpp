#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 min, max;
};

// Every primitive: indices in range, unit normals pointing away from the centre, triangles wound
// to match their normals (so lighting and any face culling agree), and the documented size.
TEST(MeshTest, PrimitivesHaveTheirSizeAndOutwardConsistentFaces) {
    const PrimitiveCase cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {PrimitiveType::RoundedBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto mesh = CreatePrimitive(c.type);
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        const Bounds b = mesh->bounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.min[k], c.min[k], 1e-3f);
            EXPECT_NEAR(b.max[k], c.max[k], 1e-3f);
        }
        int misWound = 0;
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
            ASSERT_LT(std::max({ia, ib, ic}), mesh->positions.size());
            const Vec3 &a = mesh->positions[ia], &bb = mesh->positions[ib], &cc = mesh->positions[ic];
            const Vec3 faceNormal = glm::cross(bb - a, cc - a);
            if (glm::length(faceNormal) < 1e-9f) continue; // poles of round shapes
            const Vec3 n = mesh->normals[ia] + mesh->normals[ib] + mesh->normals[ic];
            if (glm::dot(faceNormal, n) <= 0.0f) ++misWound;
        }
        EXPECT_EQ(misWound, 0);
        // Solids are drawn without their inner faces; open shapes from both sides.
        EXPECT_EQ(mesh->closed, c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad);
        if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
            for (size_t i = 0; i < mesh->positions.size(); ++i) {
                EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-3f);
                EXPECT_GE(glm::dot(mesh->normals[i], mesh->positions[i]), -1e-4f);
            }
        }
    }
}

TEST(MeshTest, AppendTransformsPositionsAndNormalsAndBumpsTheVersion) {
    Mesh target("Target");
    auto box = CreatePrimitive(PrimitiveType::Box);
    const uint64_t v0 = target.version();
    // Scaled unevenly: normals must stay perpendicular to the faces, not follow the scale.
    const Mat4 m = glm::scale(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), Vec3(4, 1, 1));
    target.Append(*box, Mat4(1.0f));
    target.Append(*box, m);
    EXPECT_GT(target.version(), v0);
    EXPECT_EQ(target.positions.size(), box->positions.size() * 2);
    EXPECT_EQ(target.triangleCount(), box->triangleCount() * 2);
    const Bounds b = target.bounds();
    EXPECT_NEAR(b.max.x, 12.0f, 1e-4f);
    for (const Vec3& n : target.normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // The second copy's indices point at its own vertices.
    for (size_t i = box->indices.size(); i < target.indices.size(); ++i)
        EXPECT_GE(target.indices[i], box->positions.size());
}

// A mirrored copy (a left part made from a right one) still has its faces wound outwards, so it
// is not drawn inside out when inner faces are skipped.
TEST(MeshTest, AppendKeepsAMirroredCopyWoundOutwards) {
    Mesh target("Target");
    const Vec3 centre(3, 0, 0);
    target.Append(*CreatePrimitive(PrimitiveType::Cylinder, 8),
                  glm::scale(glm::translate(Mat4(1.0f), centre), Vec3(-1, 1, 2)));
    int inward = 0;
    for (size_t i = 0; i + 2 < target.indices.size(); i += 3) {
        const Vec3 &a = target.positions[target.indices[i]], &b = target.positions[target.indices[i + 1]],
                   &c = target.positions[target.indices[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_TRUE(MeshLibrary::Get("SphereLow")->closed);
    EXPECT_FALSE(MeshLibrary::Get("Plane")->closed);
}

TEST(MeshTest, MarkChangedFillsMissingNormalsAndUvs) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2, 0, 1, 7}; // the second triangle points past the end: skipped, no crash
    m.MarkChanged();
    ASSERT_EQ(m.normals.size(), 3u);
    EXPECT_NEAR(m.normals[0].y, 1.0f, 1e-5f);
    EXPECT_EQ(m.uvs.size(), 3u);
}

// Bounds are kept per version; an edit is seen after MarkChanged, and a resize even without it.
TEST(MeshTest, BoundsFollowEditsOfThePositions) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 1, 1}};
    EXPECT_NEAR(m.bounds().max.x, 1.0f, 1e-6f);
    m.positions[1] = {3, 1, 1};
    m.MarkChanged();
    EXPECT_NEAR(m.bounds().max.x, 3.0f, 1e-6f);
    m.positions.push_back({-2, 0, 0});
    EXPECT_NEAR(m.bounds().min.x, -2.0f, 1e-6f);
}

TEST(MeshTest, LibraryAnswersPrimitivesByNameAndTheSameMeshTwice) {
    auto a = MeshLibrary::Get("Sphere");
    ASSERT_TRUE(a);
    EXPECT_EQ(MeshLibrary::Get("Sphere"), a);
    EXPECT_EQ(MeshLibrary::Primitive(PrimitiveType::Sphere), a);
    EXPECT_TRUE(MeshLibrary::Get("RoundedBox"));
    EXPECT_EQ(MeshLibrary::Get("NoSuchMesh"), nullptr);
    // A mesh made in code gets a name under which it can be found again.
    auto own = std::make_shared<Mesh>("Sphere");
    const std::string name = MeshLibrary::NameFor(own);
    EXPECT_NE(name, "Sphere");
    EXPECT_EQ(MeshLibrary::Get(name), own);
}

} // namespace
