// Text layout of 1 000 labels (the words measured through the real font, with the width cache
// warm as it is in a running game), one layout pass of a canvas of 200 widgets (a scrolling list
// in a vertical group with a fitter, rows of an icon, a label and a button, plus a grid), and the
// layout work of a frame with four such canvases of which none, one or all change.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> Labels() {
    static const char* kWords[] = {"Clear",  "round",        "Meadow",
                                   "course", "<b>coins</b>", "jump",
                                   "Time:",  "00:42.17",     "<color=#ffcc00>gold</color>",
                                   "rider",  "stable",       "<i>new</i>"};
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
        std::string s;
        for (int w = 0; w < 3 + i % 6; ++w) {
            if (w) s += ' ';
            s += kWords[(i * 7 + w * 3) % 12];
        }
        out.push_back(std::move(s));
    }
    return out;
}

void BM_TextLayout1000Labels(benchmark::State& state) {
    const auto labels = Labels();
    TextLayoutSettings s;
    s.font = "fonts/DejaVuSans.ttf";
    s.fontSize = 22;
    s.maxWidth = 180.0f;
    for (auto _ : state) {
        float total = 0.0f;
        for (const std::string& l : labels)
            total += LayoutText(l, s).height;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TextLayout1000Labels)->Unit(benchmark::kMillisecond);

RectTransform& Widget(World& world, Transform& parent, const char* name, Vec2 size) {
    GameObject& go = world.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
}

// A screen of 200 widgets under its own root canvas: a scrolling list of 40 rows in a vertical
// group with a fitter (an icon, a label and a button per row) beside a grid of cells.
struct ListCanvas {
    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<Text*> labels;
    int widgets = 3;
};

ListCanvas BuildListCanvas(World& world, const char* name) {
    ListCanvas out;
    GameObject& root = world.CreateObject(name);
    out.canvas = &root.AddComponent<Canvas>();
    RectTransform& view = Widget(world, root.transform(), "View", {600, 800});
    out.view = &view;
    view.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Widget(world, view.transform(), "Content", {600, 0});
    out.content = &content;
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    scroll.content = &content;
    auto& v = content.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 8;
    v.childControlHeight = false;
    v.childForceExpandHeight = false;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int row = 0; row < 40; ++row) {
        RectTransform& r = Widget(world, content.transform(), "Row", {600, 90});
        r.gameObject().AddComponent<Image>();
        auto& h = r.gameObject().AddComponent<HorizontalLayoutGroup>();
        h.childControlWidth = true;
        h.childForceExpandWidth = false;
        h.spacing = 6;
        Widget(world, r.transform(), "Icon", {80, 80}).gameObject().AddComponent<Image>().sprite = "ui/icon";
        RectTransform& label = Widget(world, r.transform(), "Label", {300, 80});
        auto& t = label.gameObject().AddComponent<Text>();
        t.SetText("Row " + std::to_string(row) + " <b>clear round</b>");
        out.labels.push_back(&t);
        auto& le = label.gameObject().AddComponent<LayoutElement>();
        le.flexibleWidth = 1;
        RectTransform& b = Widget(world, r.transform(), "Buy", {120, 80});
        b.gameObject().AddComponent<Image>();
        b.gameObject().AddComponent<Button>();
        b.gameObject().AddComponent<LayoutElement>().preferredWidth = 120;
        out.widgets += 4;
    }
    RectTransform& grid = Widget(world, root.transform(), "Grid", {700, 700});
    grid.gameObject().AddComponent<GridLayoutGroup>().cellSize = {80, 80};
    for (; out.widgets < 200; ++out.widgets)
        Widget(world, grid.transform(), "Cell", {10, 10}).gameObject().AddComponent<Image>();
    return out;
}

void BM_Canvas200WidgetsRelayout(benchmark::State& state) {
    World world;
    Input::Of(world).SetScreenSize(1920, 1080);
    ListCanvas screen = BuildListCanvas(world, "Canvas");
    world.RunFrame(0.02f);

    int frame = 0;
    for (auto _ : state) {
        // Something changes every frame, as it does in a live screen.
        screen.labels[static_cast<size_t>(frame % 40)]->SetText("Row " + std::to_string(frame) +
                                                                " <b>clear round</b>");
        screen.view->SetSizeDelta({600.0f + static_cast<float>(frame % 2), 800.0f});
        ++frame;
        screen.canvas->UpdateLayout();
        benchmark::DoNotOptimize(screen.content->sizeDelta());
    }
    state.counters["widgets"] = screen.widgets;
}
BENCHMARK(BM_Canvas200WidgetsRelayout)->Unit(benchmark::kMicrosecond);

// The layout work of one frame (the pass at its end and the one at the next frame's start) with
// four screens of 200 widgets each open, of which the argument's number change a label every
// frame: a HUD whose timer ticks over menus and overlays that stand still. The layout pass lays
// out only the screens whose inputs changed, so one changing screen costs a quarter of four.
void BM_UiFrameLayoutFourCanvases(benchmark::State& state) {
    World world;
    Input::Of(world).SetScreenSize(1920, 1080);
    std::vector<ListCanvas> screens;
    for (const char* name : {"Hud", "Menu", "Overlay", "Popup"})
        screens.push_back(BuildListCanvas(world, name));
    for (int i = 0; i < 4; ++i)
        world.RunFrame(0.02f);
    UiSystem& ui = UiSystem::Of(world);
    const auto changing = static_cast<size_t>(state.range(0));
    const uint64_t passesBefore = ui.layoutPasses();
    const uint64_t canvasesBefore = ui.canvasLayouts();
    int frame = 0;
    for (auto _ : state) {
        for (size_t s = 0; s < changing; ++s)
            screens[s].labels[static_cast<size_t>(frame % 40)]->SetText("Time " + std::to_string(frame));
        ++frame;
        ui.UpdateLayout(); // the end of this frame
        ui.UpdateLayout(); // the start of the next
        benchmark::DoNotOptimize(screens[0].content->sizeDelta());
    }
    state.counters["passes/frame"] =
        static_cast<double>(ui.layoutPasses() - passesBefore) / static_cast<double>(std::max(frame, 1));
    state.counters["canvases/frame"] =
        static_cast<double>(ui.canvasLayouts() - canvasesBefore) / static_cast<double>(std::max(frame, 1));
}
BENCHMARK(BM_UiFrameLayoutFourCanvases)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_DrawList200Widgets(benchmark::State& state) {
    World world;
    Input::Of(world).SetScreenSize(1920, 1080);
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        RectTransform& w = Widget(world, root.transform(), "W", {100, 40});
        w.SetAnchoredPosition({static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 50.0f});
        if (i % 2)
            w.gameObject().AddComponent<Image>();
        else
            w.gameObject().AddComponent<Text>().SetText("Label " + std::to_string(i));
    }
    world.RunFrame(0.02f);
    for (auto _ : state)
        benchmark::DoNotOptimize(UiSystem::Of(world).BuildDrawList().items.size());
}
BENCHMARK(BM_DrawList200Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
