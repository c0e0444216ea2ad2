"""The run's screens as UI templates: the riding screen, the result screen and the in-game bar
(templates/ui/RidingUI.json, CourseResult.json, IngameBar.json).

Layout is in reference pixels of the 1280 x 720 canvas; positions are anchored offsets.
"""
from .ui_parts import full_rect, rect

INK = "#3b2a1a"
BUTTON = "#f6c453"
WHITE = "#ffffff"

# Coins per star by the difficulty code in a packaged course's file name ("0_easy" -> easy).
DIFFICULTY_REWARDS = [
    ("tutorial", 5),
    ("easy", 10),
    ("medium", 15),
    ("hard", 20),
]


def text(name, anchor, pos, size, font=28, color=INK, loca=None, oid=None, align="MiddleCenter", active=True):
    comps = [rect(anchor, pos, size),
             {"type": "Text", "fontSize": font, "alignment": align, "color": color, "raycastTarget": False}]
    if loca:
        comps.append({"type": "LocaText", "id": loca})
    o = {"name": name, "components": comps}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def outlined(o, width=2):
    """White text over sky and sand: a dark outline keeps it readable on both."""
    o["components"].append({"type": "Outline", "effectColor": "#3b2a1aa0", "effectDistance": [width, -width]})
    return o


def bold(o):
    for c in o["components"]:
        if c["type"] == "Text":
            c["font"] = "fonts/DejaVuSans-Bold.ttf"
    return o


def label(loca, font=28, color=INK):
    return text("Label", (0, 0), (0, 0), (0, 0), font, color, loca)


def panel_button(name, panel_id, loca, anchor, pos, size, color=BUTTON, oid=None, active=True):
    o = {"name": name,
         "components": [rect(anchor, pos, size), {"type": "Image", "color": color}, {"type": "Button"},
                        {"type": "UIStateButton", "panelButton": panel_id}],
         "children": [label_full(loca)]}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def with_icon(button, glyph=None, sprite=None, icon_size=None):
    """Puts a picture (a sprite, or a symbol drawn as text) at a button's left end and moves its
    label beside it, so a child who cannot read yet still knows the button by its picture."""
    height = button["components"][0]["sizeDelta"][1]
    side = icon_size or int(height * 0.8)
    if sprite:
        icon = picture("Icon", sprite, (0, 0.5), (side // 2 + 10, 0), side)
    else:
        icon = text("Icon", (0, 0.5), (side // 2 + 10, 0), (side, height), int(height * 0.55), INK)
        icon["components"][1]["text"] = glyph
    label = button["children"][0]
    label["components"][0] = rect((0, 0), ((side + 10) / 2, 0), (-(side + 10) - 16, 0), (1, 1))
    button["children"].insert(0, icon)
    return button


def label_full(loca, font=28, color=INK):
    o = text("Label", (0, 0), (0, 0), (0, 0), font, color, loca)
    o["components"][0] = rect((0, 0), (0, 0), (0, 0), (1, 1))
    return o


def panel(name, oid, group, children, extra=None, background=None, controller=None):
    animator = {"type": "UIGroupAnimator"}
    if controller:
        animator["controller"] = controller
    comps = [full_rect(), {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
             animator, group]
    comps += extra or []
    if background:
        comps.append({"type": "Image", "color": background, "raycastTarget": False})
    return {"name": name, "id": oid, "components": comps, "children": children}


def hold_button(name, action, loca, pos, size, glyph):
    """A riding control: its picture above its word, so a child who cannot read knows it too."""
    w, h = size
    icon = text("Icon", (0.5, 0.5), (0, h * 0.2), (w - 16, h * 0.5), int(h * 0.36), INK)
    icon["components"][1]["text"] = glyph
    word = text("Label", (0.5, 0.5), (0, -h * 0.24), (w - 20, h * 0.38), int(h * 0.22), INK, loca)
    return {"name": name,
            "components": [rect((1, 0), pos, size) if action == "jump" else rect((0, 0), pos, size),
                           {"type": "Image", "color": BUTTON}, {"type": "RidingButton", "action": action}],
            "children": [icon, word]}


def booster_indicator(name, oid, kind, pos, animation_delay, sounds, icon):
    # The indicator's kind is written "itemType": "type" names the component in content.
    return {"name": name, "id": oid, "active": False,
            "components": [rect((0, 1), pos, (140, 60)), {"type": "Image", "color": "#ffffffcc"},
                           {"type": "BoosterIndicator", "itemType": kind, "count": oid + "_count",
                            "animationDelay": animation_delay, "delayedSounds": sounds}],
            "children": [{"name": "Icon", "components": [rect((0, 0.5), (35, 0), (50, 50)),
                                                         {"type": "Image", "sprite": icon, "color": WHITE,
                                                          "raycastTarget": False}]},
                         text("Count", (1, 0.5), (-35, 0), (60, 50), 32, INK, None, oid + "_count")]}


def picture(name, sprite, anchor, pos, size, pivot=None):
    return {"name": name, "components": [rect(anchor, pos, (size, size), pivot=pivot),
                                         {"type": "Image", "sprite": sprite, "color": WHITE, "raycastTarget": False}]}


def target_time():
    """The time to beat under the clock: a finish flag, "Target" and the seconds with their unit, so
    "13.000" reads as thirteen seconds. The number's box fits the number, the unit follows it; the
    stopwatch hides the whole line when the course has no target."""
    o = outlined(text("TargetTime", (0.5, 0), (-6, -14), (120, 34), 24, WHITE, None, "targetTime",
                      align="MiddleLeft"), 1)
    o["components"][0]["pivot"] = [0, 0.5]
    o["components"].append({"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"})
    caption = outlined(text("Caption", (0, 0.5), (-8, 0), (80, 30), 20, WHITE, "RIDING_TARGET",
                            align="MiddleRight"), 1)
    caption["components"][0]["pivot"] = [1, 0.5]
    caption["components"].append({"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"})
    caption["children"] = [picture("Icon", "target_time", (0, 0.5), (-6, 0), 34, pivot=(1, 0.5))]
    unit = outlined(text("Unit", (1, 0.5), (4, 0), (30, 30), 20, WHITE, "UNIT_SECONDS", align="MiddleLeft"), 1)
    unit["components"][0]["pivot"] = [0, 0.5]
    o["children"] = [caption, unit]
    return o


def hint_bubble(name, loca, anchor, pos, size, sprite=None, arrow=0):
    """One first-ride hint: a light bubble with a line or two, a picture, and an arrow down to the
    button it explains. Nothing in it catches a touch, so the child can press the button below."""
    children = [text("Label", (0.5, 0.5), (30 if sprite else 0, 0), (size[0] - (90 if sprite else 30), size[1] - 10),
                     20, INK, loca)]
    children[0]["components"][1]["font"] = "fonts/DejaVuSans-Bold.ttf"
    if sprite:
        children.append(picture("Icon", sprite, (0, 0.5), (44, 0), 60))
    if arrow is not None:
        # `arrow`: how far right of the bubble's middle the button sits.
        children.append(picture("Arrow", "hint_arrow", (0.5, 0), (arrow, -26), 52))
    return {"name": name, "components": [rect(anchor, pos, size), {"type": "Image", "color": "#fff6e0f0",
                                                                    "raycastTarget": False},
                                         {"type": "Outline", "effectColor": "#3b2a1a90", "effectDistance": [2, -2]}],
            "children": children}


def controls_hint():
    """What the buttons do, shown on the first ride only (the riding screen remembers it)."""
    return {"name": "ControlsHint", "id": "controlsHint", "active": False,
            "components": [full_rect(), {"type": "CanvasGroup", "alpha": 1, "interactable": False,
                                         "blocksRaycasts": False}],
            "children": [
                hint_bubble("Speed", "RIDING_HINT_SPEED", (0, 0), (240, 250), (440, 84), arrow=-30),
                # Higher than the speed bubble: its arrow ends above the jump button's picture.
                hint_bubble("Jump", "RIDING_HINT_JUMP", (1, 0), (-240, 280), (440, 84), arrow=110),
                # Above the speed bubble, at the side: the horse, the way ahead and the countdown
                # stay in view on every screen shape.
                hint_bubble("Steer", "RIDING_HINT_STEER", (0, 0), (240, 350), (440, 84), "hint_steer", None),
            ]}


def riding_ui():
    indicators = [
        # The time booster runs out (its badge greys) once less than a second of frozen clock is left.
        ("TimeBooster", "ind_time", "boosterTime", (90, -130), -1.0, [], "booster_time"),
        ("ObstacleBoosterSmall", "ind_obstacle_small", "boosterObstacleSmall", (90, -200), 0.0, [],
         "booster_obstacle_small"),
        ("ObstacleBoosterBig", "ind_obstacle_big", "boosterObstacleBig", (90, -200), 0.0, [], "booster_obstacle_big"),
    ]
    children = [
        {"name": "Stopwatch", "id": "stopwatch",
         "components": [rect((0.5, 1), (0, -50), (420, 80)), {"type": "Stopwatch", "targetTime": "targetTime",
                                                               "time": "time"}],
         "children": [outlined(text("Time", (0.5, 0.5), (0, 8), (300, 50), 44, WHITE, None, "time")),
                      target_time()]},
        outlined(text("RecordLabel", (0.5, 1), (-360, -36), (220, 30), 20, WHITE, "RIDING_RECORD", "recordLabel"),
                 1),
        outlined(text("Record", (0.5, 1), (-360, -68), (220, 36), 28, WHITE, None, "record")),
        # The fault points with a knocked-down bar and their name, shown once there are any.
        {"name": "Errors", "id": "errors",
         "components": [rect((0, 1), (110, -50), (180, 70)),
                        {"type": "CourseErrors", "errorsCounter": "errorsText", "errorsLabel": "errorsLabel"}],
         "children": [{"name": "Label", "id": "errorsLabel", "active": False,
                       "components": [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                      {"type": "Image", "color": "#3b2a1a80", "raycastTarget": False}],
                       "children": [picture("Icon", "faults", (0, 0.5), (36, 0), 52),
                                    outlined(text("Caption", (0.5, 0.5), (30, -24), (110, 22), 16, WHITE,
                                                  "RIDING_FAULTS"), 1)]},
                      outlined(text("ErrorsCounter", (0.5, 0.5), (30, 10), (110, 50), 40, "#ff5a4a", None,
                                    "errorsText"))]},
        # "3, 2, 1, Go!" and the words at the finish: big, bold and outlined, readable over any sky.
        {"name": "Countdown", "id": "countdown",
         "components": [rect((0.5, 0.5), (0, 60), (760, 240)),
                        {"type": "UICountdown", "countdownText": "countdownText", "startScale": 3, "endScale": 1,
                         "scaleInAnimationDuration": 0.4, "alphaOutAnimationDuration": 0.3}],
         "children": [bold(outlined(text("Number", (0.5, 0.5), (0, 0), (760, 240), 190, WHITE, None,
                                         "countdownText"), 4))]},
        # Pictures a non-reader knows: forward to ride on, down to slow down, up to jump.
        hold_button("MoveButton", "move", "RIDING_MOVE", (110, 90), (180, 120), "\u25b6"),
        hold_button("BrakeButton", "brake", "RIDING_BRAKE", (310, 90), (180, 120), "\u25bc"),
        hold_button("JumpButton", "jump", "RIDING_JUMP", (-130, 110), (220, 160), "\u2b06"),
        with_icon(panel_button("RestartButton", "restart", "RIDING_RESTART", (1, 1), (-110, -120), (190, 64)),
                  "\u21bb"),
        controls_hint(),
    ]
    for name, oid, kind, pos, delay, sounds, icon in indicators:
        children.append(booster_indicator(name, oid, kind, pos, delay, sounds, icon))
    group = {"type": "RidingUI", "onBackPrio": -1, "courseErrors": "errors", "stopWatch": "stopwatch",
             "countdowner": "countdown", "boosterIndicators": [i[1] for i in indicators],
             "secondsBeforeGameStart": 1, "countDownSeconds": 3, "courseRecordText": "record",
             "courseRecordLabel": "recordLabel", "controlsHint": "controlsHint", "controlsHintSeconds": 8}
    return panel("RidingUI", "ridingUI", group, children, extra=[{"type": "Controller"}],
                 controller="animation/ui/RidingFade")


def course_result():
    stars = []
    for i in range(3):
        stars.append({"name": "Star%d" % (i + 1), "id": "star%d" % i, "active": False,
                      "components": [rect((0.5, 0.5), ((i - 1) * 120, 0), (96, 96)),
                                     {"type": "Image", "sprite": "star", "color": WHITE},
                                     # Each star rings as it appears, a little higher each time.
                                     {"type": "PlaySoundOnEnable", "soundID": "star%d" % (i + 1)}]})
    rows = []
    # Times carry their unit, and the target and the faults their picture, so a child who cannot
    # read yet still finds which number is which.
    for i, (loca, oid, sprite, unit) in enumerate([
            ("RESULT_TIME", "completionTime", None, True),
            ("RESULT_TARGET_TIME", "targetTime", "target_time", True),
            ("RESULT_RECORD_TIME", "recordTime", None, True),
            ("RESULT_FAULTS", "errorPoints", "faults", False),
            ("RESULT_RECORD_FAULTS", "recordErrorPoints", "faults", False)]):
        name = oid[0].upper() + oid[1:]
        y = 92 - i * 40
        row = [text(name + "Label", (0.5, 0.5), (-130, y), (260, 40), 26, INK, loca, align="MiddleLeft")]
        if sprite:
            row.append(picture(name + "Icon", sprite, (0.5, 0.5), (-290, y), 38))
        row.append(text(name, (0.5, 0.5), (130, y), (220, 40), 28, INK, None, oid + "Text", align="MiddleRight"))
        if unit:
            row.append(text(name + "Unit", (0.5, 0.5), (262, y), (30, 40), 24, INK, "UNIT_SECONDS",
                            align="MiddleLeft"))
        if oid == "targetTime":
            # One object, so a course without a target hides the whole line.
            row = [{"name": "TargetTimeRow", "id": "targetTimeRow", "components": [full_rect()], "children": row}]
        rows += row
    children = [
        {"name": "Window", "components": [rect((0.5, 0.5), (0, 0), (760, 600)), {"type": "Image", "color": "#fff6e0"}]},
        text("Title", (0.5, 0.5), (0, 255), (700, 60), 40, INK, "RESULT_TITLE"),
        {"name": "Stars", "id": "stars",
         "components": [rect((0.5, 0.5), (0, 170), (420, 110)),
                        {"type": "StarsAnimation", "stars": ["star0", "star1", "star2"], "sizeStart": [0, 0, 1],
                         "sizeEnd": [96, 96, 1], "delayBetweenStarAnimations": 0.4, "starAnimationDuration": 0.35}],
         "children": stars},
    ] + rows + [
        text("CoinsLabel", (0.5, 0.5), (-130, -120), (260, 44), 28, INK, "RESULT_COINS", align="MiddleLeft"),
        # CourseEnd paints the number white (yellow once doubled): a dark plate keeps it readable.
        {"name": "CoinsPlate", "components": [rect((0.5, 0.5), (140, -120), (250, 54)),
                                              {"type": "Image", "color": "#5a4630", "raycastTarget": False}]},
        {"name": "CoinImage", "id": "coinImage",
         "components": [rect((0.5, 0.5), (40, -120), (44, 44)), {"type": "Image", "sprite": "coin", "color": WHITE}]},
        text("Coins", (0.5, 0.5), (150, -120), (180, 44), 32, WHITE, None, "coinsText", align="MiddleRight"),
        # Inside the window, between the coins it doubles and the way on, on every screen shape.
        with_icon(panel_button("DoubleCoinsButton", "double", "RESULT_DOUBLE_COINS", (0.5, 0.5), (0, -187),
                               (400, 64), "#8fd16a", "doubleButton", active=False), sprite="video_play"),
        with_icon(panel_button("ConfirmButton", "confirm", "RESULT_CONTINUE", (0.5, 0.5), (180, -259), (320, 70)),
                  "\u25b6"),
        with_icon(panel_button("RetryButton", "retry", "RESULT_RETRY", (0.5, 0.5), (-180, -259), (320, 70)),
                  "\u21bb"),
    ]
    group = {"type": "CourseEnd", "onBackPrio": 0,
             "difficultyRewards": [{"difficultyCode": c, "baseCoinAward": n} for c, n in DIFFICULTY_REWARDS],
             "doublePointsButton": "doubleButton", "completionTimeText": "completionTimeText",
             "recordTimeText": "recordTimeText", "targetTimeText": "targetTimeText", "targetTimeRow": "targetTimeRow",
             "recordErrorPointsText": "recordErrorPointsText",
             "errorPointsText": "errorPointsText", "coinsText": "coinsText", "coinImage": "coinImage",
             "starsAnimation": "stars", "starAnimationDelay": 1}
    return panel("CourseResult", "courseResult", group, children, background="#00000066")


def ingame_bar():
    display = {"name": "Display", "id": "display",
               "components": [rect((1, 1), (-150, -40), (260, 60)),
                              {"type": "IngameUIDisplay", "rectsToMove": ["display"], "rectTargetCoins": "coinIcon",
                               "valueCoins": "coinValue", "storeIndicator": "storeIndicator", "coinBtn": "coinButton"}],
               "children": [
                   {"name": "CoinButton", "id": "coinButton",
                    "components": [rect((0, 0), (0, 0), (0, 0), (1, 1)), {"type": "Image", "color": "#00000055"},
                                   {"type": "Button"}]},
                   {"name": "CoinIcon", "id": "coinIcon",
                    "components": [rect((0, 0.5), (30, 0), (40, 40)), {"type": "Image", "sprite": "coin",
                                                                       "color": WHITE, "raycastTarget": False}]},
                   text("CoinValue", (1, 0.5), (-90, 0), (160, 50), 32, WHITE, None, "coinValue", "MiddleRight"),
                   {"name": "StoreIndicator", "id": "storeIndicator",
                    "components": [rect((1, 1), (0, 0), (18, 18)), {"type": "Image", "color": "#ff5a4a",
                                                                    "raycastTarget": False}]},
               ]}
    store = panel_button("StoreButton", "store", "MENU_STORE", (1, 1), (-360, -40), (140, 60), oid="storeButton")
    store["children"].append({"name": "Notifier", "id": "notifier", "active": False,
                              "components": [rect((1, 1), (0, 0), (30, 30)), {"type": "Image", "color": "#ff5a4a",
                                                                              "raycastTarget": False}],
                              "children": [text("Count", (0.5, 0.5), (0, 0), (30, 30), 18, WHITE, None,
                                                "notifierCount")]})
    anchor = {"name": "DisplayAnchor", "id": "anchor", "components": [rect((1, 1), (-150, -40), (10, 10))]}
    group = {"type": "IngameUI", "notifierStore": "notifier", "notifierStoreCount": "notifierCount",
             "btnStore": "storeButton", "anchorDisplay": "anchor", "display": "display"}
    return panel("IngameBar", "ingameBar", group, [anchor, display, store])


def write(out):
    out.json("templates/ui/RidingUI.json", riding_ui(), indent=1)
    out.json("templates/ui/CourseResult.json", course_result(), indent=1)
    out.json("templates/ui/IngameBar.json", ingame_bar(), indent=1)
