/*
 * Fills and drives a horizontal list of course cards for the location selected in Game and hands
 * the picked course to the scene. Showing the screen or switching its mode runs UpdateModeObjects
 * and then Fill, which destroys the old cards, builds new ones, offers a hint and schedules a
 * scroll to the last played index. setCam carries a camera request from Show or SetCustomMode to
 * OnFrame, which serves it once the scene logic exists. LoadCourse and OnLoadEditor set or clear
 * the selection in CourseSaveData before they change the scene state.
 */
#include "game/courselist/CourseSelection.h"

#include "game/ui/LocaText.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courselist/CourseSelectionEntry.h"
#include "game/courses/CourseSaveData.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/session/scene/SceneLoader.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;
namespace Widgets = UISystem::UiWidgetAccess;

namespace {

// Frames the list needs to lay its cards out before it can be scrolled to one of them.
constexpr int kLayoutFrames = 3;

// The sizes are compared first because std::equal gets no end for b and would read past a shorter
// one.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, so a char above 127 has to become
               // unsigned first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole number before the first "_" of a resource name; false when it is not one.
bool ParseListPosition(std::string_view text, int32_t& position) {
    // Nine digits reach at most 999999999, which fits an int32_t, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Written only on success; a rejected text leaves the caller's value as it was.
    position = value;
    return true;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}

// The suffix keeps two remembered indices per location, one for rides and one for the editor.
std::string LastPlayedKey(const ParcourInfo& location, bool editor) {
    return location.id + (editor ? "_editor" : "");
}

} // namespace

// Covers the authored references, template paths and mode objects. Run-time state such as courses,
// sortedCourses and setCam is left out, since Fill and Show rebuild it.
void CourseSelection::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("coursesList", coursesList);
    a("coursesRoot", coursesRoot);
    a("courseListContentRect", courseListContentRect);
    a("systemCourseTemplate", systemCourseTemplate);
    a("userCourseTemplate", userCourseTemplate);
    a("newCourseButton", newCourseButton);
    a("newCourseTutorial", newCourseTutorial);
    a("backButton", backButton);
    a("locationText", locationText);
    a("locationImage", locationImage);
    a("locationSprites", locationSprites);
    a("objectsCustomMode", objectsCustomMode);
    a("objectsSystemMode", objectsSystemMode);
}

void CourseSelection::OnCreated() {
    UIGroup::OnCreated();
    instance = this;
}

void CourseSelection::OnDestroyed() {
    // The check keeps the pointer of a newer screen that was created before this one went away.
    if (instance == this) instance = nullptr;
}

void CourseSelection::Init() {
    // A repeated call stops here, before the base setup and the button wiring run again.
    if (baseInit) return;
    UIGroup::Init();
    m_backClick = Widgets::AddClickListener(backButton.get(), [this] {
        GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
        OnBack();
    });
    m_newClick = Widgets::AddClickListener(newCourseButton.get(), [this] { OnLoadEditor(); });
}

void CourseSelection::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                           const std::vector<std::string>& parameters) {
    // Only the change from hidden to shown refills the list; a repeated Show while it is up keeps
    // the cards and the scroll position. uiShow is read before the base class handles the change.
    if (show && !uiShow) {
        setCam = true;
        UpdateModeObjects();
    }
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

void CourseSelection::OnFrame() {
    UIGroup::OnFrame();
    // The request stays pending over as many frames as the location scene needs to bring up its
    // logic.
    if (!setCam || !BasicSceneLogic::instance) return;
    // The location scene shows the arena without a course or horse while the list is up.
    if (Game* game = Game::instance()) game->SetCam(CamType::riding);
    GameServices::Get<IObstacleCourse>(world()).DeletePlayer();
    // The same view of the arena however the list was reached: from the map, a ride or the editor.
    BasicSceneLogic::ShowCourseSelectionCamera();
    BasicSceneLogic::SetSceneState(SceneState::courseSelection);
    // Cleared last, so the camera and scene state are set once per request and not on each frame.
    setCam = false;
}

// Returns false while the screen is hidden, which tells the caller that the step back was not used
// here.
bool CourseSelection::OnBack() {
    if (!uiShow) return false;
    UIManager::SetState(UIStateID::worldMap, UIStateStyle::crossfade);
    return true;
}

void CourseSelection::SetCustomMode(bool custom) {
    customMode = custom;
    // Without a switch animation the new mode's objects come at once.
    if (uiShow) {
        // A hidden screen only stores the flag; the next Show reads it and fills the list then.
        UpdateModeObjects();
        setCam = true;
    }
}

// Shows one group of objects, hides the other, then rebuilds the cards, because the mode also
// decides where the courses come from.
void CourseSelection::UpdateModeObjects() {
    for (const auto& o : objectsSystemMode)
        SetActive(o, !customMode);
    for (const auto& o : objectsCustomMode)
        SetActive(o, customMode);
    Fill();
}

// The cards are destroyed at once, so old and new ones never share the layout. Dropping
// courseToDelete also means that a delete question still open after a refill finds no target and
// deletes nothing.
void CourseSelection::ClearEntries() {
    for (const auto& ref : courses)
        if (CourseSelectionEntry* entry = ref.get()) world().DestroyImmediate(entry->gameObject());
    courses.clear();
    sortedCourses.clear();
    courseToDelete = {};
}

// Copies a card template below coursesRoot, or below this screen when no root is set. Returns
// null, after logging, when the template is missing or carries no CourseSelectionEntry. The copy
// is named after the course file, which is what FindEntry compares.
CourseSelectionEntry* CourseSelection::MakeEntry(const std::string& templatePath, const std::string& name) {
    engine::SceneManager* scenes = engine::SceneManager::instance();
    engine::GameObject* card = scenes ? scenes->templates().Get(templatePath) : nullptr;
    if (!card) {
        engine::Log::Error("CourseSelection: card template " + templatePath + " not found");
        return nullptr;
    }
    engine::GameObject* root = coursesRoot.get();
    engine::GameObject& copy =
        engine::Instantiate(*card, root ? &root->transform() : &gameObject().transform());
    copy.SetName(name);
    copy.SetActive(true);
    auto* entry = copy.GetComponent<CourseSelectionEntry>();
    if (!entry) {
        engine::Log::Error("CourseSelection: card template " + templatePath + " has no CourseSelectionEntry");
        // ClearEntries reaches cards through courses, so a copy that never gets into that list has
        // to be removed here.
        world().DestroyImmediate(copy);
        return nullptr;
    }
    courses.emplace_back(entry);
    return entry;
}

void CourseSelection::Fill() {
    const Game* game = Game::instance();
    const ParcourInfo* location = game ? game->selectedParcours() : nullptr;
    // Runs before the location check, so a missing location leaves an empty list and not the cards
    // of the previous one.
    ClearEntries();
    if (!location) {
        engine::Log::Error("CourseSelection.Fill: no location selected");
        return;
    }
    // Names match without regard to case. With several matches the last one sets the picture; with
    // none the picture stays as it is.
    if (!location->id.empty())
        for (const LocationSprite& s : locationSprites)
            if (EqualsIgnoringCase(s.locationName, location->id))
                Widgets::SetSprite(locationImage.get(), s.locationSprite);
    // The name follows a language change made while the list is open, as every other label does.
    LocaText* name = nullptr;
    if (engine::GameObject* label = locationText.get(); label && !location->locaID.empty()) {
        name = label->GetComponent<LocaText>();
        if (!name) name = &label->AddComponent<LocaText>();
    }
    if (name)
        name->SetId(location->locaID);
    else
        Widgets::SetText(locationText.get(), location->locationName);
    // game cannot be null here, because location came from it and was checked above.
    PersistentKeys::Mark(game->store(), PersistentKeys::parcourStarted.For(location->id));

    if (customMode)
        LoadUserCourses(*location);
    else
        LoadSystemCourses(*location);
    SetActive(newCourseButton, customMode);
    OfferTutorial();
    // Comes after the cards are made; the index may be beyond the list by now, which
    // ApplyListIndex handles.
    SetListIndex(CourseSaveData::GetLastPlayedCourseIndex(LastPlayedKey(*location, customMode)));
}

// Packaged mode points a first-time player at the first course. The player's own list points at
// the first course that still needs its test ride, or else at the new-course card.
void CourseSelection::OfferTutorial() {
    // Stays null when the list is empty or the card has no hint, and then nothing is offered.
    UISystem::TutorialStep* step = nullptr;
    if (!customMode) {
        if (CourseSelectionEntry* first = courses.empty() ? nullptr : courses.front().get())
            step = first->firstCourseTutorial.get();
    } else {
        // Walks the courses oldest first. Damaged ones are passed over, since a test ride on them
        // would be refused anyway.
        for (const auto& ref : sortedCourses)
            if (CourseSelectionEntry* e = ref.get();
                e && !e->IsRidable() && e->noTargetTimeTutorial && !e->courseData->Damaged()) {
                step = e->noTargetTimeTutorial.get();
                break;
            }
        // A completed test-ride hint gives way to the new-course hint.
        if (!step || step->IsCompleted()) step = newCourseTutorial.get();
    }
    if (step) UISystem::TutorialManager::Offer(world(), step);
}

// Builds the packaged cards in two steps: names are first sorted into slots by their number, then
// one card is made per filled slot. The unlock rule needs this order, because each card looks at
// the stars of the one before it.
void CourseSelection::LoadSystemCourses(const ParcourInfo& location) {
    const std::string folder = "Courses/" + location.filename + "/";
    const std::string legacyFolder = "Courses/" + location.id + "/";
    const std::vector<std::string> names = ListPackagedCourseNames(location.filename);

    // Positions come from the names; a bad or doubled one is skipped so the others still show.
    std::vector<std::string> byPosition(names.size());
    for (const std::string& name : names) {
        // A name without "_" is taken whole, as find then returns npos.
        const std::string text = name.substr(0, name.find('_'));
        int32_t position = -1;
        // Positions count from 0 and must stay below the number of names. With three files, "2_x"
        // is accepted, while "3_x" is logged and skipped, which also keeps the index into
        // byPosition in range.
        if (!ParseListPosition(text, position) || position >= static_cast<int32_t>(names.size())) {
            engine::Log::Error(engine::Format("Course {0} has invalid index {1}", name, text));
            continue;
        }
        if (!byPosition[position].empty()) {
            engine::Log::Error("Courses with same index found at index: " + std::to_string(position));
            continue;
        }
        byPosition[position] = name;
    }

    // sortedCourses keeps one slot per position, with empty references at the gaps, while courses
    // holds just the cards that were made.
    sortedCourses.assign(names.size(), {});
    int32_t reference = 0;
    const CourseSelectionEntry* previous = nullptr;
    for (size_t i = 0; i < byPosition.size(); ++i) {
        if (byPosition[i].empty()) continue;
        CourseSelectionEntry* entry = MakeEntry(systemCourseTemplate, byPosition[i]);
        // The template is the same for the whole list, so a failure here would repeat for the
        // remaining cards.
        if (!entry) return;
        sortedCourses[i] = entry;
        // Has to come before SetPlayable and AssetCount, as it loads the course data and stats
        // they use. The legacy key is the same file name below the location's id instead of its
        // filename.
        entry->Initialize(this, folder, byPosition[i], legacyFolder + byPosition[i], static_cast<int32_t>(i));
        // A course opens once the one before it was ridden with two stars or more. A position
        // left empty by a skipped file does not lock the rest: the course before the gap counts.
        entry->SetPlayable(!previous || previous->recordStarCount > 1);
        // AssetCount gives -1 for a course without data, which never beats the starting 0.
        reference = std::max(reference, entry->AssetCount());
        previous = entry;
    }
    // A second pass, because the largest count is known only after the last card is loaded.
    for (const auto& ref : courses)
        if (CourseSelectionEntry* entry = ref.get()) entry->SetDifficultyBar(reference);
}

void CourseSelection::LoadUserCourses(const ParcourInfo& location) {
    const std::string storage = GameServices::Get<IPlayerStorage>(world()).CoursesFolder();
    if (storage.empty()) {
        engine::Log::Error("CourseSelection.LoadUserCourses: no storage folder");
        return;
    }
    const std::string folder = storage + "/" + location.filename + "/";
    const std::string legacyFolder = storage + "/" + location.id + "/";
    // A folder that had to be created holds no courses yet, so the list stays empty either way and
    // only a failed creation is logged.
    if (!engine::PlayerFolder::DirectoryExists(folder)) {
        engine::PlayerFolder::CreateDirectories(folder);
        if (!engine::PlayerFolder::DirectoryExists(folder)) engine::Log::Error("could not create directory");
        return;
    }
    std::vector<engine::FileEntry> files = engine::PlayerFolder::ListFiles(folder);
    std::stable_sort(files.begin(), files.end(), [](const engine::FileEntry& a, const engine::FileEntry& b) {
        // The name breaks ties between files with equal creation times, so the indices stay the
        // same from one fill to the next.
        if (a.created != b.created) return a.created < b.created;
        return a.name < b.name;
    });
    int32_t index = 0;
    for (const engine::FileEntry& file : files) {
        CourseSelectionEntry* entry = MakeEntry(userCourseTemplate, file.name);
        if (!entry) return;
        entry->Initialize(this, folder, file.name, legacyFolder + file.name, index);
        // The player's own courses need no stars to open; a missing target time is still refused
        // when the card is launched.
        entry->SetPlayable(true);
        sortedCourses.emplace_back(entry);
        ++index;
    }
}

int CourseSelection::CompareFileDates(const std::string& f1, const std::string& f2) {
    // The overloads taking an error code do not throw, so a missing file ends up as 0 and not as
    // an exception.
    std::error_code e1, e2;
    const auto t1 = std::filesystem::last_write_time(f1, e1);
    const auto t2 = std::filesystem::last_write_time(f2, e2);
    if (e1 || e2 || t1 == t2) return 0;
    return t1 < t2 ? -1 : 1;
}

// Leaves the list for a ride or the editor. Path, stats key and editorMode are stored first,
// because the scene logic reads the shared state when it loads the course.
void CourseSelection::LoadCourse(CourseSelectionEntry& entry, bool editor) {
    CourseSaveData::SelectedCourseFilePath = entry.FilePath;
    CourseSaveData::SelectedWrongSaveKey = entry.wrongResultsSavegameKey;
    editorMode = editor;
    const Game* game = Game::instance();
    const ParcourInfo* location = game ? game->selectedParcours() : nullptr;
    if (location) {
        CourseSaveData::SetLastPlayedCourseIndex(LastPlayedKey(*location, editor), entry.index);
        // Keeps the file name of the edited course in CourseSaveData; a ride leaves the stored
        // name alone.
        if (editor) CourseSaveData::SavedUserFileName = CourseData::FileNameOf(entry.FilePath);
    }
    BasicSceneLogic::SetSceneState(editor ? SceneState::editor : SceneState::riding);
    GameServices::Get<IObstacleCourse>(world()).SetTestArea(editor);
}

// Opens the editor without a course: the selection is cleared where LoadCourse would set it, and
// no last played index is stored.
void CourseSelection::OnLoadEditor() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    CourseSaveData::ClearSelection();
    editorMode = true;
    BasicSceneLogic::SetSceneState(SceneState::editor);
    GameServices::Get<IObstacleCourse>(world()).SetTestArea(true);
}

// The answer arrives later through the popup, so the card is held as a reference and looked up
// again then. If it is gone by that time, nothing is deleted.
void CourseSelection::DeleteCourse(CourseSelectionEntry& entry) {
    courseToDelete = &entry;
    UIManager::ShowPopup(UISystem::PopupType::simpleRequest, LocaManager::GetString("DELETECOURSE_CONFIRM"),
                         [this](UISystem::PopupRetval answer, const UISystem::PopupRetData&) {
                             CourseSelectionEntry* target = courseToDelete.get();
                             courseToDelete = {};
                             if (answer != UISystem::PopupRetval::yes || !target)
                                 return UISystem::ClosePopupRetval::std;
                             const std::string path = target->FilePath;
                             // A file that is already gone counts as deleted, so its stats and
                             // card still go. When deleting fails, both are kept and the player is
                             // told.
                             if (engine::PlayerFolder::FileExists(path) &&
                                 !engine::PlayerFolder::DeleteFile(path)) {
                                 UIManager::ShowPopup(UISystem::PopupType::simpleText,
                                                      LocaManager::GetString("DELETECOURSE_ERROR"), {});
                                 return UISystem::ClosePopupRetval::std;
                             }
                             CourseSaveData::DeleteCourseStats(path);
                             // Rebuilds the list, which destroys the target card and renumbers the
                             // courses after it; target must not be used from here on.
                             Fill();
                             return UISystem::ClosePopupRetval::std;
                         });
}

void CourseSelection::LoadSelectionScreen() {
    SceneLoader::LoadScene("MainScene", "ingame");
}

void CourseSelection::SetListIndex(int32_t index) {
    // A newer request replaces one that is still waiting, so the last index asked for wins.
    if (m_scrolling) StopRoutine(m_scroll);
    m_scrolling = true;
    m_scroll = StartRoutine(ScrollTo(index));
}

engine::Routine CourseSelection::ScrollTo(int32_t index) {
    for (int i = 0; i < kLayoutFrames; ++i)
        co_await engine::EndOfFrame();
    // Cleared before the scroll is applied, so that a later call does not stop a routine that has
    // already finished.
    m_scrolling = false;
    ApplyListIndex(index);
}

CourseSelectionEntry* CourseSelection::FindEntry(const std::string& fileName) const {
    for (const auto& ref : courses)
        if (CourseSelectionEntry* e = ref.get(); e && e->gameObject().name() == fileName) return e;
    return nullptr;
}

// Cancels a waiting scroll first, which would otherwise move the list away from this card a few
// frames later. The position counts live cards only, the same way ApplyListIndex numbers them. An
// entry that is not in the list yields the card count, which is then limited to the last card.
void CourseSelection::ShowEntry(const CourseSelectionEntry* entry) {
    if (m_scrolling) StopRoutine(m_scroll);
    m_scrolling = false;
    int32_t position = 0;
    for (const auto& ref : courses) {
        if (!ref) continue;
        if (ref.get() == entry) break;
        ++position;
    }
    ApplyListIndex(entry ? position : 0);
}

// Index 0 and an empty list both leave the position at 0, the left edge, where user mode has its
// new-course card.
void CourseSelection::ApplyListIndex(int32_t index) {
    float position = 0.0f;
    std::vector<CourseSelectionEntry*> live;
    for (const auto& ref : courses)
        if (CourseSelectionEntry* e = ref.get()) live.push_back(e);
    engine::ScrollRect* list = coursesList.get();
    engine::RectTransform* content = courseListContentRect.get();
    if (!live.empty() && index > 0 && list && content) {
        // A remembered index can outlive deleted courses: index 7 in a list of five cards picks
        // card 4.
        CourseSelectionEntry* entry = live[std::min<size_t>(static_cast<size_t>(index), live.size() - 1)];
        // Measured on screen, so the layout group's placement and the canvas scale need no
        // knowledge here; the card's x is its centre from the content's left edge.
        const float viewport = list->viewRect().screenRect().width;
        const engine::UiRect contentRect = content->screenRect();
        const auto* card = entry->GetComponent<engine::RectTransform>();
        // When the content fits the view there is nothing to scroll, and the division below would
        // be by zero or by a negative width.
        if (card && contentRect.width > viewport) {
            const float cardX = card->screenRect().center().x - contentRect.x;
            // Puts the card's centre in the middle of the view as far as the ends allow. With a
            // view of 800 and content of 2800, a card at 1400 gives (1400 - 400) / 2000 = 0.5, and
            // one at 300 gives -0.05, limited to 0.
            position = std::clamp((cardX - viewport * 0.5f) / (contentRect.width - viewport), 0.0f, 1.0f);
        }
    }
    m_listPosition = position;
    if (list) list->SetHorizontalNormalizedPosition(position);
}
