/*
 * Connects the start module to the engine: it registers component types by name, gives a world its
 * audio and device services, and adds the commands that scenario scripts use on the menu, the
 * options, the parental gate, sounds, links and permissions. Commands that act tap the UI's
 * buttons, while the expect commands compare what is shown, playing or recorded. The sound and
 * link checks share a SoundCursor kept in the world's services, so the result of one can depend on
 * those that ran before it.
 */
#include "game/start/StartSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/OperatingSystem.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioSetup.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/services/components/SmallComponents.h"
#include "game/session/settings/ParentalGateScreen.h"
#include "game/session/settings/Settings.h"
#include "game/start/KeyRecognizer.h"
#include "game/start/PermissionSetter.h"
#include "game/start/StartMenu.h"
#include "game/start/TestGroupLogic.h"
#include "game/start/WaitingForObb.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiScenarioCommands.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>
#include <memory>

using Args = engine::ScenarioRunner::Args;

void RegisterStartComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<WaitingForObb>("WaitingForObb");
    r.Register<PermissionSetter>("PermissionSetter");
    r.Register<StartMenu>("StartMenu");
    r.Register<TestGroupLogic>("TestGroupLogic");
    r.Register<KeyRecognizer>("KeyRecognizer");
    r.Register<Settings>("Settings");
    r.Register<ParentalGateScreen>("ParentalGateScreen");
    RegisterAudioComponents();
    RegisterSmallComponents();
}

namespace {
// The device as the rest of the game asks for it: the app's settings page and leaving the app.
class DeviceLink : public IOperatingSystem {
public:
    // Keeps a reference, so the world must outlive the link; InstallStartServices hands the link
    // to that same world's services.
    explicit DeviceLink(engine::World& world) : m_world(world) {}
    void OpenAppSettings() override { engine::OperatingSystem::Of(m_world).OpenAppSettings(); }
    void QuitApp() override { m_world.Quit(); }

private:
    engine::World& m_world;
};
} // namespace

// PermissionSetter::Quit and StartMenu::OnPopupAnswer fetch IOperatingSystem through the game
// services, so this has to run before either screen can be declined.
void InstallStartServices(engine::World& world) {
    InstallAudioServices(world);
    world.services().Provide<IOperatingSystem>(std::make_shared<DeviceLink>(world));
}

namespace {

// How far the scripts have read the world's sound log (expect-sound moves on past what it found,
// so a run of them checks an order).
struct SoundCursor {
    size_t next = 0;
    // Number of entries in openedLinks that expect-link-opened has already accounted for.
    size_t linksSeen = 0;
};

// Creates the cursor on first use, so each world starts reading its log at 0. The second Get
// returns the object just provided.
SoundCursor& Cursor(engine::World& world) {
    if (auto* c = world.services().Get<SoundCursor>()) return *c;
    world.services().Provide<SoundCursor>(std::make_shared<SoundCursor>());
    return *world.services().Get<SoundCursor>();
}

} // namespace

void RegisterStartScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    engine::ScenarioRunner& r = runner;

    // The button check makes this pass only after the permissions are settled, because StartMenu
    // keeps start disabled until then. The found text names all three states, so a failure shows
    // which of them was wrong.
    r.Register("expect-start-menu", 0, "expect-start-menu", [&r](const Args&) {
        StartMenu* menu = StartMenu::instance();
        if (!menu) return r.Expect(false, "the start menu", "no start menu");
        const bool state = UISystem::UIManager::currentState() == UISystem::UIStateID::start;
        const std::string found = std::string(state ? "state start" : "another state") +
                                  (menu->uiActive ? ", shown" : ", hidden") +
                                  (menu->startEnabled() ? ", start enabled" : ", start disabled");
        return r.Expect(state && menu->uiActive && menu->startEnabled(),
                        "the start menu shown with its start button enabled", found);
    });

    r.Register("menu", 1, "menu start|options|crosspromo", [&r, &host](const Args& a) {
        StartMenu* menu = StartMenu::instance();
        if (!menu) return r.Fail("no start menu");
        // An unknown word ends up at the cross-promotion button here, but the name check that
        // follows rejects it before the button is used.
        engine::GameObject* button = a[0] == "start"     ? menu->btnStart.get()
                                     : a[0] == "options" ? menu->btnOptions.get()
                                                         : menu->btnCrosspromo.get();
        if (a[0] != "start" && a[0] != "options" && a[0] != "crosspromo")
            return r.Fail("menu: start, options or crosspromo, not " + a[0]);
        auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
        // StartMenu::OnCreated hides the cross-promotion button, so `menu crosspromo` fails here
        // unless something has shown it again.
        if (!b || !button->activeInHierarchy()) return r.Fail("the start menu shows no " + a[0] + " button");
        if (!UISystem::TapAtCentre(host, *b)) return r.Fail("the " + a[0] + " button took no tap");
        return true;
    });

    r.Register("toggle", 1, "toggle tutorials|sounds|music", [&r, &host](const Args& a) {
        Settings* s = Settings::instance();
        if (!s || !s->gameObject().activeInHierarchy()) return r.Fail("the options popup is not open");
        engine::GameObject* button = a[0] == "tutorials" ? s->tutorialButton.get()
                                     : a[0] == "sounds"  ? s->soundButton.get()
                                     : a[0] == "music"   ? s->musicButton.get()
                                                         : nullptr;
        if (!button) return r.Fail("toggle: tutorials, sounds or music, not " + a[0]);
        auto* b = button->GetComponent<engine::Button>();
        if (!b || !UISystem::TapAtCentre(host, *b)) return r.Fail("the " + a[0] + " switch took no tap");
        return true;
    });

    r.Register("gate", 1, "gate ANSWER|solve", [&r, &host](const Args& a) {
        ParentalGateScreen* gate = ParentalGateScreen::Of(host.world());
        if (!gate || !gate->isOpen()) return r.Fail("no parental gate is open");
        // `solve` takes the right answer from the open riddle; other text is typed as given, so a
        // script can also try a wrong answer.
        const std::string answer = a[0] == "solve" ? gate->gate().riddle().answer : a[0];
        r.Print("gate: riddle " + gate->gate().riddle().text + ", answering " + answer);
        // What a player types: the field takes it as it is, the gate decides.
        UISystem::UiWidgetAccess::SetInputText(gate->parentalSolution.get(), answer);
        engine::GameObject* confirm = gate->confirmKey.get();
        auto* b = confirm ? confirm->GetComponent<engine::Button>() : nullptr;
        if (b && confirm->activeInHierarchy()) {
            if (!UISystem::TapAtCentre(host, *b)) return r.Fail("the gate's confirm key took no tap");
        } else {
            gate->Confirm();
        }
        // Runs one frame so that the tap or confirmation can take effect before the next command.
        // The command returns true for right and wrong answers alike; a script has to check the
        // outcome separately.
        host.RunFrame(host.frameTime(), host.frameTime());
        return true;
    });

    r.Register("expect-link-opened", 1, "expect-link-opened URL|none", [&r, &host](const Args& a) {
        auto* os =
            dynamic_cast<engine::SimulatedOperatingSystem*>(&engine::OperatingSystem::Of(host.world()));
        // The list of opened links belongs to the simulated system; with another one the cast
        // gives null and the command fails instead of passing unchecked.
        if (!os) return r.Fail("links are not recorded in this run");
        SoundCursor& c = Cursor(host.world());
        const auto& links = os->openedLinks;
        if (a[0] == "none") {
            // `none` also marks everything as seen: with links A and B and linksSeen at 1 it
            // reports B, then sets linksSeen to 2, so one failure does not carry into later
            // checks.
            const bool none = c.linksSeen >= links.size();
            const std::string found = none ? "none" : links[c.linksSeen];
            c.linksSeen = links.size();
            return r.Expect(none, "no link opened", found);
        }
        if (c.linksSeen >= links.size()) return r.Expect(false, "link " + a[0] + " opened", "none");
        // The link is used up even when it is the wrong one, so the next expectation is compared
        // with the link after it.
        const std::string found = links[c.linksSeen++];
        return r.Expect(found == a[0], "link " + a[0] + " opened", found);
    });

    r.Register("expect-sound", 1, "expect-sound ID", [&r, &host](const Args& a) {
        SoundCursor& c = Cursor(host.world());
        const auto& records = SoundLog::Of(host.world()).records;
        // Searches forward from the cursor and passes over other records. With a log of a, b, c
        // and next at 0, expecting b sets next to 2; expecting a then fails, as index 0 lies
        // behind the cursor. A failed search leaves the cursor where it was.
        for (size_t i = c.next; i < records.size(); ++i)
            if (records[i].kind == SoundRecord::Kind::sound && records[i].played && records[i].id == a[0]) {
                c.next = i + 1;
                return r.Expect(true, "sound " + a[0] + " played", "played");
            }
        return r.Expect(false, "sound " + a[0] + " played (after the last one expected)", "not played");
    });

    r.Register("expect-no-sound", 1, "expect-no-sound ID", [&r, &host](const Args& a) {
        SoundCursor& c = Cursor(host.world());
        const auto& records = SoundLog::Of(host.world()).records;
        // Looks from the cursor to the end of the log without moving the cursor, so it covers what
        // came after the last expected sound. The min keeps the start iterator inside the vector
        // if the log is shorter than the cursor.
        const bool played =
            std::any_of(records.begin() + static_cast<std::ptrdiff_t>(std::min(c.next, records.size())),
                        records.end(), [&](const SoundRecord& s) {
                            return s.kind == SoundRecord::Kind::sound && s.played && s.id == a[0];
                        });
        return r.Expect(!played, "no sound " + a[0], played ? "played" : "none");
    });

    r.Register("expect-loop", 1, "expect-loop ID", [&r](const Args& a) {
        MusicPlayer* player = MusicPlayer::instance();
        if (!player) return r.Fail("no loop player");
        std::string found;
        bool ok = false;
        // One match is enough; the whole list is collected so that a failure shows what was
        // playing instead.
        for (LoopSoundID id : player->Playing()) {
            found += (found.empty() ? "" : ", ") + engine::ToString(id);
            ok = ok || engine::ToString(id) == a[0];
        }
        return r.Expect(ok, "loop " + a[0] + " playing", found.empty() ? "no loop" : found);
    });

    r.Register("os-level", 1, "os-level N", [&r, &host](const Args& a) {
        auto* os =
            dynamic_cast<engine::SimulatedOperatingSystem*>(&engine::OperatingSystem::Of(host.world()));
        if (!os) return r.Fail("the platform level is not scripted in this run");
        long long level = 0;
        if (!r.ParseInt(a[0], level)) return false;
        // PermissionSetter::Missing compares this level: at 32 it looks the permissions up, at 33
        // it reports none missing. Set it before the screen under test makes its check.
        os->platformLevel = static_cast<int>(level);
        return true;
    });

    r.Register(
        "permission-answers", 1, "permission-answers granted|denied|never ...", [&r, &host](const Args& a) {
            auto* os =
                dynamic_cast<engine::SimulatedOperatingSystem*>(&engine::OperatingSystem::Of(host.world()));
            if (!os) return r.Fail("permissions are not scripted in this run");
            // Answers go behind those already queued. An unknown word stops the command, but the
            // valid words before it stay queued.
            for (const std::string& s : a) {
                if (s == "granted")
                    os->scriptedAnswers.push_back(engine::PermissionAnswer::granted);
                else if (s == "denied")
                    os->scriptedAnswers.push_back(engine::PermissionAnswer::denied);
                else if (s == "never")
                    os->scriptedAnswers.push_back(engine::PermissionAnswer::deniedNeverAskAgain);
                else
                    return r.Fail("permission-answers: granted, denied or never, not " + s);
            }
            return true;
        });
}
