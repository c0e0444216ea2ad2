#pragma once
// The popup layer's vocabulary: which window a request wants, what the player answered, how
// the window goes away, and the callback a request carries.
#include "engine/core/EnumNames.h"
#include "game/core/UIStateTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace UISystem {

enum class PopupType : int32_t {
    simpleText = 0,
    simpleRequest = 1,
    iconText = 2,
    iconRequest = 3,
    textRequest = 4,
    news = 5,
    options = 6,
    rateMyApp = 7,
    dailyVideo = 8,
    voting = 9,
};

constexpr auto EnumNameTable(PopupType) {
    using enum PopupType;
    return engine::EnumTable<PopupType>({{simpleText, "simpleText"},
                                         {simpleRequest, "simpleRequest"},
                                         {iconText, "iconText"},
                                         {iconRequest, "iconRequest"},
                                         {textRequest, "textRequest"},
                                         {news, "news"},
                                         {options, "options"},
                                         {rateMyApp, "rateMyApp"},
                                         {dailyVideo, "dailyVideo"},
                                         {voting, "voting"}});
}

// The answer a callback receives; undef = closed without one (close button, back button).
enum class PopupRetval : int32_t { undef = 0, yes = 1, no = 2, later = 3 };

constexpr auto EnumNameTable(PopupRetval) {
    using enum PopupRetval;
    return engine::EnumTable<PopupRetval>({{undef, "undef"}, {yes, "yes"}, {no, "no"}, {later, "later"}});
}

// What a callback returns: hide with the normal animation or at once.
enum class ClosePopupRetval : int32_t { std = 0, instant = 1 };

// Written to the layer controller's "switch_mode".
enum class PopupSwitchMode : int32_t { std = 0, next = 1, previous = -1 };

struct PopupRetData {
    std::string valString; // the text entered in a text-request popup
};

using OnPopupButtonDelegate =
    std::function<ClosePopupRetval(PopupRetval retval, const PopupRetData& retData)>;

// A picture for an icon widget: a sprite resource path. Empty = leave the widget's own.
using Sprite = std::string;

} // namespace UISystem
