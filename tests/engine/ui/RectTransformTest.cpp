/*
 * Builds small widget trees in a UiFixture and compares the rectangles they resolve to with pixel
 * values worked out by hand. Anchors pick a point or span of the parent, sizeDelta is added to
 * that span, and pivot and position place the result. The canvas scale then turns units into
 * pixels, with y growing upwards. Each test or table case builds its own fixture, so no state
 * carries over.
 */
#include "UiTestUtil.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {
void ExpectVec(Vec2 actual, Vec2 expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}
} // namespace

// A 200x100 parent centred on a 1280x720 screen: its lower-left corner is at (540, 310).
TEST(RectTransform, AnchorsPivotAndPositionGiveScreenPixels) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 screenMin, size;
    };
    // In the upper-right case the pivot lands at (740 - 4, 410 - 6) = (736, 404), and taking off
    // 20x10 gives (716, 394). With margins, 200x100 less 20x10 leaves 180x90. The top strip has no
    // vertical anchor span, so its height is the 30 alone, hanging from 410 down to 380.
    const Case cases[] = {
        {"centre, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {20, 10},
         {630, 355},
         {20, 10}},
        {"lower-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {20, 10}, {545, 317}, {20, 10}},
        {"upper-right anchor, pivot 1", {1, 1}, {1, 1}, {1, 1}, {-4, -6}, {20, 10}, {716, 394}, {20, 10}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {550, 315}, {180, 90}},
        {"stretch horizontally, top strip",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 30},
         {540, 380},
         {200, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        GameObject& parent = ui.Widget("Parent", {0, 0}, {200, 100});
        GameObject& child = ui.world.CreateObject("Child", &parent.transform());
        auto& rt = child.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.position);
        ExpectVec(rt.screenRect().min(), c.screenMin);
        ExpectVec(rt.size(), c.size);
        // The world position is the pivot in pixels.
        const Vec3 p = child.transform().position();
        ExpectVec(Vec2(p.x, p.y), c.screenMin + c.size * c.pivot);
    }
}

TEST(RectTransform, ChildrenFollowWhenTheParentResizes) {
    UiFixture ui;
    GameObject& parent = ui.Widget("Parent", {0, 0}, {200, 100});
    GameObject& child = ui.world.CreateObject("Child", &parent.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({10, 10});
    // The child is not touched again, so its corner must follow the parent's. The parent grows
    // about its centre, which puts that corner at (640 + 200, 360 + 150).
    parent.GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    ExpectVec(rt.screenRect().max(), {840, 510});
}

TEST(Canvas, ScaleFactorFollowsTheScreenAndScalesPixels) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The reference is 1280x720, so 2560x720 gives ratios 2 and 1. Match 0 takes the width ratio,
    // 1 the height ratio, and 0.5 their geometric mean, the square root of 2.
    const Case cases[] = {{1280, 720, 0.5f, 1.0f}, {2560, 1440, 0.5f, 2.0f}, {640, 360, 0.0f, 0.5f},
                          {2560, 720, 0.0f, 2.0f}, {2560, 720, 1.0f, 1.0f},  {2560, 720, 0.5f, 1.41421f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        UiFixture ui;
        ui.canvas->matchWidthOrHeight = c.match;
        ui.input.SetScreenSize(c.w, c.h);
        ui.Frame();
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
        // A 100x50 widget at the lower-left corner, 10 units in, is scaled to pixels.
        GameObject& w = ui.Widget("W", {10, 10}, {100, 50}, nullptr, {0, 0}, {0, 0});
        const UiRect r = w.GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x, 10 * c.scale, 1e-3f);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
        EXPECT_NEAR(r.height, 50 * c.scale, 1e-3f);
        // The root rectangle covers the screen in canvas units.
        ExpectVec(ui.canvas->rectTransform().size() * c.scale,
                  {static_cast<float>(c.w), static_cast<float>(c.h)});
    }
}

TEST(RectTransform, RotationAndScaleComeFromTheTransform) {
    UiFixture ui;
    GameObject& w = ui.Widget("W", {0, 0}, {100, 20});
    auto& rt = *w.GetComponent<RectTransform>();
    rt.SetRotation(90.0f);
    const UiRect r = rt.screenRect();
    ExpectVec(r.size(), {20, 100});
    // Turned, the widget spans x 630 to 650 and y 310 to 410; without the rotation both answers
    // would flip.
    EXPECT_TRUE(rt.ContainsScreenPoint({640, 400}));
    EXPECT_FALSE(rt.ContainsScreenPoint({680, 360}));
    rt.SetRotation(0.0f);
    rt.SetLocalScale({2, 2, 1});
    ExpectVec(rt.screenRect().size(), {200, 40});
    // The point is (100, 20) pixels from the centre, which the scale of 2 halves.
    ExpectVec(rt.ScreenToLocal({740, 380}), {50, 10});
}

TEST(RectTransform, NonFiniteValuesAreRefused) {
    UiFixture ui;
    GameObject& w = ui.Widget("W", {3, 4}, {10, 10});
    auto& rt = *w.GetComponent<RectTransform>();
    // One bad component refuses the whole vector: the finite y of 1 is not stored either.
    rt.SetAnchoredPosition({std::nanf(""), 1});
    rt.SetSizeDelta({INFINITY, 1});
    ExpectVec(rt.anchoredPosition(), {3, 4});
    ExpectVec(rt.sizeDelta(), {10, 10});
}
