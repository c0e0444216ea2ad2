/*
 * Feeds touches to the UI event system and checks which objects are hit and which notices they
 * get, in what order. Input is queued first and takes effect when a frame runs. Widgets are placed
 * by their offset from the screen centre, (640, 360), and need an Image to be hit. The object hit
 * need not handle the notice itself: the search for a handler climbs through its parents.
 */
#include "UiTestUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// Records the notices it gets, by name.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  ISubmitHandler {
    // One list for all notices, so the tests compare their order as well as their number.
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnSubmit(BaseEventData&) override { log.push_back("submit"); }
};

// Keeps the order of the hits, which is what the raycast test is about; a hit without an object
// shows as "?".
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& r : hits)
        out.push_back(r.gameObject ? r.gameObject->name() : "?");
    return out;
}

} // namespace

TEST(EventSystem, RaycastIsTopmostFirstAndHonoursGroupsAndCanvasOrder) {
    UiFixture ui;
    GameObject& back = ui.Widget("Back", {0, 0}, {400, 400});
    back.AddComponent<Image>();
    GameObject& panel = ui.Widget("Panel", {0, 0}, {200, 200});
    panel.AddComponent<Image>();
    GameObject& icon = ui.Widget("Icon", {0, 0}, {50, 50}, &panel);
    icon.AddComponent<Image>();
    GameObject& label = ui.Widget("Label", {0, 0}, {50, 50}, &panel);
    // Same place and size as Icon and created after it, yet absent from the results because it
    // takes no rays.
    label.AddComponent<Image>().raycastTarget = false;
    const Vec2 centre(640, 360);
    EXPECT_EQ(Names(ui.events->RaycastAll(centre)), (std::vector<std::string>{"Icon", "Panel", "Back"}));

    // A group that lets rays through hides its whole subtree from them.
    auto& group = panel.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(Names(ui.events->RaycastAll(centre)), (std::vector<std::string>{"Back"}));
    group.blocksRaycasts = true;
    icon.SetActive(false);
    EXPECT_EQ(Names(ui.events->RaycastAll(centre)), (std::vector<std::string>{"Panel", "Back"}));

    // A second canvas with a higher sorting order is on top, whatever its creation order.
    GameObject& overlayRoot = ui.world.CreateObject("Overlay");
    overlayRoot.AddComponent<Canvas>().sortingOrder = 5;
    ui.Widget("Popup", {0, 0}, {10, 10}, &overlayRoot).AddComponent<Image>();
    ui.canvas->sortingOrder = 1;
    EXPECT_EQ(Names(ui.events->RaycastAll(centre)), (std::vector<std::string>{"Popup", "Panel", "Back"}));
    // Now below the main canvas's order of 1, so Popup drops from first to last. Icon is still
    // missing because it was deactivated above.
    overlayRoot.GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(Names(ui.events->RaycastAll(centre)), (std::vector<std::string>{"Panel", "Back", "Popup"}));
    // Back is the largest widget and spans 440 to 840 across and 160 to 560 up, so (5, 5) lies
    // outside all of them.
    EXPECT_FALSE(ui.events->IsPointerOverUi({5, 5}));
}

TEST(EventSystem, NoticesGoToTheFirstHandlerUpTheHierarchy) {
    UiFixture ui;
    GameObject& panel = ui.Widget("Panel", {0, 0}, {200, 200});
    auto& rec = panel.AddComponent<Recorder>();
    GameObject& icon = ui.Widget("Icon", {0, 0}, {50, 50}, &panel);
    icon.AddComponent<Image>();
    // Icon is hit but handles nothing, so the notices climb to Panel, which has no Image and could
    // not be hit itself.
    ui.Tap({640, 360});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "up", "click"}));

    // Released elsewhere: the finger moved past the threshold on its way, so the panel (also a
    // drag handler) drags, and there is no click.
    rec.log.clear();
    ui.input.QueueTouchDown(0, {640, 360});
    ui.Frame();
    ui.input.QueueTouchUp(0, {10, 10});
    ui.Frame();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));

    rec.log.clear();
    // Submit takes its target directly, with no pointer involved, and climbs from Icon to Panel in
    // the same way.
    EXPECT_TRUE(ui.events->Submit(&icon));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"submit"}));
}

TEST(EventSystem, ClickVersusDragThreshold) {
    // A button inside a list: short moves still click the button, longer ones drag the list.
    struct Case {
        float move;
        int threshold;
        bool clicked;
        bool dragged;
    };
    // The threshold itself already counts as a drag: with 10, a move of 9.9 clicks and a move of
    // 10 drags. The last row repeats the move of 40 under a threshold of 50, where it is a click
    // again.
    const Case cases[] = {{5, 10, true, false},
                          {9.9f, 10, true, false},
                          {10, 10, false, true},
                          {40, 10, false, true},
                          {40, 50, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("move " + std::to_string(c.move) + " threshold " + std::to_string(c.threshold));
        UiFixture ui;
        ui.events->dragThreshold = c.threshold;
        GameObject& list = ui.Widget("List", {0, 0}, {300, 300});
        list.AddComponent<Image>();
        auto& listRec = list.AddComponent<Recorder>();
        GameObject& button = ui.Widget("Button", {0, 0}, {100, 100}, &list);
        button.AddComponent<Image>();
        auto& b = button.AddComponent<Button>();
        int clicks = 0;
        auto sub = b.onClick.Subscribe([&] { ++clicks; });
        // The button reaches from 310 to 410 vertically and the longest move ends at 400, so the
        // release is over the button in every case. A missing click is therefore due to the drag,
        // not to leaving the button.
        ui.Drag({640, 360}, {640, 360 + c.move});
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        const bool dragged = std::find(listRec.log.begin(), listRec.log.end(), "begin") != listRec.log.end();
        EXPECT_EQ(dragged, c.dragged);
        if (c.dragged) {
            EXPECT_EQ(listRec.log.back(), "end");
        }
        // The press must end either way, also when the list took over the gesture.
        EXPECT_FALSE(b.isPressed());
    }
}

TEST(EventSystem, ClicksNeedAnInteractableActiveButton) {
    UiFixture ui;
    GameObject& go = ui.Widget("Button", {0, 0}, {100, 40});
    go.AddComponent<Image>();
    auto& b = go.AddComponent<Button>();
    int clicks = 0;
    auto sub = b.onClick.Subscribe([&] { ++clicks; });
    ui.Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    b.SetInteractable(false);
    ui.Tap({640, 360});
    // Press needs no touch, yet obeys the same interactable flag as a tap.
    EXPECT_FALSE(b.Press());
    EXPECT_EQ(clicks, 1);
    b.SetInteractable(true);
    auto& group = go.AddComponent<CanvasGroup>();
    // The button's own flag is on again here, so it is the group alone that stops the tap.
    group.interactable = false;
    ui.Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    ui.Tap({640, 360});
    EXPECT_EQ(clicks, 2);
    // The button stays interactable; the count stands still because its listeners are gone.
    b.onClick.Clear();
    ui.Tap({640, 360});
    EXPECT_EQ(clicks, 2);
}

TEST(EventSystem, AHandlerThatDestroysItsObjectDoesNotBreakTheRelease) {
    UiFixture ui;
    GameObject& go = ui.Widget("Button", {0, 0}, {100, 40});
    go.AddComponent<Image>();
    auto& b = go.AddComponent<Button>();
    // The object is destroyed from inside its own click, while the release that caused the click
    // is still being handled. The second tap then finds nothing at that spot.
    auto sub = b.onClick.Subscribe([&] { ui.world.Destroy(go); });
    ui.Tap({640, 360});
    ui.Tap({640, 360});
    EXPECT_TRUE(ui.events->RaycastAll({640, 360}).empty());
}

TEST(EventSystem, TwoFingersAreSeparatePointers) {
    UiFixture ui;
    GameObject& left = ui.Widget("Left", {-300, 0}, {100, 100});
    left.AddComponent<Image>();
    auto& l = left.AddComponent<Recorder>();
    GameObject& right = ui.Widget("Right", {300, 0}, {100, 100});
    right.AddComponent<Image>();
    auto& r = right.AddComponent<Recorder>();
    // The offsets of -300 and 300 from the centre at 640 put the widgets at 340 and 940. Both
    // fingers go down in the same frame.
    ui.input.QueueTouchDown(0, {340, 360});
    ui.input.QueueTouchDown(1, {940, 360});
    ui.Frame();
    EXPECT_TRUE(ui.events->IsPointerOverGameObject(1));
    ui.input.QueueTouchUp(1, {940, 360});
    ui.Frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"down", "up", "click"}));
    // Finger 0 is still down: the release of finger 1 must not touch its press.
    EXPECT_EQ(l.log, (std::vector<std::string>{"down"}));
    // A cancelled touch gets its "up", so no press is left hanging, but no click.
    ui.input.QueueTouchCancel(0);
    ui.Frame();
    EXPECT_EQ(l.log, (std::vector<std::string>{"down", "up"}));
}
