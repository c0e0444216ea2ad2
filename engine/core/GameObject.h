#pragma once
// A scene object: name, layer, activity, a transform and an ordered list of components. Owned by
// its world; refer to it from elsewhere through Ref<GameObject>.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself, every parent active, and part of a live scene (not a template holder).
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    World& world() const { return m_world; }
    Scene* scene() const { return m_scene; }
    bool isDestroyed() const { return m_destroyed; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddComponent(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    // Lookups skip components that are being destroyed. Base classes and interfaces match.
    template <class T> T* GetComponent() const {
        if (const ComponentLookup* e = Lookup<T>()) return static_cast<T*>(e->first);
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (const ComponentLookup* e = Lookup<T>()) {
            if (e->mask == 0) return out;
            for (size_t i = 0; i < m_components.size(); ++i)
                if ((e->mask >> i) & 1u)
                    out.push_back(i == e->firstIndex ? static_cast<T*>(e->first)
                                                     : dynamic_cast<T*>(m_components[i].get()));
            return out;
        }
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // fn(T*) for each component GetComponents<T> would list, in its order, without making the
    // list (the layout and canvas group walks run per widget per frame); fn returns false to stop.
    // fn must add and remove no components.
    template <class T, class Fn> void ForEachComponent(Fn&& fn) const {
        if (const ComponentLookup* e = Lookup<T>()) {
            const ComponentLookup found = *e; // fn's own lookups may move the cache
            for (uint64_t mask = found.mask; mask != 0; mask &= mask - 1) {
                const auto i = static_cast<size_t>(std::countr_zero(mask));
                if (!fn(i == found.firstIndex ? static_cast<T*>(found.first)
                                              : dynamic_cast<T*>(m_components[i].get())))
                    return;
            }
            return;
        }
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (T* t = dynamic_cast<T*>(c.get()); t && !fn(t)) return;
    }
    // Depth-first, self first, children in order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &m_transform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Pre-order walk; `fn(const GameObject&)` returns false to stop. Inactive subtrees are skipped
    // unless asked for.
    template <class Fn> bool VisitHierarchy(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (Transform* child : m_transform.children())
            if (!child->gameObject().VisitHierarchy(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;

    // What a type lookup found, remembered until the component list changes: a lookup is then a
    // pointer compare per type asked for instead of a dynamic_cast per component (type matching
    // compares mangled names across libraries, which made lookups the bulk of a frame).
    template <class T> struct TypeKey { static constexpr char id = 0; };
    struct ComponentLookup {
        const void* key;
        uint64_t mask;     // bit i: component i matches
        void* first;       // the first match as T*
        size_t firstIndex; // its index
    };
    static constexpr size_t kMaxCachedComponents = 64;
    template <class T> const ComponentLookup* Lookup() const {
        const void* key = &TypeKey<T>::id;
        for (const ComponentLookup& e : m_lookups)
            if (e.key == key) return &e;
        if (m_components.size() > kMaxCachedComponents) return nullptr;
        ComponentLookup e{key, 0, nullptr, 0};
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed) continue;
            if (T* t = dynamic_cast<T*>(c)) {
                e.mask |= uint64_t{1} << i;
                if (!e.first) {
                    e.first = t;
                    e.firstIndex = i;
                }
            }
        }
        m_lookups.push_back(e);
        return &m_lookups.back();
    }
    // Called whenever a component joins, is marked destroyed or leaves.
    void ForgetLookups() const;

    World& m_world;
    std::string m_name;
    std::string m_tag;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyed = false;
    Scene* m_scene = nullptr;
    size_t m_worldIndex = 0;
    Transform m_transform;
    mutable std::vector<ComponentLookup> m_lookups;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
