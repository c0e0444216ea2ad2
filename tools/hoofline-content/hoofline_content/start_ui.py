"""The start of the game as content: the start scene (scenes/StartScene.json), the start menu,
the options popup and the parental gate (templates/ui/StartMenu.json, OptionsPopup.json,
ParentalGate.json) and the sound players with their tables (templates/audio/AudioPlayers.json).

Layout is in reference pixels of the 1280 x 720 canvas; positions are anchored offsets.
"""
from .ui_parts import full_rect, rect

INK = "#3b2a1a"
BUTTON = "#f6c453"
PANEL = "#fff8e7"
GREEN = "#7cc46a"
WHITE = "#ffffff"


def text(name, pos, size, font=28, color=INK, loca=None, oid=None, value=None, anchor=(0.5, 0.5), full=False):
    comps = [full_rect() if full else rect(anchor, pos, size),
             {"type": "Text", "fontSize": font, "alignment": "MiddleCenter", "color": color, "raycastTarget": False}]
    if value is not None:
        comps[1]["text"] = value
    if loca:
        comps.append({"type": "LocaText", "id": loca})
    o = {"name": name, "components": comps}
    if oid:
        o["id"] = oid
    return o


def button(name, oid, pos, size, icon=None, loca=None, color=BUTTON, anchor=(0.5, 0.5), extra=None, font=30,
           icon_font=None):
    """A button a child can read without words: a big symbol, and the word beside it."""
    children = []
    if icon and loca:
        # Clear of the button's rounded end: a symbol that touches the frame reads as cut off.
        children.append(text("Icon", (-size[0] / 2 + 48, 0), (70, size[1]), min(int(size[1] * 0.55), 52), INK,
                             value=icon))
        children.append(text("Label", (30, 0), (size[0] - 80, size[1]), font, INK, loca))
    elif icon:
        children.append(text("Icon", (0, 0), size, icon_font or int(size[1] * 0.6), INK, value=icon, full=True))
    elif loca:
        children.append(text("Label", (0, 0), size, font, INK, loca, full=True))
    comps = [rect(anchor, pos, size), {"type": "Image", "color": color}, {"type": "Button"}]
    comps += extra or []
    o = {"name": name, "id": oid, "components": comps, "children": children}
    return o


def group(name, component, children, background=None):
    comps = [full_rect(), {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
             {"type": "UIGroupAnimator"}, component]
    if background:
        comps.append({"type": "Image", "color": background, "raycastTarget": False})
    return {"name": name, "components": comps, "children": children}


def start_menu():
    # The title: the game's name in big friendly letters on a red banner, the horse beside it.
    banner = {"name": "Banner", "components": [rect((0.5, 0.5), (0, 190), (720, 170)),
                                               {"type": "Image", "color": "#e8473c", "raycastTarget": False}],
              "children": [{"name": "Horse", "components": [
                  rect((0, 0.5), (-10, 8), (150, 150)),
                  {"type": "Image", "sprite": "map_horse", "color": WHITE, "raycastTarget": False}]}]}
    children = [
        banner,
        text("Title", (50, 196), (600, 130), 96, "#ffd23c", value="<b>Hoofline</b>"),
        text("Group", (0, -330), (400, 30), 16, INK, oid="sm_group"),
        button("StartButton", "sm_start", (0, 10), (380, 130), "▶", "BUTTON_PLAY", GREEN,
               extra=[{"type": "UIStateButton", "panelButton": "start"}], font=40),
        button("OptionsButton", "sm_options", (-90, 90), (110, 110), "⚙", None, BUTTON, anchor=(1, 0),
               extra=[{"type": "UIStateButton", "panelButton": "options"}]),
        button("CrosspromoButton", "sm_crosspromo", (90, 90), (220, 90), None, "BUTTON_NEWS", BUTTON,
               anchor=(0, 0), extra=[{"type": "UIStateButton", "panelButton": "crosspromo"}]),
    ]
    children[1]["components"].append({"type": "Outline", "effectColor": "#3b2a1a", "effectDistance": [4, -4]})
    # The cross-promotion button's label is set by the menu, not by a text id.
    cp = children[5]
    cp["children"][0]["id"] = "sm_crosspromo_text"
    cp["children"][0]["components"] = [c for c in cp["children"][0]["components"] if c["type"] != "LocaText"]
    cp["children"].append(text("Badge", (-10, -10), (40, 40), 22, WHITE, oid="sm_badge", anchor=(1, 1)))
    return group("StartMenu", {"type": "StartMenu", "btnStart": "sm_start", "btnOptions": "sm_options",
                               "btnCrosspromo": "sm_crosspromo", "txtCrosspromoButton": "sm_crosspromo_text",
                               "txtGroup": "sm_group", "notifierCrosspromo": "sm_badge"}, children)


def switch(name, oid, y, icon, loca):
    """An on/off switch: its symbol, its word, and at its right end a tick while on and a cross
    while off (the options set the picture), so the state does not hang on a shade of grey."""
    b = button(name, oid, (0, y), (460, 80), icon, loca, WHITE)
    b["children"][1]["components"][0] = rect((0.5, 0.5), (-5, 0), (270, 80))
    b["children"].append({"name": "State", "id": oid + "_state", "components": [
        rect((0.5, 0.5), (230 - 50, 0), (56, 56)),
        {"type": "Image", "sprite": "check_mark", "color": WHITE, "raycastTarget": False}]})
    return b


def options_popup():
    main = {"name": "Elements", "id": "op_elements", "components": [full_rect()], "children": [
        {"name": "Buttons", "id": "op_buttons", "components": [full_rect()], "children": [
            switch("TutorialButton", "op_tutorial", 110, "?", "SETTINGS_TUTORIALS"),
            switch("SoundButton", "op_sound", 20, "♫", "SETTINGS_SOUND"),
            switch("MusicButton", "op_music", -70, "♪", "SETTINGS_MUSIC"),
            button("MailButton", "op_mail", (120, -165), (220, 70), "✉", "SETTINGS_SUPPORT", BUTTON, font=24),
        ]},
        button("PrivacyButton", "op_privacy", (-120, -165), (220, 70), "§", "SETTINGS_PRIVACY", BUTTON, font=24),
        button("CreditsButton", "op_credits", (0, -230), (220, 44), None, "SETTINGS_CREDITS", "#e8dcc0", font=20),
        {"name": "Credits", "id": "op_credits_text", "active": False, "components": [full_rect()], "children": [
            text("CreditsText", (0, 30), (640, 260), 22, INK, "CREDITS_TEXT"),
            button("CloseCredits", "op_credits_close", (0, -160), (220, 60), "◀", "BACK", BUTTON, font=24),
        ]},
    ]}
    children = [
        text("Title", (0, 190), (600, 60), 36, INK, "SETTINGS_TITLE"),
        # Both small lines stay inside the window's rounded corners (a box centred on the edge
        # put half of the version outside it).
        text("Version", (-90, 22), (140, 26), 16, INK, oid="op_version", anchor=(1, 0)),
        text("Language", (90, 22), (140, 26), 16, INK, oid="op_language", anchor=(0, 0)),
        main,
        {"name": "GatePlace", "id": "op_gate_place", "active": False, "components": [full_rect()],
         "children": [text("Info", (0, 0), (600, 80), 26, INK, "PARENTAL_GATE_INFO")]},
        button("Close", "op_close", (-40, -40), (64, 64), "✖", None, "#e06050", anchor=(1, 1)),
    ]
    window = {"name": "Options", "active": False,
              "components": [rect((0.5, 0.5), (0, 0), (760, 520)), {"type": "Image", "color": PANEL},
                             {"type": "Settings", "popupType": "options", "btnClose": "op_close",
                              "tutorialButton": "op_tutorial", "soundButton": "op_sound", "musicButton": "op_music",
                              "tutorialButtonImage": "op_tutorial_state", "soundButtonImage": "op_sound_state",
                              "musicButtonImage": "op_music_state",
                              "tutorialOnSprite": "check_mark", "tutorialOffSprite": "cross_mark",
                              "soundOnSprite": "check_mark", "soundOffSprite": "cross_mark",
                              "musicOnSprite": "check_mark", "musicOffSprite": "cross_mark", "elements": "op_elements",
                              "elementsParental": "op_gate_place", "buttonsGroup": "op_buttons",
                              "AGBButton": "op_privacy", "MailButton": "op_mail", "creditsButton": "op_credits",
                              "closeCreditsButton": "op_credits_close", "textParent": "op_credits_text",
                              "version": "op_version", "language": "op_language", "parental": True}],
              "children": children}
    return window


def parental_gate():
    keys = []
    for d in range(10):
        if d == 0:
            pos = (0, -170)
        else:
            col, row = (d - 1) % 3, (d - 1) // 3
            pos = (-100 + 100 * col, 130 - 100 * row)
        keys.append(button("Key%d" % d, "pg_key%d" % d, (pos[0] + 170, pos[1] - 40), (88, 88), None, None, WHITE))
        keys[-1]["children"] = [text("Digit", (0, 0), (88, 88), 40, INK, value=str(d), full=True)]
    panel = {"name": "Panel", "id": "pg_panel", "active": False,
             "components": [full_rect(), {"type": "Image", "color": [0, 0, 0, 0.55]}],
             "children": [{"name": "Window", "components": [rect((0.5, 0.5), (0, 0), (860, 600)),
                                                            {"type": "Image", "color": PANEL}],
                           "children": [
                               text("Title", (-190, 240), (420, 50), 32, INK, "PARENTAL_GATE_TITLE"),
                               text("Info", (-190, 170), (420, 90), 22, INK, "PARENTAL_GATE_INFO"),
                               text("Riddle", (-190, 60), (420, 80), 52, INK, oid="pg_riddle"),
                               {"name": "Answer", "id": "pg_answer",
                                "components": [rect((0.5, 0.5), (-190, -40), (220, 80)),
                                               {"type": "Image", "color": WHITE, "raycastTarget": False},
                                               {"type": "InputField", "textComponent": "pg_answer_text",
                                                "contentType": "IntegerNumber", "characterLimit": 3,
                                                "interactable": False}],
                                "children": [text("Text", (0, 0), (220, 80), 48, INK, oid="pg_answer_text", full=True)]},
                               button("Delete", "pg_delete", (270, -210), (88, 88), "⌫", None, "#e8dcc0", icon_font=40),
                               button("Confirm", "pg_ok", (-190, -170), (220, 80), "✔", "OK", GREEN),
                               button("Close", "pg_close", (-40, -40), (64, 64), "✖", None, "#e06050", anchor=(1, 1)),
                           ] + keys}]}
    return {"name": "ParentalGate",
            "components": [full_rect(),
                           {"type": "ParentalGateScreen", "panel": "pg_panel", "parentalFunction": "pg_riddle",
                            "parentalSolution": "pg_answer", "digitKeys": ["pg_key%d" % d for d in range(10)],
                            "deleteKey": "pg_delete", "confirmKey": "pg_ok", "closeKey": "pg_close"}],
            "children": [panel]}


SOUNDS = [
    ("buttonClick", "click"), ("coinCollect", "coin"), ("coinSpawn", "coin_spawn"), ("diamondCollect", "diamond"),
    ("diamondSpawn", "diamond_spawn"), ("buy", "buy"), ("musicSelection", "music_selection"),
    ("atmoParcour", "atmo_parcour"), ("atmoEditor", "atmo_editor"), ("decoApplied", "deco_applied"),
    ("horsePreview", "horse_preview"), ("horseDecoApplied", "horse_deco_applied"), ("horseScratch", "horse_scratch"),
    ("wheelStart", "wheel_start"), ("wheelStop", "wheel_stop"), ("wheelJackpot", "wheel_jackpot"),
    ("wheelCollect", "wheel_collect"), ("bad", "bad"), ("boosterAdded", "booster_added"),
    ("horseEatTreat", "horse_eat"), ("horseStroke", "horse_stroke"), ("horseBrush", "horse_brush"),
    ("horseBrushEnd", "horse_brush_end"), ("ridingStart", "riding_start"), ("countDown", "countdown"),
    ("error", "error"), ("errorOvertime", "error_overtime"), ("publicError", "crowd_oh"),
    ("lootSpawn", "loot_spawn"), ("lootOpen", "loot_open"), ("star1", "star_1"), ("star2", "star_2"),
    ("star3", "star_3"), ("cheer1", "cheer"), ("cheer2", "cheer_2"), ("cheerFantasy", "cheer_fantasy"),
    ("consumeErrorBooster", "booster_shield"), ("depleteErrorBooster", "booster_break"),
    ("timeBoosterFreeze", "freeze"), ("timeBoosterTick_1", "tick_1"), ("timeBoosterTick_2", "tick_2"),
    ("timeBoosterTick_3", "tick_3"), ("timeBoosterTick_4", "tick_4"), ("timeBoosterCrush", "ice_crush"),
]
# Sounds a screen asks about while they play (the brushing stops its sound when the brush lifts).
DEDICATED = {"horseBrush", "horseStroke", "horseEatTreat", "countDown", "wheelStart"}

LOOPS = [
    ("mainTheme", "music", "music_mainTheme", 0.7), ("parcourThemeStd", "music", "music_parcourThemeStd", 0.7),
    ("paddockTheme", "music", "music_paddockTheme", 0.7), ("horseTreat", "horse", "loop_horseTreat", 0.8),
    ("horseBrushReaction", "horse", "loop_horseBrushReaction", 0.8),
    ("horseStrokeReaction", "horse", "loop_horseStrokeReaction", 0.8),
    ("atmoPaddock", "atmo", "loop_atmoPaddock", 0.5), ("atmoParcour", "atmo", "loop_atmoParcour", 0.45),
    ("atmoFantasy", "atmo", "loop_atmoFantasy", 0.5),
    ("parcourThemeHongkong", "music", "music_parcourThemeHongkong", 0.7),
    ("parcourThemeSydney", "music", "music_parcourThemeSydney", 0.7),
    ("parcourThemeLondon", "music", "music_parcourThemeLondon", 0.7),
    ("parcourThemeNewYork", "music", "music_parcourThemeNewYork", 0.7),
    ("parcourThemeFantasy", "music", "music_parcourThemeFantasy", 0.7),
    ("parcourThemeKairo", "music", "music_parcourThemeKairo", 0.7),
    ("parcourThemeParis", "music", "music_parcourThemeParis", 0.7),
]


def audio_players():
    sounds = [{"editorID": sid, "id": sid, "clip": "sounds/%s.wav" % clip, "instantiateSource": sid in DEDICATED}
              for sid, clip in SOUNDS]
    loops = [{"editorName": lid, "id": lid, "type": kind, "sound": "sounds/%s.wav" % clip, "volume": vol}
             for lid, kind, clip, vol in LOOPS]
    return {"name": "Audio", "components": [{"type": "DontDestroy"}], "children": [
        {"name": "SoundPlayer", "components": [
            {"type": "AudioSource"},
            {"type": "SoundPlayer", "sounds": sounds, "sourceTemplate": "audio_sound_template"}],
         "children": [{"name": "SoundSource", "id": "audio_sound_template", "components": [{"type": "AudioSource"}]}]},
        {"name": "MusicPlayer", "components": [
            {"type": "MusicPlayer", "sounds": loops, "timeFadeIn": 1, "timeFadeOut": 1,
             "sourceTemplate": "audio_loop_template"}],
         "children": [{"name": "LoopSource", "id": "audio_loop_template",
                       "components": [{"type": "AudioSource", "loop": True}]}]},
    ]}


def start_scene():
    request = {"name": "Request", "id": "ss_request", "active": False,
               "components": [rect((0.5, 0.5), (0, -20), (760, 380)), {"type": "Image", "color": PANEL}],
               "children": [
                   text("Text", (0, 60), (680, 180), 28, INK, oid="ss_text"),
                   button("Ok", "ss_ok", (120, -120), (260, 80), "✔", None, GREEN),
                   button("No", "ss_no", (-160, -120), (200, 80), "✖", None, "#e06050"),
               ]}
    # The confirm button's label changes with the step ("OK", "Ask again", "Open settings").
    request["children"][1]["children"] = [
        text("Icon", (-95, 0), (60, 80), 44, INK, value="✔"),
        text("Label", (25, 0), (190, 80), 26, INK, oid="ss_ok_text")]
    setter = {"name": "StartScreenTemplate", "id": "ss_screen", "active": False,
              "components": [full_rect(), {"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [1280, 720], "sortingOrder": 50},
                             {"type": "Image", "color": "#8fd0f0", "raycastTarget": False},
                             {"type": "PermissionSetter", "requestPopupText": "ss_text",
                              "requestButtonTextOk": "ss_ok_text", "objButtonOk": "ss_ok", "objButtonNo": "ss_no",
                              "objRequest": "ss_request", "progressBar": "ss_progress", "sceneToLoad": "MainScene"}],
              "children": [
                  {"name": "Meadow", "components": [rect((0, 0), (0, 0), (0, 250), (1, 0), (0.5, 0)),
                                                    {"type": "Image", "color": GREEN, "raycastTarget": False}]},
                  text("Title", (0, 170), (900, 120), 84, WHITE, value="<b>Hoofline</b>"),
                  text("Loading", (0, 120), (400, 30), 22, INK, "LOADING", anchor=(0.5, 0)),
                  {"name": "Progress", "id": "ss_progress",
                   "components": [rect((0.5, 0), (0, 80), (600, 28)), {"type": "Image", "color": "#ffffffa0"},
                                  {"type": "Slider", "fillRect": "ss_fill", "interactable": False}],
                   "children": [{"name": "Fill", "id": "ss_fill",
                                 "components": [full_rect(), {"type": "Image", "color": BUTTON,
                                                              "raycastTarget": False}]}]},
                  request,
                  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
              ]}
    return {"objects": [
        setter,
        {"name": "Start", "components": [{"type": "WaitingForObb", "permissionTemplate": "ss_screen",
                                          "waitForObb": False}]},
    ]}


def write(out):
    out.json("templates/ui/StartMenu.json", start_menu(), indent=1)
    out.json("templates/ui/OptionsPopup.json", options_popup(), indent=1)
    out.json("templates/ui/ParentalGate.json", parental_gate(), indent=1)
    out.json("templates/audio/AudioPlayers.json", audio_players(), indent=1)
    out.json("scenes/StartScene.json", start_scene(), indent=1)
