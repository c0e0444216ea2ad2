/*
 * Keeps one process-wide list of setters, searched from the front by exact text of component type
 * and field. Registration, removal and lookup all share it without a lock.
 */
#include "engine/animation/AnimatedProperties.h"

namespace engine {

std::vector<std::unique_ptr<AnimatedPropertyRegistry::Entry>>& AnimatedPropertyRegistry::Entries() {
    static std::vector<std::unique_ptr<Entry>> entries;
    return entries;
}

void AnimatedPropertyRegistry::Add(std::string componentType, std::string field, Setter setter) {
    for (auto& e : Entries())
        if (e->componentType == componentType && e->field == field) {
            e->setter = std::move(setter);
            return;
        }
    Entries().push_back(
        std::make_unique<Entry>(Entry{std::move(componentType), std::move(field), std::move(setter)}));
}

// Empties the setter but keeps the entry, so a pointer handed out earlier can still be tested, and
// works again once Add refills the same pair.
void AnimatedPropertyRegistry::Remove(std::string_view componentType, std::string_view field) {
    for (auto& e : Entries())
        if (e->componentType == componentType && e->field == field) e->setter = nullptr;
}

const AnimatedPropertyRegistry::Setter* AnimatedPropertyRegistry::Find(std::string_view componentType,
                                                                       std::string_view field) {
    // An emptied entry reads as unregistered even though its pair is found.
    for (const auto& e : Entries())
        if (e->componentType == componentType && e->field == field) return e->setter ? &e->setter : nullptr;
    return nullptr;
}

} // namespace engine
