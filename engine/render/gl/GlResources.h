#pragma once
// GPU copies of what the frame refers to: shader programs, mesh buffers (keyed by mesh id and
// re-uploaded when a mesh's version changes, dropped once the mesh itself is gone) and textures
// loaded from packaged resources (a missing or broken image is logged once and drawn white).
// Owned by the GL backend; every call needs the backend's GL context current.
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

// A linked GLSL program with its uniform locations looked up by name on first use, and after that
// by the name's address (callers pass literals), so a draw does no string hashing.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's log) when either stage or the link fails.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Use() const;
    // `name` must be a string literal (or live as long and never change): it is kept by address.
    int Uniform(const char* name);
    unsigned id() const { return m_program; }

private:
    unsigned m_program = 0;
    struct Slot {
        const char* name;
        int location;
    };
    std::vector<Slot> m_slots;
    std::unordered_map<std::string, int> m_uniforms;
};

struct GlMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

class GlMeshCache {
public:
    ~GlMeshCache();
    // Buffers for the mesh, uploaded now if new or changed.
    const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees buffers of meshes that no longer exist (called once per frame).
    void Collect();
    size_t size() const { return m_meshes.size(); }

private:
    static void Free(GlMesh& m);
    std::unordered_map<uint64_t, GlMesh> m_meshes;
};

class GlTextureCache {
public:
    ~GlTextureCache();
    // The texture of a resource path ("textures/grass.png"); a 1x1 white one for none or a
    // failed load.
    // Names are tried as a resource path, then with ".png", then under "textures/" with ".png"
    // (UI sprites are named "ui/button").
    unsigned Get(const std::string& name);
    // Pixel size of the image behind a name (1x1 for none).
    Vec2 SizeOf(const std::string& name);
    unsigned white();

private:
    struct Entry {
        unsigned texture = 0;
        Vec2 size{1.0f, 1.0f};
    };
    const Entry& Load(const std::string& name);
    unsigned m_white = 0;
    std::unordered_map<std::string, Entry> m_textures;
};

// Logs any pending GL error with the place it was noticed; true when there was one.
bool CheckGlError(const char* where);

} // namespace engine::gl
