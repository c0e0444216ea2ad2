#pragma once
// Surface look of a mesh: colour (with alpha), an optional texture by resource path and whether
// light shades it. Shared between renderers unless a renderer asks for its own copy. Named
// materials live in the process-wide library so content files can refer to them by name.
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    explicit Material(std::string materialName = "Default", Color tint = {})
        : name(std::move(materialName)), color(tint) {}

    std::string name;
    Color color;
    // Resource path of an image ("textures/grass.png"); empty for none.
    std::string texture;
    Vec2 textureScale{1.0f, 1.0f};
    bool lit = true;

    bool transparent() const { return color.a < 0.999f; }
    bool SameLook(const Material& o) const {
        return color == o.color && texture == o.texture && textureScale == o.textureScale && lit == o.lit;
    }
};

class MaterialLibrary {
public:
    // The material of that name; a white one is made (and kept) when there is none yet.
    static std::shared_ptr<Material> Get(std::string_view name);
    static std::shared_ptr<Material> Find(std::string_view name);
    // Keeps the first material of a name: a later one with the same name is not added.
    static void Add(std::shared_ptr<Material> material);
    static void Clear();
    // A name under which Get() answers this very material (see MeshLibrary::NameFor).
    static std::string NameFor(const std::shared_ptr<Material>& material);
};

} // namespace engine
