#pragma once
// Typed service locator owned by the world: the key-value store, resources, wall clock and the
// outside services are provided here by the app (real or test doubles) and looked up by type.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
public:
    template <class T> void Provide(std::shared_ptr<T> service) { m_items[typeid(T)] = std::move(service); }
    template <class T> T* Get() const {
        auto it = m_items.find(typeid(T));
        return it == m_items.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> void Remove() { m_items.erase(typeid(T)); }
    void Clear() { m_items.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_items;
};

} // namespace engine
