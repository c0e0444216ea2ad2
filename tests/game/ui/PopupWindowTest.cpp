// Popup windows with real widgets: how request texts land in the text widgets, the text-request
// entry, and the full-screen overlay's fade.
#include "UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/OverlaySwitcher.h"
#include "game/ui/TextRequestPopup.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

// Returns the object and not the Text, because Popup::texts holds objects and the component is
// looked up on them.
engine::GameObject& TextWidget(engine::World& world, const char* name, engine::Transform& parent,
                               const char* text) {
    auto& go = world.CreateObject(name, &parent);
    go.AddComponent<engine::Text>().SetText(text);
    return go;
}

TEST(PopupWindowTest, TextsFillWidgetsInOrderAndAbsentOnesKeepTheirs) {
    engine::World world;
    auto& go = world.CreateObject("Window");
    auto& popup = go.AddComponent<Popup>();
    popup.texts = {&TextWidget(world, "Title", go.transform(), "Authored title"),
                   &TextWidget(world, "Message", go.transform(), "Authored message")};
    auto& icon = world.CreateObject("Icon", &go.transform());
    icon.AddComponent<engine::Image>().sprite = "authored";
    popup.icons = {&icon};

    // Texts go to widgets by position: "T" to Title and "M" to Message. The third text has no
    // widget and is ignored.
    popup.SetData({"T", "M", "extra"}, {"star"});
    EXPECT_EQ(popup.texts[0]->GetComponent<engine::Text>()->text(), "T");
    EXPECT_EQ(popup.texts[1]->GetComponent<engine::Text>()->text(), "M");
    EXPECT_EQ(icon.GetComponent<engine::Image>()->sprite, "star");

    // An absent text and an empty one differ: nullopt leaves "T" standing, while "" overwrites
    // "M". For sprites an empty name counts as absent, so the icon keeps "star".
    popup.SetData({std::nullopt, ""}, {""});
    EXPECT_EQ(popup.texts[0]->GetComponent<engine::Text>()->text(), "T") << "absent: unchanged";
    EXPECT_EQ(popup.texts[1]->GetComponent<engine::Text>()->text(), "") << "empty counts as given";
    EXPECT_EQ(icon.GetComponent<engine::Image>()->sprite, "star");
}

TEST(PopupWindowTest, TextRequestStartsWithTheSecondTextAndAnswersACleanEntry) {
    engine::World world;
    auto& go = world.CreateObject("Window");
    go.SetActive(false);
    auto& popup = go.AddComponent<TextRequestPopup>();
    popup.texts = {&TextWidget(world, "Title", go.transform(), "")};
    auto& field = world.CreateObject("Input", &go.transform());
    auto& input = field.AddComponent<engine::InputField>();
    auto& yes = world.CreateObject("Yes", &go.transform());
    yes.AddComponent<engine::Button>();
    popup.inputField = &field;
    popup.btnYes = &yes;
    go.SetActive(true);
    popup.Init();
    // Activates the window again so that it is up whatever state Init left it in.
    go.SetActive(true);

    // The first text fills the title widget; the second becomes the starting value of the input
    // field.
    popup.SetData({"Name?", "My course"}, {});
    popup.OnShow();
    EXPECT_EQ(popup.texts[0]->GetComponent<engine::Text>()->text(), "Name?");
    EXPECT_EQ(input.text(), "My course");
    EXPECT_TRUE(yes.GetComponent<engine::Button>()->interactable());
    // Changing the field updates the yes button straight away. Three spaces clean down to nothing,
    // so there is no answer to give.
    input.SetText("   ");
    EXPECT_FALSE(yes.GetComponent<engine::Button>()->interactable()) << "nothing to answer with";
    input.SetText("  Blitz ");
    EXPECT_TRUE(yes.GetComponent<engine::Button>()->interactable());
    // The answer is the cleaned entry, not the raw field text, which still has its spaces.
    EXPECT_EQ(popup.GetRetData().valString, "Blitz");
}

TEST(PopupWindowTest, CleanInput) {
    const struct {
        const char* in;
        // Counted in characters, not bytes: "Große" passes a limit of 5 although it takes six
        // bytes in UTF-8.
        int limit;
        const char* out;
    } cases[] = {
        {"  Blitz  ", 20, "Blitz"},
        {"Bl\nitz\t", 20, "Blitz"},
        {"   ", 20, ""},
        {"Große Stute", 5, "Große"},
        {"ab cd", 3, "ab"},
        {"Äöü✓", 3, "Äöü"},
        {"\x1b[31mred", 20, "[31mred"},
        {"", 20, ""},
    };
    // Trimming also follows the cut: "ab cd" limited to 3 is "ab " and ends as "ab". Control
    // characters are removed without a space in their place, so "Bl\nitz\t" becomes "Blitz", and
    // an escape sequence loses only its first byte.
    for (const auto& c : cases)
        EXPECT_EQ(TextRequestPopup::CleanInput(c.in, c.limit), c.out) << c.in;
}

TEST(PopupWindowTest, OverlayFadesOnRealTimeAndReportsBothEnds) {
    engine::World world;
    auto& go = world.CreateObject("Overlay");
    go.SetActive(false);
    auto& image = world.CreateObject("Image", &go.transform());
    image.AddComponent<engine::Image>().SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    auto& overlay = go.AddComponent<OverlaySwitcher>();
    overlay.bg = &image;
    go.SetActive(true);
    // Activating the overlay hides its image, although the image was authored fully opaque.
    EXPECT_FALSE(image.activeSelf());
    std::vector<bool> faded;
    auto sub = OverlaySwitcher::OnFaded().Subscribe([&](bool covered) { faded.push_back(covered); });

    OverlaySwitcher::FadeIn();
    world.time().SetTimeScale(0.0f); // a paused game does not stop the overlay
    world.RunFrame(0.25f);
    EXPECT_TRUE(OverlaySwitcher::transitionActive());
    EXPECT_TRUE(image.activeSelf());
    // A quarter second gives half the opacity, so the whole fade takes half a second of real time.
    EXPECT_FLOAT_EQ(image.GetComponent<engine::Image>()->color().a, 0.5f);
    // This brings the total to 0.75 seconds, past the end of the fade. The end is reported once
    // and the transition is over.
    world.RunFrame(0.5f);
    EXPECT_EQ(faded, std::vector<bool>{true});
    EXPECT_FALSE(OverlaySwitcher::transitionActive());

    OverlaySwitcher::FadeOut();
    world.RunFrame(0.25f);
    // Two quarter seconds land on the end exactly, which has to count as finished: the report
    // comes and the image is hidden.
    world.RunFrame(0.25f); // reaches exactly 0
    EXPECT_EQ(faded, (std::vector<bool>{true, false}));
    EXPECT_FALSE(image.activeSelf());
    // The fade changes only the alpha, so the authored red is intact.
    EXPECT_FLOAT_EQ(image.GetComponent<engine::Image>()->color().r, 0.1f);
}

} // namespace
