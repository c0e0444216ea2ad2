/*
 * Drives the widgets through a small UI world: each test builds objects on a canvas centred at
 * (640, 360), sends taps, drags or queued touches, and reads back widget state, screen rectangles
 * or the draw list. Input and hierarchy changes take effect while a frame runs, so the tests step
 * frames between a change and the check that depends on it. Property setters such as those for
 * value, colour and interactability are checked straight away. Expected numbers follow from the
 * widget's offset and size, with y growing upwards.
 */
#include "UiTestUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

TEST(Slider, ValueIsClampedRoundedAndFollowsThePointer) {
    UiFixture ui;
    GameObject& go = ui.Widget("Slider", {0, 0}, {200, 20}); // x 540..740
    go.AddComponent<Image>();
    auto& s = go.AddComponent<Slider>();
    GameObject& fill = ui.Widget("Fill", {0, 0}, {0, 0}, &go);
    fill.GetComponent<RectTransform>()->SetPivot({0, 0});
    // The fill has zero size of its own, so its width on screen comes from the anchors the slider
    // moves.
    s.fillRect = fill.GetComponent<RectTransform>();
    std::vector<float> values;
    auto sub = s.onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    s.SetValue(2.0f);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    EXPECT_EQ(s.fillRect->anchorMax(), Vec2(1, 1));
    // NaN fails every comparison, so a plain clamp could let it through. The slider has to keep
    // its last good value instead.
    s.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    // The track starts at 540 and is 200 wide, so (590 - 540) / 200 = 0.25, and the fill then
    // covers 0.25 * 200 = 50 units.
    ui.Tap({590, 360});
    EXPECT_NEAR(s.value(), 0.25f, 1e-4f);
    EXPECT_NEAR(s.fillRect->screenRect().width, 50.0f, 1e-3f);
    // The end of the drag decides the value: (690 - 540) / 200 = 0.75.
    ui.Drag({590, 360}, {690, 360});
    EXPECT_NEAR(s.value(), 0.75f, 1e-4f);

    s.SetRange(0, 10);
    s.SetWholeNumbers(true);
    // 0.33 of the range 0..10 is 3.3, which whole numbers turn into 3.
    s.SetNormalizedValue(0.33f);
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    // The value changes to 9 but no event is raised, so the last recorded one is still the 3 from
    // before.
    s.SetValueWithoutNotify(9);
    EXPECT_FLOAT_EQ(values.back(), 3.0f);
    s.direction = SliderDirection::RightToLeft;
    // The same point that gave 0.25 now gives (740 - 590) / 200 = 0.75, so 7.5 before rounding.
    // Rounding halves up or to even both give 8, so this does not settle the tie rule.
    ui.Tap({590, 360});
    EXPECT_FLOAT_EQ(s.value(), 8.0f); // 75 % from the right end, rounded
}

TEST(Toggle, AGroupKeepsExactlyOneOn) {
    UiFixture ui;
    GameObject& groupObject = ui.Widget("Group", {0, 0}, {300, 100});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // The three toggles are centred at x 540, 640 and 740 and are 80 wide, so a tap at 740 reaches
    // the last one alone.
    for (int i = 0; i < 3; ++i) {
        GameObject& t = ui.Widget("T" + std::to_string(i), {-100.0f + 100.0f * static_cast<float>(i), 0},
                                  {80, 80}, &groupObject);
        t.AddComponent<Image>();
        GameObject& check = ui.Widget("Check", {0, 0}, {20, 20}, &t);
        auto& toggle = t.AddComponent<Toggle>();
        toggle.graphic = &check.AddComponent<Image>();
        toggle.group = &group;
        toggles.push_back(&toggle);
    }
    ui.Frame(); // enabled hooks join the group
    // The first toggle is switched on by code and the third by touch: the group has to switch the
    // first off either way, and each check mark follows its toggle.
    toggles[0]->SetIsOn(true);
    ui.Tap({740, 360});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    ui.Tap({740, 360}); // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // The same tap that was refused a moment ago now leaves the whole group off.
    group.allowSwitchOff = true;
    ui.Tap({740, 360});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Graphic, CrossFadeRunsOnTheChosenClock) {
    UiFixture ui;
    auto& image = ui.Widget("I", {0, 0}, {10, 10}).AddComponent<Image>();
    ui.world.time().SetTimeScale(0.0f);
    image.CrossFadeAlpha(0.0f, 0.5f, true); // real time: runs while the game is paused
    // 15 frames are 0.25 s, half of the fade. One frame moves alpha by about 0.033, more than the
    // tolerance, so being a frame early or late fails.
    for (int i = 0; i < 15; ++i)
        ui.Frame(1.0f / 60.0f);
    EXPECT_NEAR(image.alpha(), 0.5f, 0.02f);
    // Another 0.5 s runs well past the end, so alpha has to stop at its target and the fade has to
    // finish.
    for (int i = 0; i < 30; ++i)
        ui.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
    EXPECT_FALSE(image.isFading());
    // The target's green is 0, so any progress of the fade would show in the green channel.
    image.CrossFadeColor({1, 0, 0, 1}, 0.5f, false); // game time: stands still
    for (int i = 0; i < 30; ++i)
        ui.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image.color().g, 1.0f);
    // A zero duration applies the colour within the call, even with game time stopped and the
    // earlier fade still unfinished.
    image.CrossFadeColor({1, 0, 0, 1}, 0.0f, false);
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 1}));
}

TEST(RectMask, ClipsDrawingAndTouches) {
    UiFixture ui;
    GameObject& view = ui.Widget("View", {0, 0}, {100, 100}); // 590..690
    view.AddComponent<RectMask>();
    GameObject& row = ui.Widget("Row", {0, 80}, {100, 100}, &view); // half outside, above
    row.AddComponent<Image>();
    // The row spans y 390..490 and the mask 310..410, so they share the strip 390..410. A touch at
    // 400 lies in it, one at 450 does not.
    EXPECT_FALSE(ui.events->RaycastAll({640, 400}).empty());
    EXPECT_TRUE(ui.events->RaycastAll({640, 450}).empty()); // over the row, outside the mask
    const UiDrawList list = UiSystem::Of(ui.world).BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].hasClip);
    // The clip is the mask's own rectangle as left, bottom, width and height, not its overlap with
    // the row.
    EXPECT_EQ(list.items[0].clip, Vec4(590, 310, 100, 100));
}

TEST(Canvas, AReparentedWidgetTakesItsPlaceInTheNewParent) {
    UiFixture ui;
    GameObject& a = ui.Widget("A", {-300, 0}, {100, 100});
    GameObject& b = ui.Widget("B", {300, 0}, {100, 100});
    GameObject& w = ui.Widget("W", {0, 0}, {10, 10}, &a);
    // W keeps its offset of (0, 0) from the parent rather than its place on screen: it moves from
    // A's centre at x 340 to B's at 640 + 300 = 940.
    w.transform().SetParent(&b.transform());
    ui.Frame();
    EXPECT_EQ(w.GetComponent<RectTransform>()->screenCenter(), Vec2(940, 360));
}

TEST(Selectable, StatesTintOverTheAuthoredColour) {
    UiFixture ui;
    GameObject& go = ui.Widget("Button", {0, 0}, {100, 40});
    auto& image = go.AddComponent<Image>();
    image.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    auto& button = go.AddComponent<Button>();
    button.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    button.SetInteractable(false);
    EXPECT_EQ(image.color(), (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    // The tint multiplies each channel, alpha included: 1 * 0.5, 0.5 * 0.5, 0 * 0.5, 1 * 0.5. The
    // authored colour stays untouched, so enabling the button again can bring it back exactly.
    EXPECT_EQ(image.drawnColor(), (Color{0.5f, 0.25f, 0.0f, 0.5f}));
    button.SetInteractable(true);
    EXPECT_EQ(image.drawnColor(), image.color());
    // A group that forbids interaction shows the disabled tint from the next frame on.
    go.AddComponent<CanvasGroup>().interactable = false;
    ui.Frame();
    EXPECT_EQ(UiSystem::Of(ui.world).BuildDrawList().items[0].color, (Color{0.5f, 0.25f, 0.0f, 0.5f}));
}

// The skin's sunk button: the pressed picture shows only while a finger holds the button, the
// image's own picture comes back on release, and a button that cannot be pressed never sinks.
TEST(Selectable, PressedSpriteShowsWhileHeld) {
    UiFixture ui;
    GameObject& go = ui.Widget("Button", {0, 0}, {100, 40});
    auto& image = go.AddComponent<Image>();
    image.sprite = "ui_button";
    auto& button = go.AddComponent<Button>();
    button.pressedSprite = "ui_button_pressed";
    // A queued touch reaches the button when the next frame runs, so each press or release needs
    // its own frame.
    ui.input.QueueTouchDown(0, {640, 360});
    ui.Frame();
    EXPECT_EQ(image.sprite, "ui_button_pressed");
    ui.input.QueueTouchUp(0, {640, 360});
    ui.Frame();
    EXPECT_EQ(image.sprite, "ui_button");
    // Pressed when it is switched off: the picture comes back with the disabled tint.
    ui.input.QueueTouchDown(0, {640, 360});
    ui.Frame();
    // The picture has to come back inside this call, with the finger still down and no frame run.
    button.SetInteractable(false);
    EXPECT_EQ(image.sprite, "ui_button");
    ui.input.QueueTouchUp(0, {640, 360});
    ui.Frame();
    ui.Tap({640, 360});
    EXPECT_EQ(image.sprite, "ui_button");
}

// The draw list hands each graphic the alpha its groups give it, worked out on the way down the
// tree: nested groups multiply, a group ignoring its parents starts afresh, a disabled one counts
// for nothing, and a group above the canvas counts too.
TEST(CanvasGroup, DrawnAlphaIsTheProductOfTheGroupsAbove) {
    UiFixture ui;
    GameObject& outer = ui.Widget("Outer", {0, 0}, {400, 400});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = ui.Widget("Inner", {0, 0}, {200, 200}, &outer);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    // A second group on the same object, switched off: it must neither change the product nor hide
    // the active one beside it.
    inner.AddComponent<CanvasGroup>().SetEnabled(false);
    GameObject& own = ui.Widget("Own", {0, 0}, {100, 100}, &outer);
    auto& ownGroup = own.AddComponent<CanvasGroup>();
    ownGroup.alpha = 0.25f;
    ownGroup.ignoreParentGroups = true;
    GameObject& a = ui.Widget("A", {0, 0}, {10, 10}, &inner);
    GameObject& b = ui.Widget("B", {0, 0}, {10, 10}, &own);
    GameObject& c = ui.Widget("C", {0, 0}, {10, 10}, &outer);
    for (GameObject* go : {&a, &b, &c})
        go->AddComponent<Image>();
    GameObject& holder = ui.world.CreateObject("Holder");
    holder.AddComponent<CanvasGroup>().alpha = 0.5f;
    // This puts the whole canvas below a third group, so its 0.5 reaches the widgets that do not
    // ignore their parents.
    ui.canvasObject->transform().SetParent(&holder.transform(), false);
    ui.Frame();
    std::vector<float> expected;
    for (GameObject* go : {&a, &b, &c})
        expected.push_back(CanvasGroup::EffectiveAlpha(*go));
    // A gets holder 0.5 * outer 0.5 * inner 0.5 = 0.125. B starts afresh at its own 0.25. C gets
    // 0.5 * 0.5 = 0.25.
    EXPECT_EQ(expected, (std::vector<float>{0.125f, 0.25f, 0.25f}));
    const UiDrawList list = UiSystem::Of(ui.world).BuildDrawList();
    ASSERT_EQ(list.items.size(), 3u);
    // Items follow the tree depth first, so A under Inner comes before B under Own, and C, added
    // last to Outer, ends the list.
    EXPECT_EQ(list.items[0].color.a, expected[0]);
    EXPECT_EQ(list.items[1].color.a, expected[1]);
    EXPECT_EQ(list.items[2].color.a, expected[2]);
}
