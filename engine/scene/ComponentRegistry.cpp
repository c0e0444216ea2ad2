/*
 * Maps content names to component factories and concrete types back to names, in two tables that
 * Add fills together and the lookups only read.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    // Copied here, because the next line moves the name away.
    m_names[type] = name;
    m_factories[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    // typeid sees the dynamic type, so a base reference still finds the concrete component's name.
    auto it = m_names.find(typeid(c));
    return it == m_names.end() ? std::string_view{} : std::string_view(it->second);
}

bool ComponentRegistry::Has(std::string_view name) const {
    return m_factories.find(name) != m_factories.end();
}

} // namespace engine
