#pragma once
// Draws the mesh of the sibling MeshFilter with a material. The material is shared (changing it
// changes every renderer that shares it) until `material()` is asked for, which gives this
// renderer its own copy from then on. Only live renderers (enabled, object active) are drawn.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
    void VisitFields(FieldArchive& a) override;
};

class MeshRenderer : public Component {
public:
    MeshRenderer();

    const std::shared_ptr<Material>& sharedMaterial() const { return m_shared; }
    // Drops an own copy, if any.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    bool hasOwnMaterial() const { return m_own != nullptr; }
    // What gets drawn: the own material if there is one, else the shared one.
    const Material& drawnMaterial() const;

    bool castShadows = true;

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::shared_ptr<Material> m_shared;
    std::unique_ptr<Material> m_own;
};

} // namespace engine
