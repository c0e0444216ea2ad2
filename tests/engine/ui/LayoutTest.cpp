#include "UiTestUtil.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using namespace uitest;

namespace {
// Upper-left corner of a child in its group's space, y downwards from the group's top.
Vec2 TopLeft(const RectTransform& child) {
    const UiRect r = child.screenRect();
    const UiRect p = child.parentRectTransform()->screenRect();
    return Vec2(r.x - p.x, p.y + p.height - (r.y + r.height));
}

std::vector<RectTransform*> Children(UiFixture& ui, GameObject& parent, int n, Vec2 size) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            ui.Widget("C" + std::to_string(i), {0, 0}, size, &parent).GetComponent<RectTransform>());
    return out;
}
// After a few frames to settle in, five more lay out no canvas.
bool Settles(UiFixture& ui) {
    for (int i = 0; i < 3; ++i)
        ui.Frame();
    const UiSystem& system = UiSystem::Of(ui.world);
    const uint64_t passes = system.layoutPasses(), canvases = system.canvasLayouts();
    for (int i = 0; i < 5; ++i)
        ui.Frame();
    return system.layoutPasses() == passes && system.canvasLayouts() == canvases;
}
} // namespace

TEST(LayoutGroups, VerticalStacksWithPaddingAndSpacing) {
    UiFixture ui;
    GameObject& list = ui.Widget("List", {0, 0}, {300, 400});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 10, 20, 0};
    v.spacing = 5;
    v.childForceExpandHeight = false;
    v.childForceExpandWidth = false;
    const auto kids = Children(ui, list, 3, {100, 40});
    kids[1]->gameObject().SetActive(false); // inactive children take no slot
    ui.canvas->UpdateLayout();
    EXPECT_EQ(TopLeft(*kids[0]), Vec2(10, 20));
    EXPECT_EQ(TopLeft(*kids[2]), Vec2(10, 65));
    const LayoutSizes s = v.CalculateSizes();
    EXPECT_FLOAT_EQ(s.preferredHeight, 20 + 40 + 5 + 40);
    EXPECT_FLOAT_EQ(s.preferredWidth, 120);

    // Controlled and expanded widths fill the padded width; centred alignment centres the block.
    v.childControlWidth = true;
    v.childAlignment = TextAnchor::MiddleCenter;
    ui.canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(kids[0]->size().x, 100); // no preferred width: keeps its own
    v.childForceExpandWidth = true;
    ui.canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(kids[0]->size().x, 280);
    EXPECT_FLOAT_EQ(TopLeft(*kids[0]).y, 20 + (380 - 85) * 0.5f);
}

TEST(LayoutGroups, HorizontalExpandsSlotsAndRespectsPreferredSizes) {
    UiFixture ui;
    GameObject& row = ui.Widget("Row", {0, 0}, {400, 50});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    const auto kids = Children(ui, row, 2, {50, 50});
    ui.canvas->UpdateLayout();
    // Not controlled, force-expanded: two 200-wide slots, each child at its slot's left.
    EXPECT_EQ(TopLeft(*kids[0]), Vec2(0, 0));
    EXPECT_EQ(TopLeft(*kids[1]), Vec2(200, 0));

    h.childControlWidth = true;
    h.childForceExpandWidth = false;
    auto& le = kids[0]->gameObject().AddComponent<LayoutElement>();
    le.preferredWidth = 120;
    le.flexibleWidth = 1;
    kids[1]->gameObject().AddComponent<LayoutElement>().preferredWidth = 80;
    ui.canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(kids[0]->size().x, 320); // the flexible one takes the rest
    EXPECT_FLOAT_EQ(kids[1]->size().x, 80);
    EXPECT_EQ(TopLeft(*kids[1]), Vec2(320, 0));
    le.ignoreLayout = true;
    ui.canvas->UpdateLayout();
    EXPECT_EQ(TopLeft(*kids[1]), Vec2(0, 0));
}

TEST(LayoutGroups, GridFillsCellsFromTheStartCorner) {
    struct Case {
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        Vec2 fourth; // top-left of the fourth child
    };
    const Case cases[] = {
        {GridCorner::UpperLeft, GridAxis::Horizontal, GridConstraint::Flexible, 0, {0, 110}}, // 3 fit per row
        {GridCorner::UpperLeft, GridAxis::Horizontal, GridConstraint::FixedColumnCount, 2, {110, 110}},
        {GridCorner::UpperRight, GridAxis::Horizontal, GridConstraint::FixedColumnCount, 2, {0, 110}},
        {GridCorner::UpperLeft, GridAxis::Vertical, GridConstraint::FixedRowCount, 2, {110, 110}},
        {GridCorner::LowerLeft, GridAxis::Horizontal, GridConstraint::FixedColumnCount, 2, {110, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        UiFixture ui;
        GameObject& grid = ui.Widget("Grid", {0, 0}, {320, 500});
        auto& g = grid.AddComponent<GridLayoutGroup>();
        g.cellSize = {100, 100};
        g.spacing = {10, 10};
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.constraint = c.constraint;
        if (c.count) g.constraintCount = c.count;
        const auto kids = Children(ui, grid, 4, {7, 7});
        ui.canvas->UpdateLayout();
        EXPECT_EQ(TopLeft(*kids[3]), c.fourth);
        EXPECT_EQ(kids[3]->size(), Vec2(100, 100));
    }
}

TEST(LayoutGroups, FitterSizesAListToItsRowsAndALabelToItsText) {
    UiFixture ui;
    GameObject& content = ui.Widget("Content", {0, 0}, {300, 10}, nullptr, {0.5f, 1}, {0.5f, 1});
    auto& v = content.AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    v.childForceExpandHeight = false;
    auto& fit = content.AddComponent<ContentSizeFitter>();
    fit.verticalFit = FitMode::PreferredSize;
    Children(ui, content, 5, {300, 60});
    ui.Frame();
    EXPECT_FLOAT_EQ(content.GetComponent<RectTransform>()->size().y, 5 * 60 + 4 * 10);

    GameObject& label = ui.Widget("Label", {0, 0}, {10, 10});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(24);
    text.SetText("Clear round!");
    auto& lf = label.AddComponent<ContentSizeFitter>();
    lf.horizontalFit = FitMode::PreferredSize;
    lf.verticalFit = FitMode::PreferredSize;
    ui.Frame();
    const Vec2 size = label.GetComponent<RectTransform>()->size();
    EXPECT_FLOAT_EQ(size.x, text.preferredWidth());
    EXPECT_EQ(text.layout().lines.size(), 1u);
    EXPECT_FLOAT_EQ(size.y, text.layout().lineHeight);

    // Capped: a word wider than the cap keeps the box at the cap and is drawn smaller, whole.
    lf.verticalFit = FitMode::Unconstrained;
    lf.maxWidth = text.preferredWidth() * 0.7f;
    text.SetText("Beschädigt");
    ui.Frame();
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->size().x, lf.maxWidth);
    EXPECT_LT(text.drawnFontSize(), 24);
    EXPECT_FALSE(text.layout().splitWord);
    EXPECT_LE(text.layout().width, lf.maxWidth);
}

// The pass walks the widget trees only when something it reads changed; every kind of change
// still reaches the layout by the next frame, and an unchanged UI costs no walk at all.
TEST(LayoutPass, RunsWhenSomethingItReadsChangedAndOnlyThen) {
    UiFixture ui;
    GameObject& content = ui.Widget("Content", {0, 0}, {300, 10}, nullptr, {0.5f, 1}, {0.5f, 1});
    auto& v = content.AddComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    const auto rows = Children(ui, content, 3, {300, 60});
    GameObject& label = ui.Widget("Label", {0, 0}, {10, 10});
    auto& text = label.AddComponent<Text>();
    text.SetText("Go");
    label.AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    const RectTransform& contentRect = *content.GetComponent<RectTransform>();
    const RectTransform& labelRect = *label.GetComponent<RectTransform>();
    auto settled = [&] { return Settles(ui); };
    ASSERT_TRUE(settled());
    EXPECT_FLOAT_EQ(contentRect.size().y, 180);

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<bool()> seen;
    };
    GameObject* extra = nullptr;
    const Case cases[] = {
        {"a public field of a group", [&] { v.spacing = 10; }, [&] { return contentRect.size().y == 200; }},
        {"a row deactivated", [&] { rows[1]->gameObject().SetActive(false); },
         [&] { return contentRect.size().y == 130; }},
        {"a row moved in from elsewhere",
         [&] {
             extra = &ui.Widget("Extra", {0, 0}, {300, 40});
             ui.Frame();
             extra->transform().SetParent(&content.transform());
         },
         [&] { return contentRect.size().y == 180; }},
        {"a layout element's public field",
         [&] {
             auto& e = extra->AddComponent<LayoutElement>();
             ui.Frame();
             e.ignoreLayout = true;
         },
         [&] { return contentRect.size().y == 130; }},
        {"a text", [&] { text.SetText("Go, go, go!"); },
         [&] { return labelRect.size().x == text.preferredWidth() && labelRect.size().x > 40; }},
        {"a widget moved by hand", [&] { rows[0]->transform().SetLocalPosition(Vec3(500, 500, 0)); },
         [&] { return rows[0]->transform().localPosition().x != 500; }},
        {"the screen size", [&] { ui.input.SetScreenSize(1280, 360); },
         [&] {
             const UiRect r = contentRect.screenRect();
             return std::abs(r.y + r.height - 360.0f) < 0.01f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        ui.Frame();
        EXPECT_TRUE(c.seen());
        EXPECT_TRUE(settled());
    }
}

// Each root canvas keeps its own record: a change lays out the canvas it happens in and no other,
// a widget moving from one canvas to another lays out both, and the public fields of a label
// (alignment, overflow) count as inputs like a group's.
TEST(LayoutPass, LaysOutOnlyTheCanvasesWhoseInputsChanged) {
    UiFixture ui;
    UiSystem& system = UiSystem::Of(ui.world);
    struct Screen {
        Canvas* canvas;
        GameObject* list;
        VerticalLayoutGroup* group;
        std::vector<RectTransform*> rows;
    };
    auto screen = [&](GameObject& root) {
        GameObject& list = ui.Widget("List", {0, 0}, {300, 10}, &root, {0.5f, 1}, {0.5f, 1});
        auto& v = list.AddComponent<VerticalLayoutGroup>();
        v.childForceExpandHeight = false;
        list.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
        return Screen{root.GetComponent<Canvas>(), &list, &v, Children(ui, list, 3, {300, 60})};
    };
    Screen a = screen(*ui.canvasObject);
    GameObject& bRoot = ui.world.CreateObject("Other");
    bRoot.AddComponent<Canvas>().sortingOrder = 1;
    Screen b = screen(bRoot);
    GameObject& labelObject = ui.Widget("Label", {0, 0}, {120, 300});
    auto& label = labelObject.AddComponent<Text>();
    label.SetText("A clear round over every fence of the meadow");
    labelObject.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    const RectTransform& labelRect = *labelObject.GetComponent<RectTransform>();
    // A stopwatch in a fixed box: no fitter or group reads its size.
    auto& clock = ui.Widget("Clock", {0, -100}, {200, 50}).AddComponent<Text>();
    // A label on a row of a group: the group reads its size.
    auto& rowLabel = b.rows[2]->gameObject().AddComponent<Text>();
    auto height = [](const Screen& s) { return s.list->GetComponent<RectTransform>()->size().y; };
    auto settled = [&] { return Settles(ui); };
    ASSERT_TRUE(settled());
    ASSERT_GT(labelRect.size().y, 2.5f * label.layout().lineHeight); // wrapped over several lines

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool laysOutA, laysOutB;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"a label's overflow", [&] { label.horizontalOverflow = TextOverflow::Overflow; }, true, false,
         [&] { return labelRect.size().y == label.layout().lineHeight; }},
        {"a label's alignment", [&] { label.alignment = TextAnchor::MiddleCenter; }, true, false,
         [] { return true; }},
        {"a label's text in the first", [&] { label.SetText("Clear round!\nWell done"); }, true, false,
         [&] { return labelRect.size().y == 2 * label.layout().lineHeight; }},
        {"a label no layout reads", [&] { clock.SetText("0:07.26"); }, false, false,
         [&] { return clock.text() == "0:07.26"; }},
        {"a label on a row of the second", [&] { rowLabel.SetText("Meadow"); }, false, true,
         [] { return true; }},
        {"a group's public field in the second", [&] { b.group->spacing = 10; }, false, true,
         [&] { return height(b) == 200; }},
        {"a row moved from the first into the second",
         [&] { a.rows[0]->transform().SetParent(&b.list->transform(), false); }, true, true,
         [&] { return height(a) == 120 && height(b) == 270; }},
        {"a row of the second deactivated", [&] { b.rows[1]->gameObject().SetActive(false); }, false, true,
         [&] { return height(b) == 200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t passesA = a.canvas->layoutPasses(), passesB = b.canvas->layoutPasses();
        c.apply();
        ui.Frame();
        EXPECT_TRUE(c.seen());
        EXPECT_TRUE(settled());
        EXPECT_EQ(a.canvas->layoutPasses() > passesA, c.laysOutA);
        EXPECT_EQ(b.canvas->layoutPasses() > passesB, c.laysOutB);
    }

    // A canvas moved under another is part of that tree: the outer one lays it out; moved out
    // again, it is a root with a pass of its own.
    const uint64_t passesA = a.canvas->layoutPasses(), passesB = b.canvas->layoutPasses();
    bRoot.transform().SetParent(&ui.canvasObject->transform(), false);
    ASSERT_TRUE(settled());
    EXPECT_GT(a.canvas->layoutPasses(), passesA);
    EXPECT_EQ(b.canvas->layoutPasses(), passesB);
    bRoot.transform().SetParent(nullptr, false);
    ASSERT_TRUE(settled());
    EXPECT_GT(b.canvas->layoutPasses(), passesB);
    EXPECT_EQ(height(b), 200);

    // Between frames, the layout is right as soon as it is asked for.
    b.group->spacing = 0;
    system.UpdateLayout();
    EXPECT_EQ(height(b), 180);
}

// A pass lays out only what a change feeds, and leaves nothing a whole pass would still move: a
// label deep in nested groups resizes its row, the list and the bar around them; a row added or
// hidden moves its neighbours; a panel beside them is left alone.
TEST(LayoutPass, ChangedSubtreesLeaveNothingForAWholePass) {
    UiFixture ui;
    GameObject& side = ui.Widget("Side", {-400, 0}, {100, 100});
    GameObject& bar = ui.Widget("Bar", {0, 0}, {600, 100});
    auto& h = bar.AddComponent<HorizontalLayoutGroup>();
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    h.childControlHeight = true;
    bar.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    GameObject& list = ui.Widget("List", {0, 0}, {200, 10}, &bar);
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    v.childControlHeight = true;
    list.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto row = [&](const std::string& text) -> Text& {
        auto& label = ui.Widget("Row", {0, 0}, {200, 30}, &list).AddComponent<Text>();
        label.SetText(text);
        return label;
    };
    Text& first = row("Meadow");
    row("Forest");
    ui.Widget("Tail", {0, 0}, {50, 50}, &bar);
    const RectTransform& barRect = *bar.GetComponent<RectTransform>();
    ASSERT_TRUE(Settles(ui));
    const float barHeight = barRect.size().y;

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a label wraps over more lines",
         [&] { first.SetText("A clear round over every fence of the meadow"); }},
        {"a row added", [&] { row("Beach"); }},
        {"a row hidden", [&] { first.gameObject().SetActive(false); }},
        {"the panel beside moved",
         [&] {
             side.GetComponent<RectTransform>()->SetAnchoredPosition({-420, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        ASSERT_TRUE(Settles(ui));
        const uint64_t stamp = ui.world.uiChangeStamp();
        ui.canvas->LayOutTree();
        EXPECT_EQ(ui.world.uiChangeStamp(), stamp); // the whole pass found nothing to move
        if (&c == &cases[0]) {
            EXPECT_NE(barRect.size().y, barHeight); // it reached the bar, two groups up
        }
    }
}
