#pragma once
// Process-wide list of the live (enabled and active) components of one kind, in the order they
// became live. Render components join in OnEnabled and leave in OnDisabled, so the renderer walks
// only what is visible instead of the whole hierarchy.
#include <algorithm>
#include <vector>

namespace engine {

template <class T> class LiveList {
public:
    static void Add(T* item) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace engine
