#pragma once
// Named float properties of components that clip curves may drive ("CanvasGroup.alpha",
// "Image.color.a"). The owner of a component type registers its properties once at start-up;
// a curve's property text "<ComponentType>.<field>[.<sub>]" is looked up here as
// ("<ComponentType>", "<field>[.<sub>]"). Process-wide; a later registration of the same pair
// replaces the first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class AnimatedPropertyRegistry {
public:
    // Returns false when the component is not of the registered type.
    using Setter = std::function<bool(Component&, float)>;

    template <class T, class Fn> static void Register(std::string componentType, std::string field, Fn fn) {
        Add(std::move(componentType), std::move(field), [fn](Component& c, float v) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            fn(*t, v);
            return true;
        });
    }
    static void Add(std::string componentType, std::string field, Setter setter);
    static void Remove(std::string_view componentType, std::string_view field);
    // Null when the pair is not registered.
    static const Setter* Find(std::string_view componentType, std::string_view field);

private:
    struct Entry {
        std::string componentType;
        std::string field;
        Setter setter;
    };
    // Entries never move or go away (Remove empties one), so evaluators may keep a Setter*.
    static std::vector<std::unique_ptr<Entry>>& Entries();
};

} // namespace engine
