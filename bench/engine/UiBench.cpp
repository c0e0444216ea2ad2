// Text layout of 1 000 labels (the words measured through the real font, with the width cache
// warm as it is in a running game) and one layout pass of a canvas of 200 widgets: a scrolling
// list in a vertical group with a fitter, rows of an icon, a label and a button, plus a grid.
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

void BM_Canvas200WidgetsRelayout(benchmark::State& state) {
    World world;
    Input::Of(world).SetScreenSize(1920, 1080);
    GameObject& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    RectTransform& view = Widget(world, root.transform(), "View", {600, 800});
    view.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Widget(world, view.transform(), "Content", {600, 0});
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    scroll.content = &content;
    auto& v = content.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 8;
    v.childControlHeight = false;
    v.childForceExpandHeight = false;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    int widgets = 3;
    std::vector<Text*> labels;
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
        labels.push_back(&t);
        auto& le = label.gameObject().AddComponent<LayoutElement>();
        le.flexibleWidth = 1;
        RectTransform& b = Widget(world, r.transform(), "Buy", {120, 80});
        b.gameObject().AddComponent<Image>();
        b.gameObject().AddComponent<Button>();
        b.gameObject().AddComponent<LayoutElement>().preferredWidth = 120;
        widgets += 4;
    }
    RectTransform& grid = Widget(world, root.transform(), "Grid", {700, 700});
    grid.gameObject().AddComponent<GridLayoutGroup>().cellSize = {80, 80};
    for (; widgets < 200; ++widgets)
        Widget(world, grid.transform(), "Cell", {10, 10}).gameObject().AddComponent<Image>();
    world.RunFrame(0.02f);

    int frame = 0;
    for (auto _ : state) {
        // Something changes every frame, as it does in a live screen.
        labels[static_cast<size_t>(frame % 40)]->SetText("Row " + std::to_string(frame) +
                                                         " <b>clear round</b>");
        view.SetSizeDelta({600.0f + static_cast<float>(frame % 2), 800.0f});
        ++frame;
        canvas.UpdateLayout();
        benchmark::DoNotOptimize(content.sizeDelta());
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_Canvas200WidgetsRelayout)->Unit(benchmark::kMicrosecond);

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
