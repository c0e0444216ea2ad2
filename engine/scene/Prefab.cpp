/*
 * Copies object trees and dumps them as JSON. Instantiate works in passes: CopyTree makes the
 * objects in the world's template scene, then fresh components are attached, and only then do
 * field values cross over, so the resolver's remap table already holds the copies when references
 * are read. Values travel through each component's own VisitFields, by tape first and by JSON
 * where the tape does not suffice. The finished root is attached to its parent or moved to its
 * scene last. DumpObject uses the same handle encoding with an empty remap table.
 */
#include "engine/scene/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <unordered_map>

namespace engine {

namespace {

// Null becomes JSON null, which Resolve reads back as a null pointer; anything else is a pair with
// the index first, the order Resolve expects.
Json EncodeHandle(const Object* o) {
    if (!o) return nullptr;
    return Json::array({o->handle().index, o->handle().generation});
}

// Writes references as raw handles; reads them back through the copy's remap table.
class CopyResolver : public RefResolver {
public:
    std::unordered_map<uint64_t, Object*> remap;
    // The index fills the upper 32 bits and the generation the lower: index 5, generation 2 gives
    // 0x0000000500000002. The cast must come before the shift, or a 32-bit index would be shifted
    // by its whole width.
    static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }

    Object* Resolve(const Json& token, bool& missing) override {
        missing = false;
        // A token that is not a pair counts as a null reference, not as a missing one.
        if (!token.is_array() || token.size() != 2) return nullptr;
        const Handle h{token[0].get<uint32_t>(), token[1].get<uint32_t>()};
        auto it = remap.find(Key(h));
        if (it != remap.end()) return it->second;
        return Object::Resolve(h);
    }
    Json Encode(const Object* target) override { return EncodeHandle(target); }
};

// A copy's messages name the object; its name is copied only when one is logged.
FieldArchive::Place NameOf(const Component& c) {
    return {[](const void* at) { return static_cast<const Component*>(at)->gameObject().name(); }, &c};
}

struct Pair {
    const GameObject* source;
    GameObject* copy;
};

// Parents are copied before their children, so the first pair is the root; Instantiate relies on
// that.
void CopyTree(World& world, const GameObject& src, Transform* parent, std::vector<Pair>& pairs,
              CopyResolver& resolver) {
    GameObject& copy = world.CreateObjectIn(world.templateScene(), src.name());
    // The world pose need not survive here, because the local pose is written just below.
    if (parent) copy.transform().SetParent(parent, false);
    copy.SetLayer(src.layer());
    copy.SetTag(src.tag());
    copy.SetActive(src.activeSelf());
    copy.transform().SetLocalPosition(src.transform().localPosition());
    copy.transform().SetLocalRotation(src.transform().localRotation());
    copy.transform().SetLocalScale(src.transform().localScale());
    resolver.remap[CopyResolver::Key(src.handle())] = &copy;
    pairs.push_back({&src, &copy});
    for (Transform* child : src.transform().children())
        CopyTree(world, child->gameObject(), &copy.transform(), pairs, resolver);
}

} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    World& world = original.world();
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    CopyResolver resolver;
    std::vector<Pair> pairs;
    // Build the copy where nothing is live, so no hook runs before every field is in place.
    CopyTree(world, original, nullptr, pairs, resolver);

    struct ComponentPair {
        Component* source;
        Component* copy;
    };
    std::vector<ComponentPair> components;
    for (const Pair& p : pairs) {
        for (const auto& c : p.source->components()) {
            // A destroyed component gets no copy and so no remap entry.
            if (c->isDestroyed()) continue;
            std::string_view type = registry.NameOf(*c);
            std::unique_ptr<Component> made = type.empty() ? nullptr : registry.Create(type);
            if (!made) {
                Log::Error("Instantiate: component of '" + p.source->name() +
                           "' has no registered type; not copied");
                continue;
            }
            made->SetEnabled(c->enabled());
            Component& added = p.copy->AddComponent(std::move(made));
            // Registered for all components before the first field is visited, so a component can
            // refer to one that comes later in the tree.
            resolver.remap[CopyResolver::Key(c->handle())] = &added;
            components.push_back({c.get(), &added});
        }
    }
    FieldTape tape;
    Json none;
    for (const ComponentPair& cp : components) {
        tape.Clear();
        FieldArchive recorder(FieldArchive::Mode::Record, none, &resolver, NameOf(*cp.source), &tape);
        cp.source->VisitFields(recorder);
        FieldArchive replayer(FieldArchive::Mode::Replay, none, &resolver, NameOf(*cp.copy), &tape);
        cp.copy->VisitFields(replayer);
        // An incomplete tape falls through to a full Write and Read, where references become
        // handle pairs and come back through the same remap table.
        if (tape.complete()) continue;
        // Fields that depend on their own values (or come in another order): the JSON way.
        Json data = Json::object();
        FieldArchive writer(FieldArchive::Mode::Write, data, &resolver, NameOf(*cp.source));
        cp.source->VisitFields(writer);
        FieldArchive reader(FieldArchive::Mode::Read, data, &resolver, NameOf(*cp.copy));
        cp.copy->VisitFields(reader);
    }

    GameObject& root = *pairs.front().copy;
    // Taken from the original, since the copy has only its local pose and no parent yet.
    const Vec3 srcPos = original.transform().position();
    const Quat srcRot = original.transform().rotation();
    if (parent) {
        root.transform().SetParent(parent, false);
        // Without this the copied local pose counts relative to the new parent: local (1,0,0)
        // under an unrotated, unscaled parent at (10,0,0) lands at (11,0,0).
        if (worldPositionStays) root.transform().SetPositionAndRotation(srcPos, srcRot);
    } else {
        const bool fromTemplate = original.scene() && !original.scene()->isLive();
        // A copy of an object in a live scene stays in that scene; one made from a template, or
        // from an object without a scene, goes to the active scene.
        world.MoveToScene(root, fromTemplate || !original.scene() ? world.activeScene() : *original.scene());
    }
    return root;
}

Json DumpObject(const GameObject& object) {
    Json out = Json::object();
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    out["layer"] = object.layer();
    const Vec3 p = object.transform().localPosition();
    const Vec3 e = object.transform().localEulerAngles();
    const Vec3 s = object.transform().localScale();
    out["position"] = Json::array({p.x, p.y, p.z});
    out["rotation"] = Json::array({e.x, e.y, e.z});
    out["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    // Nothing is remapped in a dump, so references show as the raw handles of their targets.
    CopyResolver names;
    for (const auto& c : object.components()) {
        Json data = Json::object();
        FieldArchive writer(FieldArchive::Mode::Write, data, &names, object.name());
        c->VisitFields(writer);
        std::string_view type = ComponentRegistry::Instance().NameOf(*c);
        // Written after the fields, so a field named "type" or "enabled" gives way to these
        // values.
        data["type"] = type.empty() ? "?" : std::string(type);
        data["enabled"] = c->enabled();
        comps.push_back(std::move(data));
    }
    out["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* t : object.transform().children())
        kids.push_back(DumpObject(t->gameObject()));
    // A leaf has no "children" key at all.
    if (!kids.empty()) out["children"] = std::move(kids);
    return out;
}

} // namespace engine
