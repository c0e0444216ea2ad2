/*
 * Makes the course list's components known to the engine and gives scenario scripts commands that
 * open, check, edit and delete courses by tapping the buttons a player taps. The commands that act
 * on a list share one path: OpenUserList brings up the player's own list of a location, ShowEntry
 * turns to a card, Tap presses a button, and Question waits for a popup to answer. Scene loads,
 * state changes and popups take several frames, so these steps run frames themselves, up to a
 * fixed limit. The expect commands run no frames and judge the moment they are called. Helpers
 * that are given the runner signal failure by a false or null result, and the command then returns
 * false.
 */
#include "game/courselist/CourseListSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "game/courselist/CourseSelection.h"
#include "game/courselist/CourseSelectionEntry.h"
#include "game/courselist/WorldMap.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/SceneLoader.h"
#include "game/session/scene/StartLocation.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiScenarioCommands.h"
#include "game/ui/UiWidgetAccess.h"

#include <cctype>

void RegisterCourseListComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<CourseSelection>("CourseSelection");
    r.Register<CourseSelectionEntry>("CourseSelectionEntry");
    r.Register<StartLocation>("StartLocation");
    r.Register<WorldMap>("WorldMap");
    r.Register<WorldMapLocation>("WorldMapLocation");
}

namespace {

// The course at a zero-based position in the sorted list, which is the order the script counts in.
// Null means the command has to stop; the comma in the returns first records the failure and then
// yields the null pointer.
CourseSelectionEntry* EntryAt(engine::ScenarioRunner& r, const std::string& text) {
    long long index = 0;
    if (!r.ParseInt(text, index)) return nullptr;
    CourseSelection* list = CourseSelection::instance;
    if (!list) return r.Fail("no course list is running"), nullptr;
    // The index stays signed until it is checked, so a negative one is refused before the cast
    // could turn it into a huge position. With five courses 0 to 4 pass, while -1 and 5 fail; an
    // empty slot inside the range fails too.
    if (index < 0 || index >= static_cast<long long>(list->sortedCourses.size()) ||
        !list->sortedCourses[static_cast<size_t>(index)])
        return r.Fail("the course list has no course at " + text), nullptr;
    return list->sortedCourses[static_cast<size_t>(index)].get();
}

using Args = engine::ScenarioRunner::Args;
using UISystem::UIManager;
using UISystem::UIStateID;

// Advances the app by one frame, with the host's frame time for both arguments. The waiting loops
// here count these frames, not seconds.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// The list, the UI state and the scene state must all agree before the list counts as open.
// Testing only one of them could end a wait halfway through a change of state.
bool ListShown() {
    return CourseSelection::instance && CourseSelection::instance->uiShow &&
           UIManager::currentState() == UIStateID::courseSelection &&
           BasicSceneLogic::CurrentState() == SceneState::courseSelection;
}

// The player's own course list of a location, reached as the stable's course-building house and
// the map reach it: user mode, the location's scene, the list state. Already there, it only
// switches the list to user mode.
bool OpenUserList(engine::ScenarioRunner& r, engine::ScenarioHost& host, const std::string& location) {
    // The id becomes part of a scene name below, so only letters, digits and underscores pass:
    // "a_1" does, "a/1" does not. The cast is needed because isalnum is undefined for negative
    // char values. An empty id gets through this loop and is refused by the lookup that follows.
    for (const char c : location)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return r.Fail("not a location id: " + location);
    Game* game = Game::instance();
    if (!game) return r.Fail("no game state");
    const ParcourInfo* info = location.empty() ? nullptr : game->GetParcoursInfo(location);
    if (!info) return r.Fail("no location " + location);
    // The map opens only a place that is free or bought.
    if (!info->free && !game->WasPurchased(info->storeID))
        return r.Fail(location + " is not the player's yet (buy it first)");
    const std::string scene = "Course_" + location;
    const ParcourInfo* selected = game->selectedParcours();
    // Being there takes all three: the location's scene is active, the game has the same location
    // selected, and the scene logic exists. If one is missing, the location is selected and loaded
    // anew.
    const bool here = host.scenes().activeSceneName() == scene && selected && selected->id == location &&
                      BasicSceneLogic::instance;
    if (here && ListShown()) {
        // The open list is switched in place, and only when it shows the other mode, so a list
        // already in user mode is left as it is.
        if (!CourseSelection::customMode) CourseSelection::instance->SetCustomMode(true);
    } else {
        // Set before the list is requested or its scene is loaded, so user mode is already chosen
        // when the list comes up.
        CourseSelection::customMode = true;
        if (here) {
            // The scene is right but shows something else, so a change of UI state is enough and
            // nothing is reloaded.
            UIManager::SetState(UIStateID::courseSelection);
        } else {
            // The location is selected and the camera freed before the load is requested, so the
            // new scene starts with both in place.
            game->SelectParcour(location);
            game->SetCam(CamType::free);
            SceneLoader::LoadScene(scene, "courseSelection");
        }
    }
    // The scene name belongs to the condition because a list may already be open elsewhere. Going
    // from location a to b, ListShown() is still true for a's list at first, and only the change
    // from "Course_a" to "Course_b" tells that the new one has arrived. The wait ends after 900
    // frames at the latest.
    for (int i = 0; i < 900 && !(ListShown() && host.scenes().activeSceneName() == scene); ++i)
        Frame(host);
    if (!ListShown()) return r.Fail("the course list of " + location + " did not open");
    // The cards are laid out and the remembered list position applied a few frames later.
    for (int i = 0; i < 6; ++i)
        Frame(host);
    return true;
}

// The player's course list that is open now, or that of the selected location.
bool OpenSelectedUserList(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    // Without a game there is no selection either, so both cases end in the same message. An open
    // list still goes through OpenUserList, which switches it to user mode if needed.
    const Game* game = Game::instance();
    const ParcourInfo* selected = game ? game->selectedParcours() : nullptr;
    if (!selected) return r.Fail("no location selected");
    return OpenUserList(r, host, selected->id);
}

bool Tap(engine::ScenarioRunner& r, engine::ScenarioHost& host, engine::GameObject* go,
         const std::string& what) {
    // A null object is allowed and reported as not shown, so callers can pass a card's button
    // without checking it first. The checks go from missing or hidden, to disabled, to a tap that
    // was not taken, and each has its own message for the script's log.
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button || !go->activeInHierarchy()) return r.Fail(what + " is not shown");
    if (!button->IsInteractable()) return r.Fail(what + " is not interactable");
    return UISystem::TapAtCentre(host, *button) || r.Fail(what + " did not take the tap");
}

// The yes/no question on screen (waiting for it to come up), or none.
UISystem::Popup* Question(engine::ScenarioHost& host) {
    // Looks before it runs a frame, so a question already on screen costs no time; otherwise it
    // tries for up to 60 frames. The popup manager is fetched anew each time, since it or its
    // popup may change between frames.
    for (int i = 0; i < 60; ++i) {
        UISystem::PopupManager* layer = UISystem::PopupManager::instance();
        UISystem::Popup* shown = layer && layer->IsPopupOpen() ? layer->displayed() : nullptr;
        engine::GameObject* yes = shown ? shown->btnYes.get() : nullptr;
        // An open popup is not enough: its yes button must be visible and interactable, or the tap
        // that follows would fail. A popup without a usable yes button therefore ends in null, and
        // the caller words the failure.
        if (yes && yes->activeInHierarchy())
            if (auto* b = yes->GetComponent<engine::Button>(); b && b->IsInteractable()) return shown;
        Frame(host);
    }
    return nullptr;
}

// The message is the popup's second text, at index 1. A popup with fewer than two texts gives an
// empty string instead of reading past the end.
std::string Message(const UISystem::Popup& popup) {
    return popup.texts.size() > 1 ? UISystem::UiWidgetAccess::GetText(popup.texts[1].get()) : std::string();
}

// Finds a card by course name; when it is missing, or no list is running, the failure is already
// recorded and the caller only has to return.
CourseSelectionEntry* Card(engine::ScenarioRunner& r, const std::string& name) {
    CourseSelectionEntry* entry =
        CourseSelection::instance ? CourseSelection::instance->FindEntry(name) : nullptr;
    if (!entry) r.Fail("the course list has no course " + name);
    return entry;
}

} // namespace

void RegisterCourseListScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    // The commands keep references to the runner and the host and run long after this function has
    // returned, so both must outlive the registered commands.
    engine::ScenarioRunner& r = runner;
    // Scripts begin in the main scene, as they did before the game opened a location by itself.
    StartLocation::enabled = false;

    r.Register("launch", 0, "launch", [&r, &host](const engine::ScenarioRunner::Args&) {
        // From here on every start is a player's: the start scene, the start menu, then the stable.
        StartLocation::enabled = true;
        return host.Restart() || r.Fail("the app did not start again");
    });

    // For example, "expect-course-entry 0 unlocked stars=2 record" asks that the first course is
    // unlocked, shows two stars and has a record time. The lock state is required; the other
    // expectations may follow in any order.
    r.Register("expect-course-entry", 2,
               "expect-course-entry INDEX locked|unlocked [stars=N] [record|no-record] [ridable|not-ridable]",
               [&r](const engine::ScenarioRunner::Args& a) {
                   CourseSelectionEntry* entry = EntryAt(r, a[0]);
                   if (!entry) return false;
                   if (a[1] != "locked" && a[1] != "unlocked")
                       return r.Fail("expect-course-entry: locked or unlocked, not " + a[1]);
                   // Describes what the entry really shows, for the message of a failed
                   // expectation. A record time of zero or more counts as a record, a negative one
                   // as none.
                   const std::string found = entry->gameObject().name() +
                                             (entry->IsPlayable ? " unlocked" : " locked") +
                                             ", stars=" + std::to_string(entry->StarsOn()) +
                                             (entry->recordTime >= 0.0f ? ", record" : ", no-record");
                   bool ok = r.Expect(entry->IsPlayable == (a[1] == "unlocked"),
                                      "course " + a[0] + " " + a[1], found);
                   for (size_t i = 2; i < a.size(); ++i) {
                       if (a[i].rfind("stars=", 0) == 0) {
                           // The prefix is six characters long, so "stars=3" leaves "3" to parse.
                           long long stars = 0;
                           if (!r.ParseInt(a[i].substr(6), stars)) return false;
                           // Expect stands before `&& ok` here and in the branches below, so it
                           // still runs after an earlier mismatch and one run reports them all.
                           // With the operands swapped, the first failure would hide the rest.
                           ok = r.Expect(entry->StarsOn() == stars, a[i], found) && ok;
                       } else if (a[i] == "record" || a[i] == "no-record") {
                           ok =
                               r.Expect((entry->recordTime >= 0.0f) == (a[i] == "record"), a[i], found) && ok;
                       } else if (a[i] == "ridable" || a[i] == "not-ridable") {
                           // Whether the course is ridable is added to the description only here,
                           // so other expectations do not mention it.
                           ok = r.Expect(entry->IsRidable() == (a[i] == "ridable"), a[i],
                                         found + (entry->IsRidable() ? ", ridable" : ", not-ridable")) &&
                                ok;
                       } else {
                           return r.Fail("expect-course-entry: unknown expectation " + a[i]);
                       }
                   }
                   return ok;
               });

    r.Register("expect-course-count", 1, "expect-course-count N",
               [&r](const engine::ScenarioRunner::Args& a) {
                   long long n = 0;
                   if (!r.ParseInt(a[0], n)) return false;
                   CourseSelection* list = CourseSelection::instance;
                   if (!list) return r.Fail("no course list is running");
                   // Empty slots in the list are left out: five entries of which one is null count
                   // as four courses.
                   long long live = 0;
                   for (const auto& e : list->entries())
                       if (e) ++live;
                   return r.Expect(live == n, a[0] + " courses", std::to_string(live));
               });

    // The course list's new-course card, as a player reaches it: the stable's course-building
    // house, the map, the location's own courses, then the card.
    r.Register("editor-new", 1, "editor-new LOCATION", [&r, &host](const Args& a) {
        if (!OpenUserList(r, host, a[0])) return false;
        CourseSelection& list = *CourseSelection::instance;
        // No entry is passed because the new-course card stands for no existing course. The frame
        // after it lets the list react before Tap checks that the card is visible.
        list.ShowEntry(nullptr);
        Frame(host);
        if (!Tap(r, host, list.newCourseButton.get(), "the new-course card")) return false;
        // The tap only starts the change to the editor, so the scene state is polled for up to 120
        // frames. Once it is reached, 60 more frames run before the script's next command.
        for (int i = 0; i < 120 && BasicSceneLogic::CurrentState() != SceneState::editor; ++i)
            Frame(host);
        if (BasicSceneLogic::CurrentState() != SceneState::editor) return r.Fail("the editor did not open");
        for (int i = 0; i < 60; ++i)
            Frame(host);
        r.Print("editor at " + a[0] + ": a new course");
        return true;
    });

    // The pencil on a card of the player's list; the warning that a played course loses its
    // records is answered yes (and logged), as a player who goes on answers it.
    r.Register("edit-course", 1, "edit-course NAME", [&r, &host](const Args& a) {
        if (!OpenSelectedUserList(r, host)) return false;
        CourseSelectionEntry* entry = Card(r, a[0]);
        if (!entry) return false;
        CourseSelection::instance->ShowEntry(entry);
        Frame(host);
        if (!Tap(r, host, entry->editButton.get(), "the edit button of " + a[0])) return false;
        bool warned = false;
        // An unplayed course goes straight to the editor, a played one asks first, so the loop
        // watches for both. Frames spent inside Question do not count towards the 120.
        for (int i = 0; i < 120 && BasicSceneLogic::CurrentState() != SceneState::editor; ++i) {
            UISystem::PopupManager* layer = UISystem::PopupManager::instance();
            // The popup can stay open for some frames after the yes; `warned` keeps it from being
            // answered a second time.
            if (!warned && layer && layer->IsPopupOpen()) {
                UISystem::Popup* question = Question(host);
                if (!question) return r.Fail("edit-course: a popup came without a yes button");
                const std::string text = Message(*question);
                // Compared with the localised text, so the check follows the language in use. Any
                // other question stops the command and is not answered with yes.
                if (text != LocaManager::GetString("WARNING_EDIT_PLAYED_COURSE"))
                    return r.Fail("edit-course: unexpected question: " + text);
                engine::Log::Info("CourseSelection: warned before editing the played course " + a[0]);
                if (!Tap(r, host, question->btnYes.get(), "the yes button")) return false;
                warned = true;
            }
            Frame(host);
        }
        if (BasicSceneLogic::CurrentState() != SceneState::editor) return r.Fail("the editor did not open");
        for (int i = 0; i < 60; ++i)
            Frame(host);
        r.Print("editing " + a[0] + (warned ? " (played: warned, records reset)" : ""));
        return true;
    });

    // The cross on a card of the player's list, and yes to the question; the file and the card go.
    r.Register("delete-course", 1, "delete-course NAME", [&r, &host](const Args& a) {
        if (!OpenSelectedUserList(r, host)) return false;
        CourseSelectionEntry* entry = Card(r, a[0]);
        if (!entry) return false;
        // Copied now, because the entry goes away with its card and must not be read after the
        // deletion.
        const std::string path = entry->FilePath;
        CourseSelection::instance->ShowEntry(entry);
        Frame(host);
        if (!Tap(r, host, entry->deleteButton.get(), "the delete button of " + a[0])) return false;
        UISystem::Popup* question = Question(host);
        if (!question) return r.Fail("delete-course: no question came");
        // The text is checked before the yes, so the command confirms only the deletion question.
        if (Message(*question) != LocaManager::GetString("DELETECOURSE_CONFIRM"))
            return r.Fail("delete-course: unexpected question: " + Message(*question));
        if (!Tap(r, host, question->btnYes.get(), "the yes button")) return false;
        // Runs all 30 frames without looking for an earlier end, then checks the result once.
        for (int i = 0; i < 30; ++i)
            Frame(host);
        // The file and the card are checked separately, since either could remain without the
        // other.
        if (engine::PlayerFolder::FileExists(path))
            return r.Fail("delete-course: " + a[0] + " is still there");
        // The list is fetched again because frames have run since the tap; if none is running any
        // more, there is no card left to find and the check passes.
        if (CourseSelection::instance && CourseSelection::instance->FindEntry(a[0]))
            return r.Fail("delete-course: the list still shows " + a[0]);
        r.Print("deleted " + a[0]);
        return true;
    });

    // The word is compared with the name of the current state and not checked against the known
    // ones, so a misspelt state shows up as an ordinary mismatch.
    r.Register("expect-scene-state", 1, "expect-scene-state undef|courseSelection|riding|editor",
               [&r](const engine::ScenarioRunner::Args& a) {
                   const std::string found(engine::ToName(BasicSceneLogic::CurrentState()));
                   return r.Expect(found == a[0], "scene state " + a[0], found);
               });
}
