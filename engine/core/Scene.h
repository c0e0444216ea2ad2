#pragma once
// A loaded scene: a name and its ordered root objects. The world owns scenes; one game scene is
// active at a time, beside the persistent scene (objects that survive loads) and the template
// holder (objects that are never live).
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    // Templates and Loading hold objects that are never live: templates to copy, and a scene
    // being built over several frames before it is activated.
    enum class Kind { Game, Persistent, Templates, Loading };
    Scene(std::string name, Kind kind) : m_name(std::move(name)), m_kind(kind) {}

    const std::string& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    bool isLive() const { return m_kind == Kind::Game || m_kind == Kind::Persistent; }
    // Root objects in order; objects being destroyed have already left.
    const std::vector<GameObject*>& roots() const;

private:
    friend class World;
    friend class Transform;
    // Destroyed roots are dropped in one sweep, so destroying many roots costs linear time.
    void Compact() const;
    std::vector<GameObject*>& mutableRoots() {
        Compact();
        return m_roots;
    }
    std::string m_name;
    Kind m_kind;
    mutable std::vector<GameObject*> m_roots;
    mutable bool m_dirty = false;
};

} // namespace engine
