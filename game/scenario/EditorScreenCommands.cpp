/*
 * Plays the editor through its widgets while the host runs frames. Each command checks that its
 * screen is shown, presses a button, then uses RunUntil to wait for the popup or UI state that
 * should follow. Saving and the test ride share AnswerSaveFlow, which answers popups until none is
 * left or a message appears. editor-test ends on the screen that set-time-limit expects, so a
 * script runs them in that order. Problems are reported through the runner.
 */
#include "game/scenario/EditorScreenCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "game/courses/CourseSaveData.h"
#include "game/editor/CourseEditor.h"
#include "game/riding/run/CourseEndEditor.h"
#include "game/scenario/ScriptedRider.h"
#include "game/services/LocaManager.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/TextRequestPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiScenarioCommands.h"
#include "game/ui/UiWidgetAccess.h"

#include <functional>
#include <string>

namespace {

using Args = engine::ScenarioRunner::Args;
using UISystem::PopupManager;
using UISystem::PopupType;
using UISystem::UIManager;
using UISystem::UIStateID;
namespace Widgets = UISystem::UiWidgetAccess;

// The frame time is passed for both of the host's time arguments.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Runs frames until done() holds or the time is used up. At a frame time of 0.25 s, one second
// allows 5 frames, with a check before each and one after the last. Running out is not reported
// here; the caller decides whether it is a failure.
bool RunUntil(engine::ScenarioHost& host, double seconds, const std::function<bool()>& done) {
    const int frames = static_cast<int>(seconds / static_cast<double>(host.frameTime())) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame(host);
    }
    return done();
}

// Accepts a null object, so callers can pass a widget reference unchecked. A missing button, one
// that is hidden or disabled, and a tap that did not land each get their own message.
bool Press(engine::ScenarioRunner& r, engine::ScenarioHost& host, engine::GameObject* go,
           const std::string& what) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) return r.Fail(what + ": the screen has no such button");
    if (!go->activeInHierarchy() || !button->IsInteractable()) return r.Fail(what + " cannot be pressed now");
    if (!UISystem::TapAtCentre(host, *button)) return r.Fail(what + " did not take the tap");
    return true;
}

// Gives the type at the front of the queue, or -1 when no popup is open. Being open does not mean
// that the window is displayed yet, which is why the callers wait for displayed() separately.
PopupType OpenPopup() {
    PopupManager* layer = PopupManager::instance();
    return layer && layer->IsPopupOpen() ? layer->queue().front().type : static_cast<PopupType>(-1);
}

bool PopupOpen() {
    PopupManager* layer = PopupManager::instance();
    return layer && layer->IsPopupOpen();
}

// Presses the shown popup's yes button as a finger would.
bool AnswerYes(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    PopupManager* layer = PopupManager::instance();
    UISystem::Popup* shown = layer ? layer->displayed() : nullptr;
    // The window is looked up again on each check, since it can appear or change while frames run.
    // The result is ignored because a missing window or button is reported just below.
    RunUntil(host, 2.0, [&] {
        shown = layer ? layer->displayed() : nullptr;
        return shown && shown->btnYes && shown->btnYes->activeInHierarchy();
    });
    if (!shown) return r.Fail("no popup window is shown");
    if (!Press(r, host, shown->btnYes.get(), "the popup's yes button")) return false;
    // One more frame lets the press take effect before the caller looks at the popups again.
    Frame(host);
    return true;
}

// Reports the failure itself, so a caller that gets null just returns false.
CourseEditor* Screen(engine::ScenarioRunner& r) {
    CourseEditor* screen = CourseEditor::instance;
    if (!screen || !screen->uiShow) {
        r.Fail("the editor screen is not shown");
        return nullptr;
    }
    return screen;
}

// Answers the save questions: the name goes into the name popup, a question before replacing
// is answered yes. Stops at a message (a refused save) and leaves it open for the script.
bool AnswerSaveFlow(engine::ScenarioRunner& r, engine::ScenarioHost& host, const std::string& name,
                    bool& refused) {
    refused = false;
    // The limit keeps a popup that comes back after each answer from holding the script forever.
    for (int guard = 0; guard < 6; ++guard) {
        // No popup within a second means there are no more questions, so a save that asks nothing
        // still runs that second of frames.
        RunUntil(host, 1.0, [] { return PopupOpen(); });
        if (!PopupOpen()) return true;
        const PopupType type = OpenPopup();
        if (type == PopupType::textRequest) {
            UISystem::TextRequestPopup* popup = nullptr;
            // The queue already names the popup, but its window may come some frames later; the
            // cast succeeds once it is displayed.
            RunUntil(host, 2.0, [&popup] {
                popup = dynamic_cast<UISystem::TextRequestPopup*>(PopupManager::instance()->displayed());
                return popup != nullptr;
            });
            if (!popup) return r.Fail("the name popup is not shown");
            // An empty name leaves the text that the popup offers.
            if (!name.empty()) Widgets::SetInputText(popup->inputField.get(), name);
            Frame(host);
            if (!AnswerYes(r, host)) return false;
        } else if (type == PopupType::simpleRequest) {
            if (!AnswerYes(r, host)) return false;
        } else {
            refused = true;
            return true;
        }
        // Waits for an answered question to go away. Without this, a question that is still
        // closing could be taken for a new one and answered twice.
        RunUntil(host, 1.0, [] { return !PopupOpen() || OpenPopup() != PopupType::simpleRequest; });
    }
    return true;
}

// Reads one word such as saved=yes: with the key "saved" it sets out to 1. A word with another key
// returns false without a message, which lets expect-lights try the next key. On false, out keeps
// its value.
bool YesNo(engine::ScenarioRunner& r, const std::string& text, const char* key, int& out) {
    const std::string prefix = std::string(key) + "=";
    if (text.rfind(prefix, 0) != 0) return false;
    const std::string v = text.substr(prefix.size());
    if (v != "yes" && v != "no") return r.Fail(prefix + "yes or " + prefix + "no, not " + text);
    out = v == "yes" ? 1 : 0;
    return true;
}

} // namespace

void RegisterEditorScreenCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("editor-save", 1, "editor-save NAME", [&r, &host](const Args& a) {
        CourseEditor* screen = Screen(r);
        if (!screen) return false;
        // The words are joined again with single spaces, so editor-save My Course asks for the
        // name "My Course".
        std::string name;
        for (size_t i = 0; i < a.size(); ++i)
            name += (i ? " " : "") + a[i];
        if (!Press(r, host, screen->saveButton.get(), "save")) return false;
        bool refused = false;
        if (!AnswerSaveFlow(r, host, name, refused)) return false;
        // A refused save is not a failed command: the script goes on and can deal with the message
        // that is still open.
        r.Print(refused ? std::string("save refused (the message is shown)")
                        : "saved as " + CourseSaveData::SavedUserFileName);
        return true;
    });

    r.Register("editor-test", 1, "editor-test good|early|late|none|slow [NAME]", [&r, &host](const Args& a) {
        RideTiming timing;
        if (!ParseRideTiming(a[0], timing)) return r.Fail("editor-test: good, early, late, none or slow");
        CourseEditor* screen = Screen(r);
        if (!screen) return false;
        if (!Press(r, host, screen->playButton.get(), "test ride")) return false;
        // Two outcomes are possible, a name popup or the ride itself. The result is ignored
        // because both are tested next.
        RunUntil(host, 0.5, [] { return PopupOpen() || UIManager::currentState() == UIStateID::riding; });
        if (PopupOpen()) {
            // A course without a name is saved first: under NAME, or the name the popup offers (as a
            // child who just presses the check mark).
            bool refused = false;
            if (!AnswerSaveFlow(r, host, a.size() > 1 ? a[1] : std::string(), refused)) return false;
            if (refused) return r.Fail("editor-test: the course could not be saved");
        }
        if (!RunUntil(host, 5.0, [] { return UIManager::currentState() == UIStateID::riding; }))
            return r.Fail("editor-test: the riding screen did not come");
        RideOptions options;
        RideResult result;
        if (!RideThroughScreen(r, host, timing, options, result))
            return r.Fail("editor-test: no riding screen");
        r.Print("test " + result.Line());
        // The state can change before the screen is ready, so both are awaited. This also makes
        // sure that the instance exists before baseTargetTime is read below.
        const bool shown = RunUntil(host, 10.0, [] {
            return UIManager::currentState() == UIStateID::courseTimeRequest && CourseEndEditor::instance &&
                   CourseEndEditor::instance->uiShow;
        });
        if (!shown) return r.Fail("editor-test: the time-limit screen did not come");
        r.Print("time limit at least " + std::to_string(CourseEndEditor::instance->baseTargetTime) + " s");
        return true;
    });

    r.Register("set-time-limit", 1, "set-time-limit SECONDS", [&r, &host](const Args& a) {
        CourseEndEditor* screen = CourseEndEditor::instance;
        if (!screen || !screen->uiShow) return r.Fail("set-time-limit: the time-limit screen is not shown");
        Widgets::SetInputText(screen->inputField.get(), a[0]);
        // The text is read back from the field, so the screen judges what the field really holds,
        // which may differ from the script's argument.
        screen->OnInputChanged(Widgets::GetInputText(screen->inputField.get()));
        Frame(host);
        if (!screen->confirmAllowed()) {
            // The check mark cannot be pressed; the screen stays, as it does for a child.
            r.Print("time limit " + a[0] + " refused: at least " + std::to_string(screen->baseTargetTime) +
                    " s");
            return true;
        }
        if (!Press(r, host, screen->confirmButton.get(), "confirm")) return false;
        Frame(host);
        // A popup after confirming means that the save failed; the command still succeeds so that
        // the script can handle the message.
        if (PopupOpen()) {
            r.Print("set-time-limit: the course was not saved (message shown)");
            return true;
        }
        // Running out of time here is not a failure. The line printed below shows the course's
        // target, or -1 without a course, so the script's output tells what was stored.
        RunUntil(host, 5.0, [] { return UIManager::currentState() == UIStateID::courseSelection; });
        const CourseData* course =
            BasicSceneLogic::instance ? BasicSceneLogic::instance->CurrentCourseData() : nullptr;
        r.Print("time limit " + a[0] + " s; course target " +
                std::to_string(course ? course->CompletionTimeTarget() : -1));
        return true;
    });

    r.Register("expect-lights", 1, "expect-lights ordered=yes|no saved=yes|no timed=yes|no",
               [&r](const Args& a) {
                   CourseEditor* screen = CourseEditor::instance;
                   if (!screen) return r.Fail("expect-lights: no editor screen");
                   // Brings the lights up to date first, so the result does not depend on when the
                   // screen last did so.
                   screen->UpdateStates();
                   // Minus one means that the script did not ask about this light. With only
                   // saved=yes given, saved becomes 1 and is compared, while the other two pass.
                   int ordered = -1, saved = -1, timed = -1;
                   for (const std::string& word : a)
                       if (!YesNo(r, word, "ordered", ordered) && !YesNo(r, word, "saved", saved) &&
                           !YesNo(r, word, "timed", timed))
                           return r.Fail("expect-lights: ordered=, saved= or timed=, not " + word);
                   auto yn = [](bool v) { return std::string(v ? "yes" : "no"); };
                   const std::string found = "ordered=" + yn(screen->orderedLight()) +
                                             " saved=" + yn(screen->savedLight()) +
                                             " timed=" + yn(screen->timedLight());
                   const bool ok = (ordered < 0 || ordered == screen->orderedLight()) &&
                                   (saved < 0 || saved == screen->savedLight()) &&
                                   (timed < 0 || timed == screen->timedLight());
                   std::string want;
                   for (size_t i = 0; i < a.size(); ++i)
                       want += (i ? " " : "") + a[i];
                   return r.Expect(ok, want, found);
               });
}
