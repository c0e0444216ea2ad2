#include "UiTestUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollArrows.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {
// A 200x200 viewport with a 200x1000 content whose top starts at the viewport's top.
struct ListFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> values;
    Subscription sub;
    ListFixture() {
        GameObject& view = Widget("View", {0, 0}, {200, 200});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->inertia = false;
        GameObject& c = Widget("Content", {0, 0}, {200, 1000}, &view, {0.5f, 1.0f}, {0.5f, 1.0f});
        content = c.GetComponent<RectTransform>();
        scroll->content = content;
        sub = scroll->onValueChanged.Subscribe([this](Vec2 v) { values.push_back(v); });
    }
};
} // namespace

TEST(ScrollRect, NormalisedPositionReadsAndMovesTheContent) {
    ListFixture f;
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f); // top shown
    struct Case {
        float normalised;
        float contentY; // anchored y of the content's top
    };
    for (Case c :
         {Case{0.0f, 800.0f}, Case{0.5f, 400.0f}, Case{1.0f, 0.0f}, Case{-3.0f, 800.0f}, Case{7.0f, 0.0f}}) {
        SCOPED_TRACE(c.normalised);
        f.scroll->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(f.content->anchoredPosition().y, c.contentY, 1e-3f);
    }
    ASSERT_FALSE(f.values.empty());
    EXPECT_NEAR(f.values.back().y, 1.0f, 1e-4f);
}

TEST(ScrollRect, DragMovesTheContentWithinItsEdges) {
    ListFixture f;
    f.Drag({640, 360}, {640, 460}); // content up by 100
    EXPECT_NEAR(f.content->anchoredPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0.875f, 1e-4f);
    EXPECT_NEAR(f.content->anchoredPosition().x, 0.0f, 1e-3f);
    f.Drag({640, 360}, {640, 260}); // back down past the top: clamped
    f.Drag({640, 360}, {640, 200});
    EXPECT_NEAR(f.content->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(f.values.empty());

    f.scroll->movementType = ScrollMovement::Unrestricted;
    f.Drag({640, 360}, {640, 300});
    EXPECT_NEAR(f.content->anchoredPosition().y, -60.0f, 1e-3f);
}

TEST(ScrollRect, DragHandlersCanBeOverridden) {
    struct Snapping : ScrollRect {
        int ends = 0;
        void OnEndDrag(PointerEventData& d) override {
            ScrollRect::OnEndDrag(d);
            ++ends;
            SetVerticalNormalizedPosition(std::round(verticalNormalizedPosition()));
        }
    };
    UiFixture ui;
    GameObject& view = ui.Widget("View", {0, 0}, {200, 200});
    view.AddComponent<Image>();
    auto& s = view.AddComponent<Snapping>();
    s.inertia = false;
    GameObject& c = ui.Widget("Content", {0, 0}, {200, 1000}, &view, {0.5f, 1.0f}, {0.5f, 1.0f});
    s.content = c.GetComponent<RectTransform>();
    ui.Drag({640, 360}, {640, 700});
    EXPECT_EQ(s.ends, 1);
    EXPECT_NEAR(s.verticalNormalizedPosition(), 1.0f, 1e-4f); // 340 of 800 rounds back to the top
}

TEST(ScrollRect, InertiaCarriesAndStopsAtTheEdge) {
    ListFixture f;
    f.scroll->inertia = true;
    f.Drag({640, 300}, {640, 500}, 4);
    const float afterDrag = f.content->anchoredPosition().y;
    for (int i = 0; i < 120; ++i)
        f.Frame();
    EXPECT_GT(f.content->anchoredPosition().y, afterDrag);
    EXPECT_LE(f.content->anchoredPosition().y, 800.0f + 1e-3f);
    EXPECT_EQ(f.scroll->velocity(), Vec2(0.0f));
}

// The arrows say where more of the list is hidden and a tap moves part of a view that way: with
// the top shown only the arrow towards the bottom shows; after it, both; at the bottom end only
// the one back up; a list that fits shows neither.
TEST(ScrollArrows, ShowOnlyTowardsHiddenContentAndStepThere) {
    ListFixture f;
    GameObject& down = f.Widget("Down", {0, -150}, {40, 40});
    down.AddComponent<Image>();
    GameObject& up = f.Widget("Up", {0, 150}, {40, 40});
    up.AddComponent<Image>();
    GameObject& holder = f.Widget("Arrows", {0, 0}, {0, 0});
    auto& arrows = holder.AddComponent<ScrollArrows>();
    arrows.scrollRect = f.scroll;
    arrows.previous = &down.AddComponent<Button>();
    arrows.next = &up.AddComponent<Button>();
    holder.SetActive(false);
    holder.SetActive(true); // subscribes with the buttons in place
    f.Frame();
    EXPECT_TRUE(down.activeSelf());
    EXPECT_FALSE(up.activeSelf());

    f.Tap({640, 210});
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1.0f - 0.6f * 200.0f / 800.0f, 1e-3f);
    f.Frame();
    EXPECT_TRUE(down.activeSelf());
    EXPECT_TRUE(up.activeSelf());

    f.scroll->SetVerticalNormalizedPosition(0.0f);
    f.Frame();
    EXPECT_FALSE(down.activeSelf());
    EXPECT_TRUE(up.activeSelf());
    arrows.Step(-1); // nothing further that way
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    f.content->SetSizeDelta({200, 150});
    f.content->SetAnchoredPosition({0, 0});
    f.Frame();
    EXPECT_FALSE(down.activeSelf());
    EXPECT_FALSE(up.activeSelf());
}
