/*
 * Builds the screen on which the player picks boosters before a ride and keeps the inventory's
 * selection in step with it. When the hidden screen is shown, Fill empties the selection, copies a
 * template for the configured item types and sets list, note and hints to suit the course. A tap
 * on an entry goes back to the screen, which settles the marks of that category and hands the
 * whole new selection to the inventory. Questions about the course go to an installed hook first
 * and otherwise to the game's own state.
 */
#include "game/economy/BoosterSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "game/cameras/CameraAnimation.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courses/CourseSaveData.h"
#include "game/inventory/Inventory.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/SceneSpecificData.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>

using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;
namespace Widgets = UISystem::UiWidgetAccess;

namespace {

// Null is accepted, so authored parts that a panel leaves out need no check at the call sites.
void SetVisible(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

engine::Vec2 PositionOf(const engine::GameObject* go) {
    if (!go) return engine::Vec2(0.0f);
    const engine::Vec3 p = go->transform().position();
    return {p.x, p.y};
}

} // namespace

// ---- BoosterSelectionEntry -------------------------------------------------------------

void BoosterSelectionEntry::VisitFields(engine::FieldArchive& a) {
    a("counter", counter);
    a("icon", icon);
    a("description", description);
    a("checkMark", checkMark);
}

void BoosterSelectionEntry::OnCreated() {
    // The disabled look carries no button, so it never subscribes and cannot be chosen.
    if (Widgets::IsButton(&gameObject()))
        m_click = Widgets::AddClickListener(&gameObject(), [this] { OnClick(); });
}

// Keeps a pointer to the item, not a copy, so the item has to outlive the entry. Counter and texts
// are written once here; a stack that changes later shows after the next Fill.
void BoosterSelectionEntry::SetData(BoosterSelection& screen, const Item& shown) {
    boosterSelection = &screen;
    item = &shown;
    Widgets::SetText(counter.get(), std::to_string(shown.stack));
    Widgets::SetSprite(icon.get(), shown.icon());
    Widgets::SetText(description.get(), shown.description);
}

// Changes the mark on this entry alone. The inventory learns of it through SelectBooster, which
// collects the marks of all entries.
void BoosterSelectionEntry::Select(bool select) {
    selected = select;
    SetVisible(checkMark.get(), select);
}

void BoosterSelectionEntry::OnClick() {
    if (BoosterSelection* screen = boosterSelection.get()) screen->SelectBooster(*this);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

engine::Vec2 BoosterSelectionEntry::GetTarget() const {
    return PositionOf(icon.get());
}

// ---- BoosterSelection -----------------------------------------------------------------

void BoosterSelection::Hint::VisitFields(engine::FieldArchive& a) {
    a("editorID", editorID);
    a("parcour", parcour);
    a("course", course);
    a("hintObject", hintObject);
}

void BoosterSelection::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("boosterList", boosterList);
    a("boosterTitle", boosterTitle);
    a("noBoostersNote", noBoostersNote);
    a("hints", hints);
    a("hintText", hintText);
    a("hintImage", hintImage);
    a("entryTemplate", entryTemplate);
    a("entryTemplateDisabled", entryTemplateDisabled);
}

void BoosterSelection::OnCreated() {
    UIGroup::OnCreated();
    // The first screen created stays the registered one. A second does not replace it, and
    // OnDestroyed clears the pointer just for the registered screen.
    if (!s_instance) s_instance = this;
    HideTemplates();
}

void BoosterSelection::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
}

void BoosterSelection::Init() {
    UIGroup::Init();
    HideTemplates();
}

void BoosterSelection::HideTemplates() {
    SetVisible(entryTemplate.get(), false);
    SetVisible(entryTemplateDisabled.get(), false);
}

void BoosterSelection::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                            const std::vector<std::string>& parameters) {
    // Refills on the step from hidden to shown. A further Show(true) while uiShow is set must not
    // come here, since Fill would wipe what the player has already chosen.
    if (show && !uiShow) {
        Fill();
        ShowPreStartCamera();
    }
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

void BoosterSelection::ShowPreStartCamera() const {
    // An installed hook replaces the default camera move completely.
    if (courseQuestions.showPreStartCamera) {
        courseQuestions.showPreStartCamera();
        return;
    }
    // The riding camera looks at the location's slowly turning pre-start view while the player
    // chooses; without a camera rig or a parcours scene nothing moves.
    PlayerCamera* camera = PlayerCamera::Instance;
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    engine::GameObject* anchor = scene ? scene->PreStartCameraAnimation() : nullptr;
    const CameraAnimation* animation = anchor ? anchor->GetComponent<CameraAnimation>() : nullptr;
    if (camera && animation && animation->cameraTarget)
        camera->SetControlOptions(animation->cameraTarget.get(), nullptr);
}

int32_t BoosterSelection::LastPlayedCourse() const {
    return courseQuestions.lastPlayedCourseIndex ? courseQuestions.lastPlayedCourseIndex()
                                                 : Game::LastPlayedCourseIndex();
}

// Editor mode is decided first: it rules boosters out whatever the course index or the location's
// settings say.
bool BoosterSelection::BoostersShown() const {
    const CourseQuestions& q = courseQuestions;
    if (q.editorMode ? q.editorMode() : CourseSelectionFlags::editorMode) return false;
    const int32_t course = LastPlayedCourse();
    return q.boostersAllowed ? q.boostersAllowed(course) : SceneSpecificData::CheckBoosterEnabled(course);
}

// Rebuilds the entries and then sets what is visible. Entries are made on courses without boosters
// too; there the list object is switched off instead.
void BoosterSelection::Fill() {
    // What the screen shows is the whole selection: nothing is chosen until the player taps,
    // also when a retry comes back here without passing the course list.
    Inventory::ResetSelected();

    for (const engine::Ref<BoosterSelectionEntry>& entry : entries)
        if (BoosterSelectionEntry* e = entry.get()) world().Destroy(e->gameObject());
    // The old refs go at once, so neither EntryOf nor SelectBooster walks over entries that are
    // being destroyed.
    entries.clear();

    engine::GameObject* normal = entryTemplate.get();
    if (!normal) {
        engine::Log::Error("BoosterSelection.Fill: no entry template");
    } else {
        // Copies of both looks go below the normal template's parent, so they share one list even
        // if the disabled template is authored elsewhere.
        engine::Transform* parent = normal->transform().parent();
        for (Item::Type type : Inventory::itemTypes()) {
            Item& item = Inventory::GetItem(type);
            // In the language shown now, which may have changed since the stacks were loaded.
            item.BuildDescription();
            // A stack of 2 takes the normal look, a stack of 0 the disabled one. If no disabled
            // template is authored the normal one stands in, so the kind still gets an entry.
            engine::GameObject* source = item.stack > 0 ? normal : entryTemplateDisabled.get();
            if (!source) source = normal;
            engine::GameObject& copy = engine::Instantiate(*source, parent, false);
            // Named after the item, so a script or a log can tell the entries apart.
            copy.SetName(item.id());
            // The templates are kept hidden, so the copy is switched on explicitly.
            copy.SetActive(true);
            auto* entry = copy.GetComponent<BoosterSelectionEntry>();
            if (!entry) {
                engine::Log::Error("BoosterSelection.Fill: the entry template has no BoosterSelectionEntry");
                // The copy never reaches `entries`, so a later Fill could not remove it; it has to
                // go now.
                world().Destroy(copy);
                continue;
            }
            entry->SetData(*this, item);
            // Puts the check mark in line with the selection emptied above, whatever state the
            // template was authored in.
            entry->Select(false);
            entries.emplace_back(entry);
        }
    }

    const bool shown = BoostersShown();
    SetVisible(boosterList.get(), shown);
    // An empty choice under "Choose your boosters" would puzzle a child: the screen says why.
    SetVisible(boosterTitle.get(), shown);
    SetVisible(noBoostersNote.get(), !shown);

    const CourseQuestions& q = courseQuestions;
    const bool custom = q.customMode ? q.customMode() : CourseSelectionFlags::customMode;
    const int32_t course = LastPlayedCourse();
    std::string parcour;
    if (q.selectedParcourId) {
        parcour = q.selectedParcourId();
    } else if (const Game* game = Game::instance(); game && game->selectedParcours()) {
        parcour = game->selectedParcours()->id;
    }
    // Every hint is set on each fill, so one left from an earlier course disappears. A hint for
    // course 2 stays hidden on course 3 of the same location, and on the player's own courses none
    // is shown.
    for (const Hint& hint : hints)
        SetVisible(hint.hintObject.get(), !custom && hint.course == course && hint.parcour == parcour);
}

// Works like a radio group that can also be switched off. With A chosen, tapping B of the same
// category clears A and marks B; tapping B again leaves the category empty.
void BoosterSelection::SelectBooster(BoosterSelectionEntry& clicked) {
    if (!clicked.item) return;
    const Item::Category category = clicked.item->category();
    // Read before the loop, because Select overwrites the flag on the clicked entry.
    const bool wasSelected = clicked.selected;
    std::vector<Item::Type> selection;
    for (const engine::Ref<BoosterSelectionEntry>& ref : entries) {
        BoosterSelectionEntry* entry = ref.get();
        if (!entry || !entry->item) continue;
        if (entry->item->category() == category) entry->Select(entry == &clicked && !wasSelected);
        // Marks of other categories were left alone and are collected as well, since SetSelected
        // is given the complete list and not a change to it.
        if (entry->selected) selection.push_back(entry->item->type());
    }
    Inventory::SetSelected(std::move(selection));
}

void BoosterSelection::OnPlay() {
    UIManager::SetState(UIStateID::riding, UIStateStyle::crossfade);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

// While hidden, the base class decides. While shown, true reports the step back as handled.
bool BoosterSelection::OnBack() {
    if (!uiShow) return UIGroup::OnBack();
    UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
    return true;
}

void BoosterSelection::OnButton(const std::string& id) {
    if (id == "play") {
        OnPlay();
    } else if (id == "back") {
        // The base class sees "back" before the state switch; "play" is not passed on to it.
        UIGroup::OnButton(id);
        OnBack();
    } else {
        UIGroup::OnButton(id);
    }
}

BoosterSelectionEntry* BoosterSelection::EntryOf(Item::Type type) {
    if (!s_instance) return nullptr;
    for (const engine::Ref<BoosterSelectionEntry>& ref : s_instance->entries)
        if (BoosterSelectionEntry* entry = ref.get(); entry && entry->item && entry->item->type() == type)
            return entry;
    return nullptr;
}
