// The options popup's switches and the parental gate in front of every way out of the game.
#include "game/session/settings/Settings.h"
#include "game/session/settings/ParentalGate.h"
#include "game/session/settings/ParentalGateScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace {

// Runs the options popup and its parental gate in a small simulated world, and checks which links
// the program may open at all. The fixture shares one in-memory store between worlds, so a test
// can replace the world and see what a restart reads back. Build makes the gate first and then the
// popup; Pass asks a riddle, types an answer, confirms, and reports which callback ran. The
// popup's switches are static, so they are reset on both sides of each test. The last two tests
// need no world: one scans source files, the other checks link strings.
class SettingsTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::shared_ptr<engine::SimulatedOperatingSystem> os;
    Settings* settings = nullptr;
    ParentalGateScreen* gate = nullptr;

    void SetUp() override {
        Settings::ResetSwitches();
        world->services().Provide<engine::KeyValueStore>(kv);
        os = std::make_shared<engine::SimulatedOperatingSystem>(*world);
        world->services().Provide<engine::OperatingSystem>(os);
    }
    void TearDown() override {
        // The switches outlive the world because they are static, so they are put back after it
        // has gone and the next test does not inherit them.
        world.reset();
        Settings::ResetSwitches();
    }
    void Build() {
        engine::GameObject& g = world->CreateObject("Gate");
        // The object stays inactive until the three references below are set, so the gate first
        // becomes active with its panel, riddle and answer field in place.
        g.SetActive(false);
        engine::GameObject& panel = world->CreateObject("Panel", &g.transform());
        engine::GameObject& riddle = world->CreateObject("Riddle", &panel.transform());
        riddle.AddComponent<engine::Text>();
        engine::GameObject& answer = world->CreateObject("Answer", &panel.transform());
        answer.AddComponent<engine::InputField>();
        gate = &g.AddComponent<ParentalGateScreen>();
        gate->panel = &panel;
        gate->parentalFunction = &riddle;
        gate->parentalSolution = &answer;
        g.SetActive(true);

        engine::GameObject& s = world->CreateObject("Options");
        settings = &s.AddComponent<Settings>();
        settings->Init();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(0.02f, 0.02f);
    }
    // Asks the gate and answers it; true when the guarded step ran.
    bool Pass(const std::string& typed) {
        // Two flags rather than one, so that a gate which calls both callbacks, or neither, is
        // caught by the inequality below.
        bool solved = false, refused = false;
        gate->Ask([&] { solved = true; }, [&] { refused = true; });
        // The text goes in after Ask and before Confirm, because the typed answer is judged
        // against the riddle that Ask has just made.
        engine::InputField* field = gate->parentalSolution->GetComponent<engine::InputField>();
        field->SetText(typed);
        gate->Confirm();
        Frames(2);
        EXPECT_NE(solved, refused);
        EXPECT_FALSE(gate->isOpen());
        return solved;
    }
};

TEST_F(SettingsTest, AFreshInstallHasEverySwitchOnAndChangesAreStoredAndAnnounced) {
    Build();
    EXPECT_TRUE(Settings::tutorialsEnabled && Settings::soundsEnabled && Settings::musicEnabled);
    std::vector<bool> announced;
    auto sub = Settings::OnSoundsEnabled.Subscribe([&](bool on) { announced.push_back(on); });
    settings->OnSoundButtonClicked();
    EXPECT_EQ(announced, std::vector<bool>{false});
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(kv->GetInt("sound", -1), 0);
    settings->OnMusicButtonClicked();
    settings->OnTutorialButtonClicked();
    EXPECT_EQ(kv->GetInt("music", -1), 0);
    EXPECT_EQ(kv->GetInt("tutorialActive", -1), 0);

    // The next start reads them back; closing the popup makes them durable.
    const int flushes = kv->flushCount();
    settings->OnClose();
    EXPECT_GT(kv->flushCount(), flushes);
    world = std::make_unique<engine::World>();
    world->services().Provide<engine::KeyValueStore>(kv);
    // Clears what the clicks left in the static switches, so the three false values below can only
    // have come from the shared store.
    Settings::ResetSwitches();
    Build();
    EXPECT_FALSE(Settings::soundsEnabled);
    EXPECT_FALSE(Settings::musicEnabled);
    EXPECT_FALSE(Settings::tutorialsEnabled);
}

TEST_F(SettingsTest, RiddlesStayInsideTheirBoundsAndBothFormsAppear) {
    // A fixed seed makes the 4000 riddles the same on each run, so a failure can be repeated.
    engine::Random random(42);
    // Indexed by the form number, which is 1 or 2 here; slot 0 is only padding.
    int forms[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        const ParentalGate::Riddle r = ParentalGate::Make(random);
        ++forms[r.form];
        const int answer = std::stoi(r.answer);
        ASSERT_NE(r.c, r.b);
        if (r.form == 1) {
            ASSERT_TRUE(r.a >= 1 && r.a <= 10 && r.b >= 1 && r.b <= 10 && r.c < r.a) << r.text;
            ASSERT_EQ(r.text,
                      std::to_string(r.a) + " - " + std::to_string(r.c) + " + " + std::to_string(r.b));
            // With c below a, at least 1 is left before b is added, so the smallest answer is 2,
            // as in 3 - 2 + 1. The largest is 10 - 1 + 10 = 19.
            ASSERT_TRUE(answer >= 2 && answer <= 19) << r.text;
        } else {
            // Here b is taken from the sum of a and c. Keeping b below that sum holds the answer
            // at 1 or more, and 15 + 15 - 1 = 29 is the top.
            ASSERT_TRUE(r.a >= 1 && r.a <= 15 && r.c <= 15 && r.b >= 1 && r.b < r.a + r.c) << r.text;
            ASSERT_TRUE(answer >= 1 && answer <= 29) << r.text;
        }
    }
    // An even split would give about 2000 of each form; 1700 leaves ample room for chance while
    // still catching a lopsided choice.
    EXPECT_GT(forms[1], 1700);
    EXPECT_GT(forms[2], 1700);
}

TEST_F(SettingsTest, TheGateOpensOnlyOnTheExactAnswerOfTheRiddleOnShow) {
    ParentalGate fresh;
    EXPECT_FALSE(fresh.Accepts("")) << "no riddle made: an empty field opens nothing";
    Build();
    // The same seed before an Ask gives the same riddle, so the answer read here stays the right
    // one for the later rounds that seed with 7.
    engine::Random::Default().Seed(7);
    gate->Ask([] {}, [] {});
    const std::string right = gate->gate().riddle().answer;
    gate->Close();
    // Near misses matter most: a leading space, an extra digit, one too many and a minus sign
    // would all slip through a loose number comparison.
    for (const std::string& typed :
         {std::string(""), std::string("abc"), std::string(" ") + right, right + "0",
          std::to_string(std::stoi(right) + 1), std::string("-") + right}) {
        engine::Random::Default().Seed(7);
        EXPECT_FALSE(Pass(typed)) << "'" << typed << "'";
    }
    engine::Random::Default().Seed(7);
    EXPECT_TRUE(Pass(right));

    // Entering again makes a new riddle: the first one's answer does not open the second.
    engine::Random::Default().Seed(7);
    gate->Ask([] {}, [] {});
    const ParentalGate::Riddle first = gate->gate().riddle();
    gate->Close();
    std::string second;
    // Two riddles can share an answer, so seeds are tried until the answers differ. The gate is
    // closed only on a match, which leaves the last riddle on show for the check after the loop.
    for (uint64_t seed = 8; second.empty() || second == first.answer; ++seed) {
        engine::Random::Default().Seed(seed);
        gate->Ask([] {}, [] {});
        second = gate->gate().riddle().answer;
        if (second == first.answer) gate->Close();
    }
    EXPECT_FALSE(gate->gate().Accepts(first.answer));
    gate->Close();
}

TEST_F(SettingsTest, PrivacyAndMailOpenOnlyBehindTheGate) {
    Build();
    settings->OnAGBButtonClicked();
    ASSERT_TRUE(gate->isOpen());
    EXPECT_TRUE(os->openedLinks.empty());
    // 99 can never be right, since the answers reach 29 at most.
    gate->parentalSolution->GetComponent<engine::InputField>()->SetText("99");
    gate->Confirm();
    Frames(2);
    EXPECT_TRUE(os->openedLinks.empty()) << "a wrong answer closes without opening";

    settings->OnAGBButtonClicked();
    gate->parentalSolution->GetComponent<engine::InputField>()->SetText(gate->gate().riddle().answer);
    gate->Confirm();
    Frames(2);
    ASSERT_EQ(os->openedLinks.size(), 1u);
    EXPECT_EQ(os->openedLinks[0], settings->privacyUrl);

    settings->OnEmailButtonClicked();
    gate->parentalSolution->GetComponent<engine::InputField>()->SetText(gate->gate().riddle().answer);
    gate->Confirm();
    Frames(2);
    ASSERT_EQ(os->openedLinks.size(), 2u);
    // Spaces and exclamation marks in the subject and body arrive percent-encoded, as %20 and %21.
    EXPECT_EQ(os->openedLinks[1],
              "mailto:support@hoofline.example.org?subject=Game%20Feedback%21&body=tell%20us%20what%"
              "20you%20think%21");

    engine::LogCapture log;
    settings->ShowParental(Settings::ParentalSection::undef);
    EXPECT_TRUE(log.Contains("Settings.ShowParental: no section selected!"));
    EXPECT_EQ(os->openedLinks.size(), 2u);
}

TEST(OutsideLinks, OnlyTheOptionsPopupBehindItsGateOpensLinks) {
    // Every outside link goes through the parental gate; the one place that hands links to the
    // operating system is the options popup's ShowParental, which only the gate reaches.
    const std::filesystem::path root = std::filesystem::path(HOOFLINE_SOURCE_ASSETS).parent_path();
    // Matches either name followed by an opening bracket, with or without spaces between, so a
    // declaration counts as much as a call.
    const std::regex call(R"((OpenUrl|OpenMail)\s*\()");
    std::vector<std::string> callers;
    // Only these two folders are searched; the engine, which provides the link functions, may name
    // them freely.
    for (const char* dir : {"game", "app"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            if (std::regex_search(s, call))
                callers.push_back(std::filesystem::relative(entry.path(), root).string());
        }
    EXPECT_EQ(callers, std::vector<std::string>{"game/session/settings/Settings.cpp"});
}

TEST(OutsideLinks, TheDesktopOpensOnlyPlainWebAndMailLinks) {
    for (const char* good : {"https://hoofline.example.org/privacy", "mailto:a@b.org?subject=x"})
        EXPECT_TRUE(engine::IsOpenableLink(good)) << good;
    // The refused ones cover an empty string, other schemes, something that reads as a
    // command-line option, a space, a line break and bytes outside ASCII.
    for (const char* bad : {"", "file:///etc/passwd", "--help", "https://a.org/ b", "https://a.org/\n",
                            "javascript:x", "https://a.org/\xc3\xa4"})
        EXPECT_FALSE(engine::IsOpenableLink(bad)) << bad;
    // A bare ampersand would start a new mail field, so it becomes %26, while the @ of the address
    // stays as it is.
    EXPECT_EQ(engine::MailtoLink("a&b@x.org", "Hi?", "1 & 2"),
              "mailto:a%26b@x.org?subject=Hi%3F&body=1%20%26%202");
}

} // namespace
