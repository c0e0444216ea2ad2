/*
 * Builds object trees from JSON in two passes and supplies the templates they name. BuildObject
 * walks an entry depth first, applies the object's own keys at once and queues each component;
 * ReadFields later fills the queued components, when every id is known. The queue and the location
 * records point into the parsed JSON, which therefore has to stay alive and unchanged between the
 * passes. TemplateLibrary runs a nested builder for each template it loads, and that builder calls
 * back into the library for templates inside templates.
 */
#include "engine/scene/ContentBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonReader.h"
#include "engine/scene/Prefab.h"

#include <algorithm>

namespace engine {

namespace {

const std::vector<std::string> kObjectKeys = {"name",       "id",       "active",   "layer",
                                              "tag",        "position", "rotation", "scale",
                                              "components", "children", "template"};
// BuildObject has already read these two keys, so ReadFields names them as known and they are not
// reported against the component.
const std::vector<std::string> kComponentKeys = {"type", "enabled"};

// Turns a reference's text into an object while fields are read. Text starting with '/' is
// searched for in the world without that slash; other text is looked up among the ids of this
// builder's content.
class IdResolver : public RefResolver {
public:
    IdResolver(World& world, const std::unordered_map<std::string, Handle>& ids)
        : m_world(world), m_ids(ids) {}
    Object* Resolve(const Json& token, bool& missing) override {
        // Set first so that the early return for a token that is not text also counts as missing.
        missing = true;
        if (!token.is_string()) return nullptr;
        const std::string& s = token.get_ref<const std::string&>();
        Object* found = nullptr;
        if (!s.empty() && s[0] == '/') {
            found = m_world.Find(std::string_view(s).substr(1));
        } else {
            auto it = m_ids.find(s);
            // The table holds handles, not pointers, so an id whose handle no longer resolves ends
            // up as missing.
            if (it != m_ids.end()) found = Object::Resolve(it->second);
        }
        missing = found == nullptr;
        return found;
    }
    Json Encode(const Object*) override { return nullptr; }

private:
    World& m_world;
    const std::unordered_map<std::string, Handle>& m_ids;
};

// Counts names through all nested children of this content, but does not look inside the templates
// themselves. An entry using A whose children use B twice gives A = 1 and B = 2, so only A may be
// built in place.
void CountTemplateUses(const Json& entries, std::unordered_map<std::string, int>& uses) {
    if (!entries.is_array()) return;
    for (const Json& entry : entries) {
        if (!entry.is_object()) continue;
        const auto t = entry.find("template");
        if (t != entry.end() && t->is_string()) ++uses[t->get_ref<const std::string&>()];
        const auto children = entry.find("children");
        if (children != entry.end()) CountTemplateUses(*children, uses);
    }
}

// Where Instantiate puts a copy of a template: under the parent, or among the active scene's roots.
void PlaceLikeACopy(World& world, GameObject& root, Transform* parent) {
    if (parent)
        root.transform().SetParent(parent, false);
    else
        world.MoveToScene(root, world.activeScene());
}

} // namespace

ContentBuilder::ContentBuilder(World& world, Scene& staging, std::string file, TemplateLibrary* templates)
    : m_world(world), m_staging(staging), m_file(std::move(file)), m_templates(templates) {}

void ContentBuilder::Error(const std::string& message) {
    ++m_errors;
    Log::Error("Content: " + m_file + ": " + message);
}

bool ContentBuilder::Parse(const std::string& text) {
    Json doc = ReadJson(text);
    if (doc.is_discarded()) {
        Error("not valid JSON");
        return false;
    }
    SetContent(std::move(doc));
    return true;
}

// Accepts three shapes: a list, a document with "objects", or a single object, which becomes a
// list of one. Anything else is reported and leaves an empty list. Roots, ids and the error count
// carry over from earlier content, so an id repeated across two calls is reported as well.
void ContentBuilder::SetContent(Json content) {
    if (content.is_object() && content.contains("objects")) {
        // Taken out into its own variable first, because it lives inside the value that is about
        // to be overwritten.
        Json objects = std::move(content["objects"]);
        content = std::move(objects);
    } else if (content.is_object()) {
        // Moved, not copied: a list built from braces would copy the whole template.
        Json one = Json::array();
        one.push_back(std::move(content));
        content = std::move(one);
    }
    if (!content.is_array()) {
        Error("expected a list of objects");
        content = Json::array();
    }
    // Fields still to be read point into the content they came from: it stays until ReadFields.
    if (!m_pending.empty()) m_retired.push_back(std::move(m_objects));
    m_objects = std::move(content);
    m_next = 0;
    m_templateUses.clear();
    CountTemplateUses(m_objects, m_templateUses);
}

// The limit counts entries, not successes: a bad entry is passed over and not tried again. With 5
// entries and a limit of 2, the calls stop at 2, 4 and 5, and only the third returns true. An
// empty list is finished at once.
bool ContentBuilder::BuildSome(size_t maxRoots) {
    for (size_t n = 0; n < maxRoots && m_next < m_objects.size(); ++n, ++m_next) {
        const Json& entry = m_objects[m_next];
        if (GameObject* go = BuildObject(entry, nullptr, kTopLevel, m_next)) m_roots.push_back(go);
    }
    return m_next >= m_objects.size();
}

// WhereOf and LabelOf call each other up the parent chain until kTopLevel ends it, so the text
// comes out from the root downwards.
std::string ContentBuilder::WhereOf(uint32_t parentSpot, size_t index) const {
    if (parentSpot == kTopLevel) return "objects[" + std::to_string(index) + "]";
    return LabelOf(parentSpot) + ".children[" + std::to_string(index) + "]";
}

std::string ContentBuilder::LabelOf(uint32_t spot) const {
    const Spot& s = m_spots[spot];
    return WhereOf(s.parent, s.index) + " '" + std::string(s.name) + "'";
}

GameObject* ContentBuilder::BuildObject(const Json& entry, Transform* parent, uint32_t parentSpot,
                                        size_t index) {
    if (!entry.is_object()) {
        Error(WhereOf(parentSpot, index) + ": expected an object");
        return nullptr;
    }
    // A name of another type is reported by the field archive below; the object keeps a default.
    const auto nameAt = entry.find("name");
    const bool named = nameAt != entry.end() && nameAt->is_string();
    const std::string_view name =
        named ? std::string_view(nameAt->get_ref<const std::string&>()) : std::string_view("GameObject");
    // Kept as an index, not a pointer: building children appends to m_spots and may move its
    // storage. The record is added before the object exists, so a template that fails can still be
    // named in the error.
    const auto spot = static_cast<uint32_t>(m_spots.size());
    m_spots.push_back({parentSpot, static_cast<uint32_t>(index), name});
    auto label = [this, spot] { return LabelOf(spot); };
    GameObject* go = nullptr;

    // An entry either places a template, whose values the entry's keys then override, or starts
    // from an empty object.
    if (entry.contains("template")) {
        const Json& t = entry["template"];
        if (t.is_string() && m_templates) {
            const std::string& path = t.get_ref<const std::string&>();
            // True is passed only when the whole content names this template once; Place then
            // decides whether it may hand over the built tree itself.
            const auto uses = m_templateUses.find(path);
            go = m_templates->Place(path, uses != m_templateUses.end() && uses->second == 1, parent);
        }
        if (!go) {
            Error(label() + ": template " + t.dump() + " not found");
            return nullptr;
        }
        // Without a parent, Place leaves the tree in the active scene, so it is moved back to
        // staging with the other roots.
        if (!parent) m_world.MoveToScene(*go, m_staging);
        // Without a name of its own in the entry, the object keeps the one from its template.
        if (named) go->SetName(std::string(name));
    } else {
        go = &m_world.CreateObjectIn(m_staging, std::string(name));
        if (parent) go->transform().SetParent(parent, false);
    }

    // Read the object's own keys through a tiny archive, so mistakes are reported the same way.
    // The components and children are read where they stand: copying them with the object's own
    // keys would copy every subtree once per level above it.
    struct ObjectFields {
        bool active = true;
        int layer = 0;
        // The name and template are visited only so that the archive checks them and knows their
        // keys; both were already used above.
        std::string tag, id, name, templ;
        Vec3 position{0.0f}, scale{1.0f};
        Quat rotation = QuatIdentity();
        void VisitFields(FieldArchive& a) {
            a("active", active);
            a("layer", layer);
            a("tag", tag);
            a("id", id);
            a("name", name);
            a("template", templ);
            a("position", position);
            a("rotation", rotation);
            a("scale", scale);
        }
    } fields;
    // Starting from the object's current values makes it possible to write all fields back below
    // without a check for each. A template on layer 14 placed with just a "position" stays on
    // layer 14.
    fields.active = go->activeSelf();
    fields.layer = go->layer();
    fields.tag = go->tag();
    fields.position = go->transform().localPosition();
    fields.rotation = go->transform().localRotation();
    fields.scale = go->transform().localScale();
    // Stands in for an absent list. Being null, it passes both list checks below without an error,
    // whereas a number or text there is reported.
    static const Json kNone;
    static const std::vector<std::string> kReadBelow = {"components", "children"};
    const auto componentsAt = entry.find("components");
    const auto childrenAt = entry.find("children");
    const Json& components = componentsAt != entry.end() ? *componentsAt : kNone;
    const Json& children = childrenAt != entry.end() ? *childrenAt : kNone;
    // The archive takes a plain function and a context pointer, so the lambda cannot capture. This
    // context is declared before the archive and so outlives it.
    struct Place {
        const ContentBuilder* builder;
        uint32_t spot;
    } const place{this, spot};
    // A reading archive never changes its data.
    FieldArchive archive(FieldArchive::Mode::Read, const_cast<Json&>(entry), nullptr,
                         FieldArchive::Place{[](const void* c) {
                                                 const auto* at = static_cast<const Place*>(c);
                                                 return at->builder->m_file + ": " +
                                                        at->builder->LabelOf(at->spot);
                                             },
                                             &place});
    fields.VisitFields(archive);
    archive.ReportUnknownFields(kReadBelow);
    m_errors += archive.errorCount();

    go->SetActive(fields.active);
    go->SetLayer(fields.layer);
    go->SetTag(fields.tag);
    go->transform().SetLocalPosition(fields.position);
    go->transform().SetLocalRotation(fields.rotation);
    go->transform().SetLocalScale(fields.scale);
    // With a repeated id the later object wins. References are read after everything is built, so
    // even those standing before the second "gate" lead to that second one.
    if (!fields.id.empty()) {
        if (m_ids.count(fields.id)) Error(label() + ": id '" + fields.id + "' is used twice");
        m_ids[fields.id] = go->handle();
    }

    // A bad component entry is reported and skipped while the object and its other components are
    // kept. The index counts list entries, so messages match the file even after a skip.
    if (components.is_array()) {
        const ComponentRegistry& registry = ComponentRegistry::Instance();
        for (size_t i = 0; i < components.size(); ++i) {
            const Json& c = components[i];
            auto cwhere = [&label, i] { return label() + ".components[" + std::to_string(i) + "]"; };
            const auto typeAt = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || typeAt == c.end() || !typeAt->is_string()) {
                Error(cwhere() + ": a component needs a \"type\"");
                continue;
            }
            const std::string_view type = typeAt->get_ref<const std::string&>();
            std::unique_ptr<Component> made = registry.Create(type);
            if (!made) {
                Error(cwhere() + ": unknown component '" + std::string(type) + "'");
                continue;
            }
            // Applied before the component joins the object, so one marked disabled is never
            // attached enabled.
            if (c.contains("enabled") && c["enabled"].is_boolean())
                made->SetEnabled(c["enabled"].get<bool>());
            Component& added = go->AddComponent(std::move(made));
            // Stores a handle, since the object now owns the component, and the address of the
            // JSON entry, which is valid only while that content stays in place.
            m_pending.push_back({added.handle(), &c, spot, static_cast<uint32_t>(i), type});
        }
    } else if (!components.is_null()) {
        Error(label() + ": \"components\" must be a list");
    }

    if (children.is_array()) {
        // Children come after the object's own components, so the queue, and with it the reading
        // of fields, runs from parent to child.
        for (size_t i = 0; i < children.size(); ++i)
            BuildObject(children[i], &go->transform(), spot, i);
    } else if (!children.is_null()) {
        Error(label() + ": \"children\" must be a list");
    }
    return go;
}

// Call this once BuildSome has returned true; an id whose object is not built yet would count as
// missing.
void ContentBuilder::ReadFields() {
    IdResolver resolver(m_world, m_ids);
    struct Place {
        const ContentBuilder* builder;
        const PendingFields* pending;
    };
    for (PendingFields& p : m_pending) {
        auto* c = static_cast<Component*>(Object::Resolve(p.component));
        // A component that no longer exists is skipped, and its entry is then not checked for
        // mistakes.
        if (!c) continue;
        const Place place{this, &p};
        FieldArchive archive(FieldArchive::Mode::Read, const_cast<Json&>(*p.data), &resolver,
                             FieldArchive::Place{[](const void* at) {
                                                     const auto* pl = static_cast<const Place*>(at);
                                                     const PendingFields& f = *pl->pending;
                                                     return pl->builder->m_file + ": " +
                                                            pl->builder->LabelOf(f.spot) + ".components[" +
                                                            std::to_string(f.index) + "] " +
                                                            std::string(f.type);
                                                 },
                                                 &place});
        c->VisitFields(archive);
        archive.ReportUnknownFields(kComponentKeys);
        m_errors += archive.errorCount();
    }
    // Queue and spots point into the content, so they go before the retired lists they may refer
    // to. The ids stay for later content.
    m_pending.clear();
    m_spots.clear();
    m_retired.clear();
}

// ---- templates ------------------------------------------------------------------------------

GameObject* TemplateLibrary::Get(std::string_view path) {
    const std::string key(path);
    auto it = m_cache.find(key);
    if (it != m_cache.end()) {
        // The cache does not keep the object alive by itself: an entry whose object is gone is
        // dropped and the template is built again.
        if (GameObject* go = it->second.get()) return go;
        m_cache.erase(it);
    }
    // Recorded even if the build fails, so a later Place goes through Get and does not build in
    // place.
    m_asked.insert(key);
    bool clean = true;
    GameObject* result = Build(key, clean);
    if (result) m_cache[key] = Ref<GameObject>(result);
    return result;
}

GameObject* TemplateLibrary::Place(std::string_view path, bool onlyUse, Transform* parent) {
    const std::string key(path);
    // The insert runs only when the first two tests pass, and is true only for the first request.
    // If three files each name a template once, the first gets the built tree itself, the second
    // makes Get build and keep another and receives a copy, and the third gets a copy of the kept
    // one.
    if (onlyUse && !m_cache.count(key) && m_asked.insert(key).second) {
        bool clean = true;
        GameObject* own = Build(key, clean);
        if (!own) return nullptr;
        if (clean) {
            // Build leaves the tree in the template scene; this moves it out, and it is
            // deliberately not cached, since the caller will change it.
            PlaceLikeACopy(m_world, *own, parent);
            return own;
        }
        // A template with mistakes is kept, so they are reported once, as for every kept one.
        m_cache[key] = Ref<GameObject>(own);
    }
    // After a build with mistakes this finds the tree cached just above, so it is copied without a
    // second build.
    GameObject* original = Get(key);
    return original ? &Instantiate(*original, parent, false) : nullptr;
}

GameObject* TemplateLibrary::Build(const std::string& key, bool& clean) {
    // m_loading is the chain of templates being built now. If A holds B and B holds A, the inner
    // request for A stops here with null, B reports that entry and leaves it out, and the outer
    // build of A goes on.
    if (std::find(m_loading.begin(), m_loading.end(), key) != m_loading.end()) {
        Log::Error("Content: template '" + key + "' contains itself");
        return nullptr;
    }
    std::optional<std::string> text = m_source ? m_source("templates/" + key) : std::nullopt;
    if (!text) return nullptr;
    // Pushed only after the early returns, so each push is matched by the pop below.
    m_loading.push_back(key);
    ContentBuilder builder(m_world, m_world.templateScene(), "templates/" + key, this);
    GameObject* result = nullptr;
    if (builder.Parse(*text)) {
        // The cast gives the largest size_t, so all roots are built in one call and ReadFields may
        // follow directly.
        builder.BuildSome(static_cast<size_t>(-1));
        builder.ReadFields();
        if (builder.roots().size() == 1)
            result = builder.roots().front();
        else
            Log::Error("Content: templates/" + key + ": a template holds exactly one root object");
    }
    m_loading.pop_back();
    clean = builder.errorCount() == 0;
    return result;
}

// Replaces any template kept under the same path. Since the path is then cached, Place copies this
// object and does not hand it over.
void TemplateLibrary::Add(std::string path, GameObject& object) {
    m_world.MoveToScene(object, m_world.templateScene());
    m_cache[std::move(path)] = Ref<GameObject>(&object);
}

} // namespace engine
