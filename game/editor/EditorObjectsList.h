#pragma once
// EditorObjectsList: the editor screen's strip of placeable obstacles. Its entries come from the
// location's list content ("ItemsLists/<location id>"), made below `listParent` each time the
// editor opens; the entry of the selected obstacle's template shows its frame. Open and Close
// show and hide the strip (ordering mode hides it). EditorListScrollRekt is its scroll view: it
// tells the list drag whether a drag has scrolled the strip (then it places nothing) and can be
// held still while an obstacle is being dragged out.
//
// On the editor screen (UI); published as `instance` while it exists.
#include "engine/scene/FieldArchive.h"
#include "engine/ui/ScrollRect.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/editor/UiEditorObject.h"

#include <string>
#include <vector>

class EditorListScrollRekt : public engine::ScrollRect {
public:
    float scrolledThreshold = 50.0f;

    void VisitFields(engine::FieldArchive& a) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    bool ScrolledOverThreshold() const { return m_scrolledOverThreshold; }
    void SetScrollEnabled(bool on);
    bool scrollEnabled() const { return m_enabled; }

private:
    engine::Vec2 m_beginPosition{0.0f};
    bool m_scrolledOverThreshold = false;
    bool m_enabled = true;
};

class EditorObjectsList : public engine::Component, public IEditorObjectsList {
public:
    static constexpr const char* resourcesPath = "ItemsLists/";
    static inline EditorObjectsList* instance = nullptr;

    engine::Ref<engine::GameObject> listParent;
    engine::Ref<EditorListScrollRekt> scrollView;
    // Shown while the list is open (the strip and its frame); this object when unset.
    engine::Ref<engine::GameObject> shownPart;

    void VisitFields(engine::FieldArchive& a) override;

    // Makes the entries of the location's list; false (logged) when the location has none.
    bool Init(const std::string& locationId);
    void Open();
    void Close();
    bool isOpen() const { return m_open; }
    void SetSelected(EditorObjectAsset* asset, bool value) override;
    UiEditorObject* GetUIObject(const EditorObjectAsset* asset) const;
    // The entry whose template has this dictionary name (or short name after the location's "_").
    UiEditorObject* FindEntry(const std::string& name) const;
    const std::vector<engine::Ref<UiEditorObject>>& entries() const { return m_entries; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::vector<engine::Ref<UiEditorObject>> m_entries;
    engine::Ref<engine::GameObject> m_content;
    bool m_open = true;
};
