/*
 * Compiles and links shader programs, uploads mesh buffers and turns packaged images into
 * textures, handing plain GL names to its callers. Both caches fill on demand: a lookup returns
 * the stored entry or creates it, and a failed image is stored too, so it costs one attempt. Mesh
 * entries are checked against the mesh's version on each lookup and swept by a separate pass,
 * while texture entries stay until their cache is destroyed. The destructors delete GL objects, so
 * they need the context current as well.
 */
#include "engine/render/gl/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/storage/Resources.h"

#include <epoxy/gl.h>
#include <optional>
#include <vector>

namespace engine::gl {
namespace {

// Returns 0 on failure with the shader object already deleted, so the caller only cleans up a
// stage that did compile. A compiler log longer than 2047 characters is cut there.
unsigned CompileStage(GLenum type, const char* source, const char* name) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Render: shader '") + name + "' does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    const unsigned vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name);
    const unsigned fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages are compiled before this test, so one build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // GL only flags an attached shader for deletion, so the stages live on until the program goes
    // and need no tracking here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        Log::Error(std::string("Render: shader '") + name + "' does not link: " + log);
        glDeleteProgram(m_program);
        // Back to 0 so that id() reports no program and the destructor has nothing to delete.
        m_program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(m_program);
}

// The slot scan compares addresses, not text. The same text at two addresses takes two slots but
// asks GL once, because the second finds its location in the string map. A name the program lacks
// is kept as -1, which the glUniform calls silently ignore.
int GlProgram::Uniform(const char* name) {
    for (const Slot& s : m_slots)
        if (s.name == name) return s.location;
    int loc = -1;
    if (auto it = m_uniforms.find(name); it != m_uniforms.end()) {
        loc = it->second;
    } else {
        loc = glGetUniformLocation(m_program, name);
        m_uniforms.emplace(name, loc);
    }
    m_slots.push_back({name, loc});
    return loc;
}

GlMeshCache::~GlMeshCache() {
    for (auto& [id, m] : m_meshes)
        Free(m);
}

// The reset zeroes the names, so freeing the same entry again does nothing.
void GlMeshCache::Free(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GlMesh{};
}

// The mesh must not be null. The returned reference survives later insertions, since unordered_map
// does not move its elements, but not a Collect that erases the entry.
const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    GlMesh& g = m_meshes[mesh->id()];
    // A new entry has version 0, so the vao test keeps a mesh that is itself at version 0 from
    // passing as uploaded.
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    // Interleaved position, normal, uv; missing normals and uvs read as up and zero.
    const size_t n = mesh->positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh->positions[i];
        const Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read outside the buffer on some drivers: drop those
    // triangles instead.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Testing i + 2 avoids unsigned underflow on an empty list and skips a trailing partial
    // triangle: 7 indices give two triangles and the last index is ignored.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    // The VAO has to be bound first: it records the element buffer binding, and each
    // glVertexAttribPointer call stores the array buffer bound at that moment.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // A vertex takes 32 bytes, with the normal at byte 12 and the uv at byte 24. This must match
    // the order in which the floats were inserted above.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later element buffer bind cannot change this mesh's VAO.
    glBindVertexArray(0);
    // Counts the kept indices, which can be fewer than the mesh lists when triangles were dropped.
    g.indexCount = static_cast<int>(indices.size());
    g.version = mesh->version();
    // A weak reference: the cache does not keep the mesh alive, and Collect sees when it has
    // expired.
    g.source = mesh;
    return g;
}

void GlMeshCache::Collect() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Entries whose load failed hold the shared white texture's name, so the loop skips it and it is
// deleted once at the end.
GlTextureCache::~GlTextureCache() {
    for (auto& [name, entry] : m_textures)
        if (entry.texture && entry.texture != m_white) glDeleteTextures(1, &entry.texture);
    if (m_white) glDeleteTextures(1, &m_white);
}

unsigned GlTextureCache::white() {
    if (!m_white) {
        const uint32_t pixel = 0xffffffffu;
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_white;
}

unsigned GlTextureCache::Get(const std::string& name) {
    if (name.empty()) return white();
    return Load(name).texture;
}

Vec2 GlTextureCache::SizeOf(const std::string& name) {
    if (name.empty()) return Vec2(1.0f);
    return Load(name).size;
}

const GlTextureCache::Entry& GlTextureCache::Load(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    // Starts out as the white fallback, so each failure path below only logs and the entry is
    // still stored.
    Entry entry{white(), Vec2(1.0f)};
    std::optional<std::vector<uint8_t>> bytes;
    // A candidate that is found but cannot be loaded leaves bytes empty, and the next one is
    // tried.
    for (const std::string& candidate : {name, name + ".png", "textures/" + name + ".png"})
        if (Resources::Find(candidate) && (bytes = Resources::LoadBytes(candidate))) break;
    if (!bytes) {
        Log::Warning("Render: texture '" + name + "' is not packaged; drawing it white");
    } else if (bytes->size() > static_cast<size_t>(INT32_MAX)) {
        Log::Warning("Render: texture '" + name + "' is too large");
    } else {
        std::string why;
        const std::optional<DecodedImage> image = DecodeImage(*bytes, &why);
        if (!image) {
            Log::Warning("Render: texture '" + name + "' cannot be read: " + why);
        } else {
            glGenTextures(1, &entry.texture);
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image->pixels.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            entry.size = Vec2(static_cast<float>(image->width), static_cast<float>(image->height));
        }
    }
    // Stored under the requested name, not the candidate that matched, so "ui/button" and
    // "ui/button.png" become separate entries even if they load the same image.
    return m_textures.emplace(name, entry).first->second;
}

bool CheckGlError(const char* where) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return false;
    Log::Error(std::string("Render: GL error 0x") + std::to_string(e) + " at " + where);
    // GL can hold several error flags; draining them keeps the next check from blaming its own
    // place for these.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

} // namespace engine::gl
