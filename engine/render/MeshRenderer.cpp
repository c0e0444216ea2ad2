/*
 * Stores mesh and material references as library names and switches a renderer between a shared
 * material and a private copy of it. Both field visitors work in two directions: they put the
 * current values into locals, hand them to the archive, and apply them only when it is reading.
 * Enabling and disabling keep the live list, which frame building walks, up to date.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/LiveList.h"
#include "engine/scene/FieldArchive.h"

namespace engine {

void MeshFilter::VisitFields(FieldArchive& a) {
    std::string name = MeshLibrary::NameFor(mesh);
    const std::string before = name;
    a("mesh", name);
    if (!a.reading() || name == before) return;
    if (name.empty()) {
        mesh.reset();
        return;
    }
    // A name the library doesn't know is reported and the previous mesh stays.
    auto found = MeshLibrary::Get(name);
    if (!found) {
        a.Error("mesh", "unknown mesh '" + name + "'");
        return;
    }
    mesh = std::move(found);
}

MeshRenderer::MeshRenderer() : m_shared(MaterialLibrary::Get("Default")) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Null falls back to Default because drawnMaterial dereferences m_shared without checking it.
    m_shared = material ? std::move(material) : MaterialLibrary::Get("Default");
    m_own.reset();
}

Material& MeshRenderer::material() {
    if (!m_own) {
        m_own = std::make_unique<Material>(*m_shared);
        m_own->name = m_shared->name + " (Instance)";
    }
    return *m_own;
}

const Material& MeshRenderer::drawnMaterial() const {
    return m_own ? *m_own : *m_shared;
}

void MeshRenderer::VisitFields(FieldArchive& a) {
    std::string name = MaterialLibrary::NameFor(m_shared);
    const std::string nameBefore = name;
    bool own = m_own != nullptr;
    Material look = drawnMaterial();
    a("material", name);
    a("ownMaterial", own);
    a("color", look.color);
    a("texture", look.texture);
    a("textureScale", look.textureScale);
    a("lit", look.lit);
    a("castShadows", castShadows);
    if (!a.reading()) return;
    // Must come before the comparison below: it replaces m_shared and drops the own copy, so
    // material() then copies the new one.
    if (name != nameBefore) SetSharedMaterial(name.empty() ? nullptr : MaterialLibrary::Get(name));
    // Content that sets a colour or texture different from the shared material gets its own copy.
    if (own || !look.SameLook(*m_shared)) {
        Material& m = material();
        m.color = look.color;
        m.texture = look.texture;
        m.textureScale = look.textureScale;
        m.lit = look.lit;
    }
}

void MeshRenderer::OnEnabled() {
    LiveList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisabled() {
    LiveList<MeshRenderer>::Remove(this);
}

} // namespace engine
