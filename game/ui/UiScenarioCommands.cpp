/*
 * Registers script commands that play the UI from outside and check what it shows. Commands that
 * act queue input or call a manager and then run frames, so the effect is there before the next
 * command reads it. Commands that check look widgets up by scene path or ask the managers, and
 * report wanted against found through the runner's Expect. Button taps by path, by text and for
 * popup answers meet in TapButton, which relies on TapAtCentre and explains a tap that did not
 * arrive.
 */
#include "game/ui/UiScenarioCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/services/LocaManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace UISystem {

using Args = engine::ScenarioRunner::Args;

namespace {

// One frame of the whole program, so what a command queued is delivered.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// Walks up the parents and puts each name in front, so a button Ok below Panel below Canvas reads
// Canvas/Panel/Ok in messages.
std::string Describe(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// A real tap (down, then up a frame later) at the button's centre; true when the button's
// click came, otherwise `why` says what was wrong.
bool TapButton(engine::ScenarioHost& host, engine::Button& button, std::string& why) {
    // Inactive and disabled buttons are refused before any input is queued, so the message names
    // the real cause instead of a lost tap.
    engine::GameObject& go = button.gameObject();
    if (!go.activeInHierarchy()) return why = Describe(go) + " is inactive", false;
    if (!button.IsInteractable()) return why = Describe(go) + " is not interactable", false;
    if (TapAtCentre(host, button)) return true;
    const engine::Vec2 at = button.rectTransform().screenCenter();
    std::string top = "nothing";
    // This raycast runs after the tap's frames, so it names what lies on top now; a widget that
    // covered the button only during the tap no longer shows up here.
    if (auto* es = engine::EventSystem::Current(host.world())) {
        const auto hits = es->RaycastAll(at);
        if (!hits.empty() && hits.front().gameObject) top = Describe(*hits.front().gameObject.get());
    }
    why = Describe(go) + " did not receive the tap (topmost at its centre: " + top + ")";
    return false;
}

// The active, interactable button whose label shows `text` (first in hierarchy order).
engine::Button* FindButtonShowing(engine::World& world, const std::string& text) {
    // Roots are searched in order and the first match ends the search, so with two buttons of the
    // same label the earlier one is taken. The label may sit on the button's own children, and its
    // text must equal the wanted text exactly.
    for (engine::GameObject* root : world.LiveRoots()) {
        engine::Button* found = nullptr;
        root->VisitHierarchy(false, [&](const engine::GameObject& go) {
            auto* b = go.GetComponent<engine::Button>();
            if (!b || !b->IsInteractable()) return true;
            for (engine::Text* t : go.GetComponentsInChildren<engine::Text>())
                if (t->text() == text) {
                    found = b;
                    return false;
                }
            return true;
        });
        if (found) return found;
    }
    return nullptr;
}

// The drawn words of a label, in screen pixels (as Text lays its lines out in its rectangle).
engine::UiRect DrawnTextRect(const engine::Text& t, const engine::RectTransform& rt) {
    // Rebuilds the area the words cover from the layout, because the widget's box may be far
    // larger than its text. The alignment value counts row by row in threes: 5 gives column 2 and
    // row 1, which is right-aligned and vertically centred. Local y grows upwards, so the top row
    // starts at r.y + r.height.
    const engine::TextLayoutResult& lay = t.layout();
    const engine::UiRect r = rt.rect();
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;
    float left = r.x + r.width, right = r.x;
    for (const engine::TextLine& line : lay.lines) {
        const float l = column == 0   ? r.x
                        : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                      : r.x + r.width - line.width;
        left = std::min(left, l);
        right = std::max(right, l + line.width);
    }
    // For the middle row the text block is centred in the box: height 40 with 20 of text at r.y =
    // 0 puts the top at 30, and the bottom, top minus lay.height, at 10.
    const float top = row == 0   ? r.y + r.height
                      : row == 1 ? r.y + (r.height + lay.height) * 0.5f
                                 : r.y + lay.height;
    // The two corners may swap order on the way to the screen, so the minimum and the absolute
    // difference keep x, y and the size well formed.
    const engine::Vec2 p0 = rt.LocalToScreen({left, top - lay.height}), p1 = rt.LocalToScreen({right, top});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

// A label on a button keeps clear of the button's edge: words that touch the border read as
// cut off, and a child cannot tell the label from the frame.
bool KeepsButtonMargin(const engine::Text& t, std::string& why) {
    // Compares the drawn words with the nearest button at or above the label. Labels without
    // lines, without a button or with a button of no size pass, as there is no edge to measure
    // against.
    constexpr float kSideMargin = 8.0f, kEndMargin = 5.0f; // canvas units
    const auto* rt = t.GetComponent<engine::RectTransform>();
    if (!rt || t.layout().lines.empty()) return true;
    const engine::RectTransform* button = nullptr;
    // The search begins at the label's own object and stops at the first button that has a
    // RectTransform.
    for (const engine::Transform* at = &t.transform(); at && !button; at = at->parent())
        if (at->gameObject().GetComponent<engine::Button>())
            button = at->gameObject().GetComponent<engine::RectTransform>();
    if (!button) return true;
    const engine::UiRect outer = button->screenRect(), local = button->rect();
    if (local.width <= 0.0f || local.height <= 0.0f) return true;
    // The margins are given in canvas units but compared in pixels, so they are scaled by the
    // button's screen size over its local size. A button 200 units wide shown 300 pixels wide
    // turns the side margin of 8 into 12 pixels. The zero-size check above protects this division.
    const float sx = outer.width / local.width * kSideMargin, sy = outer.height / local.height * kEndMargin;
    // A caption under a picture button (its centre outside the button) is meant to stand apart.
    if (!outer.Contains(rt->screenCenter())) return true;
    const engine::UiRect drawn = DrawnTextRect(t, *rt);
    if (drawn.x >= outer.x + sx && drawn.x + drawn.width <= outer.x + outer.width - sx &&
        drawn.y >= outer.y + sy && drawn.y + drawn.height <= outer.y + outer.height - sy)
        return true;
    why = "touches the edge of " + Describe(button->gameObject()) + ": \"" + t.text() + "\"";
    return false;
}

// Casts cut off the fraction, so 10.7 prints as 10. An overlap of less than a pixel can therefore
// look like two rectangles that merely touch.
std::string ShowRect(const engine::UiRect& b) {
    return "(" + std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y)) + " " +
           std::to_string(static_cast<int>(b.width)) + "x" + std::to_string(static_cast<int>(b.height)) + ")";
}

// The screen rectangles of the two shown widgets a command names; false (and the expectation
// failed) when one is missing or hidden. With `drawnWords` a label first named is measured by
// the words it draws rather than its box.
bool ShownRects(engine::ScenarioRunner& r, engine::ScenarioHost& host, const Args& a,
                engine::UiRect (&rects)[2], bool drawnWords) {
    // A missing or hidden widget is reported here already, so callers just return false without a
    // message of their own. Only index 0 can be measured by its words, and an empty label falls
    // back to its box.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = host.world().Find(a[i]);
        const auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !go->activeInHierarchy()) return r.Expect(false, "a shown widget at " + a[i], "none");
        const auto* label = drawnWords && i == 0 ? go->GetComponent<engine::Text>() : nullptr;
        rects[i] = label && !label->text().empty() ? DrawnTextRect(*label, *rect) : rect->screenRect();
    }
    return true;
}

// Appends to out and stops at the first value that does not parse; callers then return false at
// once, so a partly filled list is never used.
bool ParseFloats(engine::ScenarioRunner& r, const Args& a, size_t n, std::vector<float>& out) {
    for (size_t i = 0; i < n; ++i) {
        double v;
        if (!r.ParseDouble(a[i], v)) return false;
        out.push_back(static_cast<float>(v));
    }
    return true;
}

} // namespace

// The handlers keep references to the runner and the host, so both must outlive the registered
// commands. They also index the arguments up to the count given to Register without checking the
// size, so that count has to change together with the handler.
void AddUiScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("tap", 1, "tap PATH", [&r, &host](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        if (!go) return r.Fail("nothing at " + a[0]);
        auto* button = go->GetComponent<engine::Button>();
        if (!button) {
            // Other widgets (an input field) take the tap the same way, without a click to wait for.
            auto* rt = go->GetComponent<engine::RectTransform>();
            if (!rt || !go->activeInHierarchy()) return r.Fail(a[0] + " is not an active widget");
            if (auto* field = go->GetComponent<engine::InputField>(); field && !field->IsInteractable())
                return r.Fail(a[0] + " is not interactable");
            // Here the command succeeds once the frames have run, whether or not the widget
            // reacted; a following check has to show the effect.
            engine::Input& input = engine::Input::Of(host.world());
            input.QueueTouchDown(0, rt->screenCenter());
            input.QueueTouchUp(0, rt->screenCenter());
            Frame(host);
            Frame(host);
            return true;
        }
        std::string why;
        return TapButton(host, *button, why) ? true : r.Fail(why);
    });
    r.Register("tap-text", 1, "tap-text TEXT_ID", [&r, &host](const Args& a) {
        // The script names a text id and the search uses its string in the current language, so
        // the same script line keeps working after a locale command.
        const std::string shown = LocaManager::GetString(a[0]);
        engine::Button* button = FindButtonShowing(host.world(), shown);
        if (!button) return r.Fail("no active, interactable button shows \"" + shown + "\" (" + a[0] + ")");
        std::string why;
        return TapButton(host, *button, why) ? true : r.Fail(why);
    });
    r.Register("type", 1, "type TEXT", [&r, &host](const Args& a) {
        auto* es = engine::EventSystem::Current(host.world());
        engine::GameObject* focused = es ? es->selected() : nullptr;
        // Text goes to whatever field holds the focus, so a script has to tap the field first.
        auto* field = focused ? focused->GetComponent<engine::InputField>() : nullptr;
        if (!field || !field->isFocused()) return r.Fail("no input field has the focus");
        std::string text;
        // Rejoins the arguments with single spaces: Ann and Lee become "Ann Lee".
        for (size_t i = 0; i < a.size(); ++i)
            text += (i ? " " : "") + a[i];
        engine::Input::Of(host.world()).QueueText(text);
        Frame(host);
        return true;
    });
    r.Register("touch", 2, "touch X Y", [&r, &host](const Args& a) {
        std::vector<float> v;
        if (!ParseFloats(r, a, 2, v)) return false;
        // X and Y are in the same screen coordinates as screenCenter(), since both go straight
        // into QueueTouchDown.
        engine::Input& input = engine::Input::Of(host.world());
        input.QueueTouchDown(0, {v[0], v[1]});
        input.QueueTouchUp(0, {v[0], v[1]});
        Frame(host);
        Frame(host);
        return true;
    });
    r.Register("drag", 5, "drag X1 Y1 X2 Y2 SECONDS", [&r, &host](const Args& a) {
        std::vector<float> v;
        if (!ParseFloats(r, a, 5, v)) return false;
        // Written as a negated comparison so that NaN is refused too, because NaN >= 0 is false.
        // The upper bound also keeps the step count below finite.
        if (!(v[4] >= 0.0f) || v[4] > 600.0f) return r.Fail("drag time must be 0 to 600 seconds");
        engine::Input& input = engine::Input::Of(host.world());
        const engine::Vec2 from{v[0], v[1]}, to{v[2], v[3]};
        input.QueueTouchDown(0, from);
        // The press gets a frame of its own, so the UI sees the finger at the start point before
        // it moves.
        Frame(host);
        // One move per frame: 0.5 seconds at a frame time of 0.125 gives 4 steps, at 1/4, 1/2, 3/4
        // and the full way. A time of 0 still makes one step, a single jump to the end. The last
        // step has the fraction 1, so the finger is at the end point before it lifts.
        const int steps = std::max(1, static_cast<int>(std::ceil(v[4] / host.frameTime())));
        for (int i = 1; i <= steps; ++i) {
            input.QueueTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame(host);
        }
        input.QueueTouchUp(0, to);
        Frame(host);
        return true;
    });
    r.Register("back", 0, "back", [&host](const Args&) {
        engine::Input::Of(host.world()).QueueBack();
        Frame(host);
        return true;
    });
    r.Register("deeplink", 1, "deeplink URL", [&host](const Args& a) {
        engine::Input::Of(host.world()).QueueDeepLink(a[0]);
        Frame(host);
        return true;
    });
    r.Register("locale", 1, "locale CODE", [&r, &host](const Args& a) {
        if (!LocaManager::initialized()) return r.Fail("no text service");
        // The code is handed on without a check here; the frame that follows lets the change take
        // effect before the next command.
        LocaManager::SetLocale(a[0]);
        Frame(host);
        return true;
    });
    r.Register("expect-state", 1, "expect-state UISTATE", [&r](const Args& a) {
        const auto want = engine::ParseEnum<UIStateID>(a[0]);
        if (!want) return r.Fail("not a UI state: " + a[0]);
        const UIStateID now = UIManager::currentState();
        std::string found = engine::ToString(now);
        if (UIManager::nextState() != now)
            found += " (switching to " + engine::ToString(UIManager::nextState()) + ")";
        // Passes only when the wanted state is current and no switch is pending. While a change is
        // still under way it fails even if the current state matches, and the found text names the
        // state being switched to.
        return r.Expect(now == *want && UIManager::nextState() == now, "UI state " + a[0], found);
    });
    r.Register("expect-text", 2, "expect-text PATH \"TEXT\"", [&r, &host](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        if (!go) return r.Expect(false, "text at " + a[0], "nothing at that path");
        std::string shown;
        if (auto* t = go->GetComponent<engine::Text>())
            shown = t->text();
        else if (auto* f = go->GetComponent<engine::InputField>())
            shown = f->text();
        else
            return r.Expect(false, "text at " + a[0], "no text widget there");
        // The comparison is exact, including case and spaces. On an object with both widgets the
        // Text is read and the InputField ignored.
        return r.Expect(shown == a[1], a[0] + " shows \"" + a[1] + "\"", "\"" + shown + "\"");
    });
    r.Register("expect-sprite", 2, "expect-sprite PATH SPRITE", [&r, &host](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        const auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        if (!image)
            return r.Expect(false, "picture at " + a[0], go ? "no image there" : "nothing at that path");
        // Compares the sprite name stored in the image, so it says nothing about whether the
        // picture is visible.
        return r.Expect(image->sprite == a[1], a[0] + " shows " + a[1], "\"" + image->sprite + "\"");
    });
    // A label fits when no word is cut in two and its wrapped lines stay inside its box.
    auto fits = [](const engine::Text& t, std::string& why) {
        // A label that may overflow sideways is passed at once, and so skips the button margin
        // check as well.
        if (t.text().empty() || t.horizontalOverflow == engine::TextOverflow::Overflow) return true;
        const engine::TextLayoutResult& lay = t.layout();
        const engine::UiRect box = t.GetComponent<engine::RectTransform>()
                                       ? t.GetComponent<engine::RectTransform>()->rect()
                                       : engine::UiRect{};
        if (lay.splitWord) {
            why = "a word is broken: \"" + t.text() + "\"";
            return false;
        }
        // Only wrapped text is held to the box height; a single line passes here even when taller
        // than its box. Half a unit is allowed for rounding: in a box of 40, a layout of 40.4
        // passes and one of 41 fails.
        if (box.height > 0.0f && lay.lines.size() > 1 && lay.height > box.height + 0.5f) {
            why = "taller than its box: \"" + t.text() + "\"";
            return false;
        }
        return KeepsButtonMargin(t, why);
    };
    // fits is captured by value because it is a local of this function, while the command runs
    // after the function has returned.
    r.Register("expect-text-fits", 1, "expect-text-fits PATH", [&r, &host, fits](const Args& a) {
        engine::GameObject* go = host.world().Find(a[0]);
        const auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        if (!t) return r.Expect(false, "a text at " + a[0], "none");
        std::string why;
        return r.Expect(fits(*t, why), a[0] + " fits its box", why);
    });
    r.Register("expect-texts-fit", 0, "expect-texts-fit (every shown label)", [&r, &host, fits](const Args&) {
        // Gathers the complaints of all labels instead of stopping at the first, so one run lists
        // everything that does not fit.
        std::string bad;
        for (engine::GameObject* root : host.world().LiveRoots())
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(false)) {
                std::string why;
                if (!fits(*t, why)) bad += (bad.empty() ? "" : "; ") + t->gameObject().name() + ": " + why;
            }
        return r.Expect(bad.empty(), "every shown label fits", bad);
    });
    // Two shown widgets a child must see whole (a counter and a panel's title, a hint and the
    // place it must not hide) stand apart on the screen.
    r.Register("expect-apart", 2, "expect-apart PATH PATH", [&r, &host](const Args& a) {
        engine::UiRect rects[2];
        // Both widgets are measured by their boxes, so a label with a wide empty box can overlap
        // although its words do not.
        if (!ShownRects(r, host, a, rects, false)) return false;
        return r.Expect(!rects[0].Overlaps(rects[1]), a[0] + " and " + a[1] + " apart",
                        ShowRect(rects[0]) + " overlaps " + ShowRect(rects[1]));
    });
    // A shown widget lies whole inside another (a button on its panel) and inside the screen, so
    // a child sees it where it belongs and can tap it.
    r.Register("expect-inside", 2, "expect-inside PATH OUTER_PATH", [&r, &host](const Args& a) {
        engine::UiRect rects[2];
        if (!ShownRects(r, host, a, rects, false)) return false;
        const engine::UiRect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height())};
        const auto within = [](const engine::UiRect& in, const engine::UiRect& out) {
            // Half a pixel of slack absorbs rounding: against an outer right edge at 100, an inner
            // edge at 100.4 passes and one at 100.6 fails.
            constexpr float kSlack = 0.5f;
            return in.x >= out.x - kSlack && in.y >= out.y - kSlack &&
                   in.x + in.width <= out.x + out.width + kSlack &&
                   in.y + in.height <= out.y + out.height + kSlack;
        };
        // The outer widget is held against the screen first. If the inner one then fits inside it,
        // the inner one is on the screen too, give or take the slack of both tests.
        if (!within(rects[1], screen))
            return r.Expect(false, a[1] + " on the screen",
                            ShowRect(rects[1]) + " reaches past " + ShowRect(screen));
        return r.Expect(within(rects[0], rects[1]), a[0] + " inside " + a[1],
                        ShowRect(rects[0]) + " reaches past " + ShowRect(rects[1]));
    });
    // A shown widget stands in the middle of another from left to right (a hint's words in their
    // bubble): a label is measured by its drawn words, anything else by its rectangle.
    r.Register("expect-centred", 2, "expect-centred PATH OUTER_PATH", [&r, &host](const Args& a) {
        engine::UiRect rects[2];
        if (!ShownRects(r, host, a, rects, true)) return false;
        // Only the horizontal centres count. Words centred at 163 in a bubble centred at 160 are 3
        // off and fail, while exactly 2 still passes; a negative number in the message means too
        // far left.
        const float off = rects[0].center().x - rects[1].center().x;
        return r.Expect(std::fabs(off) <= 2.0f, a[0] + " centred in " + a[1],
                        std::to_string(static_cast<int>(std::lround(off))) + " px off the middle");
    });
    r.Register("expect-popup", 1, "expect-popup TYPE|none", [&r](const Args& a) {
        PopupManager* layer = PopupManager::instance();
        // A missing popup layer counts as no popup. The front of the queue is read only when one
        // is open, because front() on an empty queue is undefined.
        const bool open = layer && layer->IsPopupOpen();
        const std::string found = open ? engine::ToString(layer->queue().front().type) : "none";
        if (a[0] == "none") return r.Expect(!open, "no popup", found);
        // A misspelt type fails as a script error here instead of looking like the wrong popup.
        if (!engine::ParseEnum<PopupType>(a[0])) return r.Fail("not a popup type: " + a[0]);
        return r.Expect(found == a[0], "popup " + a[0], found);
    });
    // The reward value still flying to its counter (coins and boosters not credited yet).
    r.Register("expect-in-flight", 1, "expect-in-flight N", [&r, &host](const Args& a) {
        long long expected = 0;
        if (!r.ParseInt(a[0], expected)) return false;
        const IRewardDisplay& display = GameServices::Get<IRewardDisplay>(host.world());
        const int32_t value = display.ValueInFlight();
        // The value is compared, not the number of icons: with 50 in flight, 50 passes however
        // many icons carry it. The icon count only helps to read a failure.
        return r.Expect(value == expected, a[0] + " in flight",
                        std::to_string(value) + " in flight in " + std::to_string(display.IconsInFlight()) +
                            " icons");
    });
    r.Register("expect-tutorial", 1, "expect-tutorial STEP|none", [&r, &host](const Args& a) {
        TutorialManager* manager = TutorialManager::Of(host.world());
        // A step is known to scripts by its text id. No manager, an inactive manager and no
        // current step all read as "none".
        TutorialStep* step = manager && manager->IsActive() ? manager->currentTutorial() : nullptr;
        const std::string found = step ? step->TextLocaID() : "none";
        return r.Expect(found == a[0], a[0] == "none" ? "no tutorial step" : "tutorial step " + a[0], found);
    });
    r.Register("answer", 1, "answer yes|no|later|close", [&r, &host](const Args& a) {
        if (a[0] != "yes" && a[0] != "no" && a[0] != "later" && a[0] != "close")
            return r.Fail("answer must be yes, no, later or close");
        PopupManager* layer = PopupManager::instance();
        if (!layer || !layer->IsPopupOpen()) return r.Fail("no popup to answer");
        // Through the window's own button when it has one, as the player would press it.
        if (Popup* shown = layer->displayed()) {
            // "later" has no button in this mapping, so it goes straight to the popup layer below.
            engine::GameObject* go = a[0] == "yes"     ? shown->btnYes.get()
                                     : a[0] == "no"    ? shown->btnNo.get()
                                     : a[0] == "close" ? shown->btnClose.get()
                                                       : nullptr;
            if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr) {
                std::string why;
                // Once a button exists its tap decides the result: a hidden or covered button
                // fails the command and does not fall through to the direct call.
                return TapButton(host, *button, why) ? true : r.Fail(why);
            }
        }
        // Bypasses the event system, so it works for popups without such a button, but proves
        // nothing about whether a player could reach one.
        layer->OnButton(a[0]);
        Frame(host);
        return true;
    });
    // Stands in for the screens that ask questions: shows a popup of text ids and logs the
    // answer ("Scenario: popup answered yes: <entered text>").
    r.Register("show-popup", 1, "show-popup TYPE [TEXT_ID...]", [&r, &host](const Args& a) {
        const auto type = engine::ParseEnum<PopupType>(a[0]);
        if (!type) return r.Fail("not a popup type: " + a[0]);
        PopupTexts texts;
        // A lone text id goes into the second slot behind an empty first one. With two ids they
        // fill slots one and two, and with none the list stays empty.
        if (a.size() == 2) texts.push_back(std::string());
        for (size_t i = 1; i < a.size(); ++i)
            texts.push_back(LocaManager::GetString(a[i]));
        // The answer comes from a later command, after this one has returned, so the callback
        // captures nothing from here.
        PopupManager::Show(*type, std::move(texts), {}, [](PopupRetval v, const PopupRetData& data) {
            engine::Log::Info("Scenario: popup answered " + engine::ToString(v) + ": " + data.valString);
            return ClosePopupRetval::std;
        });
        Frame(host);
        return true;
    });
}

// Declared in UiSetup.h, which is not included here, so the two signatures have to be kept alike
// by hand; a mismatch would show only when linking.
void RegisterUiScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    AddUiScenarioCommands(runner, host);
}

bool TapAtCentre(engine::ScenarioHost& host, engine::Button& button) {
    bool clicked = false;
    // Declared after clicked and so destroyed before it, since the handler writes to that local
    // flag. It serves this one tap only.
    engine::Subscription s = button.onClick.Subscribe([&clicked] { clicked = true; });
    engine::Input& input = engine::Input::Of(host.world());
    // The centre is taken once, before the frames run, so a button that is moving is tapped where
    // it stood at the start.
    const engine::Vec2 at = button.rectTransform().screenCenter();
    input.QueueTouchDown(0, at);
    input.QueueTouchUp(0, at);
    // Stops with the frame in which the click arrives, so a successful tap spends no extra frames
    // before the next command.
    for (int i = 0; i < 3 && !clicked; ++i)
        Frame(host);
    return clicked;
}

} // namespace UISystem
