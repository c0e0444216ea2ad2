/*
 * Fills the obstacle strip from a location's template, finds its entries by asset or name, and
 * tracks whether a drag has scrolled it. Init has to succeed before SetSelected, GetUIObject or
 * FindEntry can find anything, as they search the m_entries it builds. The scroll view keeps its
 * own state per drag, from OnBeginDrag to OnEndDrag.
 */
#include "game/editor/EditorObjectsList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/editor/EditorSession.h"
#include "game/editor/UiEditorObject.h"

#include <cmath>

void EditorListScrollRekt::VisitFields(engine::FieldArchive& a) {
    engine::ScrollRect::VisitFields(a);
    a("scrolledThreshold", scrolledThreshold);
}

void EditorListScrollRekt::OnBeginDrag(engine::PointerEventData& data) {
    // Start state is recorded even while scrolling is off, so a drag never inherits the result of
    // the one before.
    m_scrolledOverThreshold = false;
    if (engine::RectTransform* c = content.get()) m_beginPosition = c->anchoredPosition();
    if (m_enabled) engine::ScrollRect::OnBeginDrag(data);
}

void EditorListScrollRekt::OnDrag(engine::PointerEventData& data) {
    if (!m_enabled) return;
    engine::ScrollRect::OnDrag(data);
    if (engine::RectTransform* c = content.get()) {
        const engine::Vec2 moved = c->anchoredPosition() - m_beginPosition;
        // Either axis is enough, in either direction: with a threshold of 50, a move of (0, -50)
        // counts and (49, 49) does not. The flag stays set if the content is dragged back.
        if (std::fabs(moved.x) >= scrolledThreshold || std::fabs(moved.y) >= scrolledThreshold)
            m_scrolledOverThreshold = true;
    }
}

void EditorListScrollRekt::OnEndDrag(engine::PointerEventData& data) {
    engine::ScrollRect::OnEndDrag(data);
    // The flag is gone after this, so whoever needs it must ask before the drag ends.
    m_scrolledOverThreshold = false;
}

void EditorListScrollRekt::SetScrollEnabled(bool on) {
    m_enabled = on;
    if (!on) StopMovement();
}

void EditorObjectsList::VisitFields(engine::FieldArchive& a) {
    a("listParent", listParent);
    a("scrollView", scrollView);
    a("shownPart", shownPart);
}

void EditorObjectsList::OnCreated() {
    instance = this;
}

void EditorObjectsList::OnDestroyed() {
    // Another list may have published itself since, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

bool EditorObjectsList::Init(const std::string& locationId) {
    engine::SceneManager* scenes = engine::SceneManager::instance();
    const std::string path = resourcesPath + locationId;
    // The template is looked up before the old content is touched, so a failed Init leaves the
    // former list in place.
    engine::GameObject* content = scenes ? scenes->templates().Get(path) : nullptr;
    if (!content) {
        engine::Log::Error("Items list at: " + path + " not found!");
        return false;
    }
    // The old content goes before the new is made, and m_entries is emptied with it so no lookup
    // meets an entry of the former location.
    if (engine::GameObject* old = m_content.get()) world().DestroyImmediate(*old);
    m_entries.clear();
    engine::GameObject* parent = listParent.get();
    engine::GameObject& made =
        engine::Instantiate(*content, parent ? &parent->transform() : &transform(), false);
    made.SetActive(true);
    m_content = &made;
    for (UiEditorObject* entry : made.GetComponentsInChildren<UiEditorObject>(true)) {
        if (!entry->MyAsset) entry->MyAsset = EditorSession::FindAsset(entry->assetName);
        // An entry without an asset stays in the strip and in m_entries, but GetUIObject cannot
        // return it.
        if (!entry->MyAsset)
            engine::Log::Warning("Items list " + path + ": no obstacle '" + entry->assetName + "'");
        entry->SetSelected(false);
        m_entries.emplace_back(entry);
    }
    if (EditorListScrollRekt* view = scrollView.get()) view->SetNormalizedPosition({0.0f, 1.0f});
    return true;
}

void EditorObjectsList::Open() {
    m_open = true;
    (shownPart ? shownPart.get() : &gameObject())->SetActive(true);
}

void EditorObjectsList::Close() {
    m_open = false;
    (shownPart ? shownPart.get() : &gameObject())->SetActive(false);
}

void EditorObjectsList::SetSelected(EditorObjectAsset* asset, bool value) {
    if (UiEditorObject* entry = GetUIObject(asset)) entry->SetSelected(value);
}

UiEditorObject* EditorObjectsList::GetUIObject(const EditorObjectAsset* asset) const {
    // Without this check a null asset would match the first entry whose own asset is unset.
    if (!asset) return nullptr;
    for (const auto& ref : m_entries)
        if (UiEditorObject* entry = ref.get(); entry && entry->MyAsset.get() == asset) return entry;
    return nullptr;
}

UiEditorObject* EditorObjectsList::FindEntry(const std::string& name) const {
    const EditorObjectAsset* asset = EditorSession::FindAsset(name);
    return GetUIObject(asset);
}
