#pragma once
// EditorObjectAsset: the part every obstacle template shares (obstacles and the player spawn):
// whether it behaves as a ridden obstacle or as a fixed object being edited, and the footprint it
// keeps clear in the editor. Lives on the root of a template instance inside a placed object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"

#include <string>

struct EditorOverlapArea {
    engine::Vec3 center{0.0f};
    engine::Vec3 size{1.0f};
    void VisitFields(engine::FieldArchive& a) {
        a("center", center);
        a("size", size);
    }
};

class EditorObjectAsset : public engine::Component {
public:
    enum class Mode { playable = 0, editor = 1 };

    Mode mode = Mode::playable;
    EditorOverlapArea editorOverlapArea;

    void VisitFields(engine::FieldArchive& a) override {
        a("mode", mode);
        a("editorOverlapArea", editorOverlapArea);
    }
    // The horse's start (the course's player spawn) says so; every obstacle is not.
    virtual bool isPlayerSpawn() const { return false; }
    // Puts the object back as `mode` wants it (an obstacle: its loose pieces where they started,
    // falling only when ridden); the editor calls it after switching the mode.
    virtual void Initialize() {}
};

// EditorObject: base of placed objects (and later of the editor's list entries): which template
// the object stands for.
class EditorObject : public engine::Component {
public:
    // The template (a root in the world's template scene), not an instance.
    engine::Ref<EditorObjectAsset> MyAsset;

    void VisitFields(engine::FieldArchive& a) override { a("MyAsset", MyAsset); }
};

// SceneEditorObject: one placed object directly below the course's obstacle root. Holds the one
// template instance it loaded, and the goal marker shown on the last obstacle of a ride. Made by
// the parcours scene logic (from a course file) or by the editor; lives until the course is torn
// down.
class SceneEditorObject : public EditorObject {
public:
    engine::Ref<engine::GameObject> goalObject;
    engine::Ref<engine::GameObject> selectionMarker;
    engine::Ref<EditorObjectAsset> LoadedAsset;
    // The name course files store for this object (the asset dictionary's key); the template's
    // own name when empty.
    std::string assetName;

    static inline engine::Event<EditorObjectAsset*> OnAssetLoaded;
    static inline engine::Event<EditorObjectAsset*> OnAssetDestroyed;

    void VisitFields(engine::FieldArchive& a) override {
        EditorObject::VisitFields(a);
        a("goalObject", goalObject);
        a("selectionMarker", selectionMarker);
    }

    bool isPlayerSpawn() const;
    // The name a course file stores for this object; empty without a template.
    std::string StoredName() const;

    // Makes the template instance as a child at the local origin, named like the template (the name
    // course files store), with every physics body in it held fixed. Nothing without MyAsset.
    void LoadAsset();
    void SetAsGoalObject(bool show);
    // The editor's selection marker; a ride starts with every marker off.
    void SetSelected(bool selected);

protected:
    void OnDestroyed() override;
};
