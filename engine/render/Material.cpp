/*
 * Keeps named materials in one process-wide map behind a mutex, so that users of a name share one
 * object. Get makes a missing entry, Find only looks, and NameFor goes from a material back to a
 * name that leads to it. The map owns a share of each entry, so a material lives at least until
 * Clear.
 */
#include "engine/render/Material.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> lib;
    return lib;
}
} // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    std::lock_guard lock(g_mutex);
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second;
    auto m = std::make_shared<Material>(std::string(name));
    lib.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    std::lock_guard lock(g_mutex);
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    std::lock_guard lock(g_mutex);
    Library().emplace(material->name, std::move(material));
}

void MaterialLibrary::Clear() {
    std::lock_guard lock(g_mutex);
    Library().clear();
}

} // namespace engine

namespace engine {

std::string MaterialLibrary::NameFor(const std::shared_ptr<Material>& material) {
    if (!material) return {};
    std::lock_guard lock(g_mutex);
    auto& lib = Library();
    auto it = lib.find(material->name);
    if (it == lib.end()) {
        lib.emplace(material->name, material);
        return material->name;
    }
    if (it->second == material) return material->name;
    // The plain name belongs to another material, but this one may already be kept under a
    // different key; reusing that keeps its name the same from call to call.
    for (const auto& [name, m] : lib)
        if (m == material) return name;
    // The address tells apart materials of equal name, and cannot be reused while the map holds
    // the pointer.
    const std::string name =
        material->name + "#" + std::to_string(reinterpret_cast<uintptr_t>(material.get()));
    lib.emplace(name, material);
    return name;
}

} // namespace engine
