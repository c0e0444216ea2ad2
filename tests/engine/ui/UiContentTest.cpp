/*
 * Loads a whole menu from JSON and checks it from parsing to drawing. The scene goes through a
 * SceneManager into a World, one frame runs, and then the components, a tap on the button and the
 * draw list are compared with the authored values. Component types must be registered before the
 * load, because the JSON names them by string.
 */
#include "UiTestUtil.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSetup.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UiContent, AScreenIsAuthoredAsJson) {
    RegisterUiComponents();
    // Some values are odd on purpose: fillAmount 2 is out of range and must be clamped to 1, and
    // the line break in "Star\nlight" must be dropped by the input field. In this raw string the
    // \n is read by the JSON parser, not by C++.
    const std::string scene = R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem", "dragThreshold": 20}]},
      {"name": "Menu", "components": [
        {"type": "Canvas", "referenceResolution": [640, 360], "sortingOrder": 2},
        {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
        {"name": "Play", "id": "play", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 20], "sizeDelta": [200, 50]},
          {"type": "Image", "sprite": "ui/button", "color": "#ff8000", "imageType": "Filled", "fillAmount": 2},
          {"type": "Button", "targetGraphic": "play", "tint": false}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "<b>Play</b>", "fontSize": 18, "alignment": "MiddleCenter", "raycastTarget": false},
            {"type": "Outline", "effectColor": [0, 0, 0, 1]}]}]},
        {"name": "Name", "components": [
          {"type": "InputField", "characterLimit": 20, "contentType": "Standard", "text": "Star\nlight"}]}]}]})";
    World world;
    Input::Of(world).SetScreenSize(1280, 720);
    // Serves the scene from memory under one path; loading "Menu" has to ask for "scenes/Menu".
    SceneManager scenes(world, [&](std::string_view path) -> std::optional<std::string> {
        if (path == "scenes/Menu") return scene;
        return std::nullopt;
    });
    LogCapture log;
    ASSERT_TRUE(scenes.LoadSceneNow("Menu"));
    world.RunFrame(0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Warnings fail the test too, with their text shown.
    for (const LogEntry& e : log.entries())
        if (e.level != LogLevel::Info) ADD_FAILURE() << e.text;

    GameObject* play = world.Find("Menu/Play");
    ASSERT_NE(play, nullptr);
    auto* canvas = world.Find("Menu")->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    const UiRect r = play->GetComponent<RectTransform>()->screenRect();
    // At scale 2 the 200x50 button is 400x100 pixels, centred on 640, so x is 640 - 200 = 440 and
    // y is 20 * 2 = 40.
    EXPECT_EQ(r, (UiRect{440, 40, 400, 100}));
    auto* image = play->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "ui/button");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(world.Find("Menu/Name")->GetComponent<InputField>()->text(), "Starlight");
    EXPECT_EQ(EventSystem::Current(world)->dragThreshold, 20);

    int clicks = 0;
    auto sub = play->GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    // The label covers the button, but its raycastTarget is false, so the tap reaches the button.
    Input::Of(world).QueueTouchDown(0, {640, 60});
    Input::Of(world).QueueTouchUp(0, {640, 60});
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_EQ(clicks, 1);

    // The draw list: image first, then the outline copies, then the label, all at half alpha.
    const UiDrawList list = UiSystem::Of(world).BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u + 4u + 1u);
    EXPECT_EQ(list.items[0].texture, "ui/button");
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[5].text, "Play");
    EXPECT_TRUE(list.items[5].bold);
    // The authored size of 18 times the canvas scale of 2.
    EXPECT_FLOAT_EQ(list.items[5].fontPixelSize, 36.0f);
    EXPECT_EQ(list.items[5].canvasOrder, 2);
}
