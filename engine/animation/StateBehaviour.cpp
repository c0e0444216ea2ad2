/*
 * Keeps the behaviour factories in one list that is searched by exact name. Register replaces the
 * factory of a known name in place, so names stay unique and the first match is the only one.
 */
#include "engine/animation/StateBehaviour.h"

namespace engine {

std::vector<StateBehaviourRegistry::Entry>& StateBehaviourRegistry::Entries() {
    // Built on first use, so registering from another file's static initialiser works.
    static std::vector<Entry> entries;
    return entries;
}

void StateBehaviourRegistry::Register(std::string name, Factory factory) {
    for (Entry& e : Entries())
        if (e.name == name) {
            e.factory = std::move(factory);
            return;
        }
    Entries().push_back({std::move(name), std::move(factory)});
}

void StateBehaviourRegistry::Unregister(std::string_view name) {
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->name == name) {
            entries.erase(it);
            return;
        }
}

bool StateBehaviourRegistry::IsRegistered(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return true;
    return false;
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    // An empty factory is passed over, since calling it would throw.
    for (const Entry& e : Entries())
        if (e.name == name && e.factory) return e.factory();
    return nullptr;
}

} // namespace engine
