#pragma once
// Turns content JSON (a scene file's objects, or one template) into scene objects, in two passes:
// first every object and component is created, then fields are read, so references may point
// forward. Objects are built into a scene that is not live; the caller moves the roots into place,
// which is when their components are created.
//
// Object entry:
//   {"name": "Horse", "id": "horse", "active": true, "layer": 14, "tag": "",
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Mover", "enabled": true, "speed": 4, "target": "gate"}],
//    "children": [ ... ]}
// or a template copy with overrides: {"template": "Obstacles/Vertical", "name": "Jump1", "position": [...]}
// A reference field holds the "id" of an object in the same file (its component of the wanted type
// is taken), or "/Root/Child" for an object already in a live scene.
#include "engine/scene/FieldArchive.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scene;
class World;

// Reads packaged text by resource path (without extension), e.g. "scenes/MainScene".
using ContentSource = std::function<std::optional<std::string>(std::string_view path)>;

class TemplateLibrary;

class ContentBuilder {
public:
    ContentBuilder(World& world, Scene& staging, std::string file, TemplateLibrary* templates);

    // Parses `text`; false (with an error log) when it is not valid content.
    bool Parse(const std::string& text);
    // Uses already parsed content: an object list, or a document with "objects".
    void SetContent(Json content);
    // Builds up to `maxRoots` more top-level objects; true once every object exists.
    bool BuildSome(size_t maxRoots);
    // Reads every field (after all objects exist).
    void ReadFields();
    size_t rootCount() const { return m_objects.size(); }
    size_t builtCount() const { return m_next; }
    const std::vector<GameObject*>& roots() const { return m_roots; }
    int errorCount() const { return m_errors; }

private:
    static constexpr uint32_t kTopLevel = UINT32_MAX;
    // `index`: the entry's place in its list (the file's objects, or its parent's children).
    GameObject* BuildObject(const Json& entry, Transform* parent, uint32_t parentSpot, size_t index);
    void Error(const std::string& message);
    // An entry's path in the file ("objects[0] 'Yard'.children[2] 'Gate'"), spelled out only
    // for a message.
    std::string WhereOf(uint32_t parentSpot, size_t index) const;
    std::string LabelOf(uint32_t spot) const;

    World& m_world;
    Scene& m_staging;
    std::string m_file;
    TemplateLibrary* m_templates;
    Json m_objects = Json::array();
    size_t m_next = 0;
    std::vector<GameObject*> m_roots;
    std::unordered_map<std::string, Handle> m_ids;
    // Every object entry built since the last ReadFields: its parent's spot, its place and name
    // (the name is the content's own text, which stays until ReadFields).
    struct Spot {
        uint32_t parent;
        uint32_t index;
        std::string_view name;
    };
    std::vector<Spot> m_spots;
    // The component's entry stays in m_objects until ReadFields, so it is read where it stands.
    struct PendingFields {
        Handle component;
        const Json* data;
        uint32_t spot;
        uint32_t index; // in the object's components
        std::string_view type;
    };
    std::vector<PendingFields> m_pending;
    std::vector<Json> m_retired; // earlier content that pending fields still point into
    // How often each template is named in the content: one named once may be built in place.
    std::unordered_map<std::string, int> m_templateUses;
    int m_errors = 0;
};

// Templates by resource path ("templates/" + path + ".json"), loaded once and kept in the world's
// template scene.
//
// Most templates are placed once in all (a screen, the stable yard): building one and copying it
// would build it twice over. So the first time a content file places a template that it names
// only once, the template is built for that place; from its second use on (or once code asks
// for it) it is kept and copied, as every template used to be.
class TemplateLibrary {
public:
    TemplateLibrary(World& world, ContentSource source) : m_world(world), m_source(std::move(source)) {}
    // Null (with an error log) when the template is missing or broken.
    GameObject* Get(std::string_view path);
    // The template's tree placed as Instantiate places a copy: under `parent`, or as a root of
    // the active scene without one. `onlyUse`: the content names it once. Null as Get.
    GameObject* Place(std::string_view path, bool onlyUse, Transform* parent);
    // A template made in code (tests, generated content).
    void Add(std::string path, GameObject& object);
    ContentSource& source() { return m_source; }

private:
    // Builds the template into the template scene; `clean` when nothing in it was reported.
    GameObject* Build(const std::string& key, bool& clean);

    World& m_world;
    ContentSource m_source;
    std::unordered_map<std::string, Ref<GameObject>> m_cache;
    std::unordered_set<std::string> m_asked; // every template asked for so far
    std::vector<std::string> m_loading;
};

} // namespace engine
