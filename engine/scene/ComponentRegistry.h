#pragma once
// Names of component types, for content files and template copies. Each layer registers its
// components once at start-up (engine: RegisterEngineComponents; the game its own).
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T> void Register(std::string name) {
        Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    void Add(std::string name, std::type_index type, Factory factory);

    std::unique_ptr<Component> Create(std::string_view name) const;
    // Empty when the type was never registered.
    std::string_view NameOf(const Component& c) const;
    bool Has(std::string_view name) const;

private:
    // Looked up by the content's own text, without making a string of it first.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Factory, NameHash, std::equal_to<>> m_factories;
    std::unordered_map<std::type_index, std::string> m_names;
};

} // namespace engine
