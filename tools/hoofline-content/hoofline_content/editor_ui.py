"""The course editor's screens as UI templates: the editor screen (templates/ui/CourseEditor.json),
the time-limit screen after a test ride (templates/ui/CourseEndEditor.json), and the strip of
obstacles each location offers (templates/ItemsLists/<location id>.json).

Every control carries a picture or a symbol, so a child who cannot read yet finds the way; the
words are there for the grown-ups. Layout is in reference pixels of the 1280 x 720 canvas.
"""
from .obstacles import PLACEABLE, SPAWN
from .run_ui import INK, WHITE, bold, outlined, panel, text
from .ui_parts import full_rect, rect

BUTTON = "#f6c453"
GREEN = "#8fd16a"
RED = "#f08c7a"
PLATE = "#fff8e7e6"
BOLD = "fonts/DejaVuSans-Bold.ttf"


def symbol(glyph, size, color=INK):
    o = text("Symbol", (0, 0), (0, 0), (0, 0), size, color)
    o["components"][0] = rect((0, 0), (0, 0), (0, 0), (1, 1))
    o["components"][1]["text"] = glyph
    o["components"][1]["font"] = BOLD
    return o


def picture(sprite, size):
    return {"name": "Picture", "components": [rect((0.5, 0.5), (0, 0), (size, size)),
                                              {"type": "Image", "sprite": sprite, "color": WHITE,
                                               "raycastTarget": False}]}


def button(name, panel_id, anchor, pos, size, glyph=None, sprite=None, color=BUTTON, oid=None, loca=None,
           active=True, glyph_size=44):
    children = []
    # The word sits inside the button under its picture, for whoever reads: hung below the button
    # it crowded the next one in the column and was lost over the arena in small windows.
    word = 30 if loca else 0
    if sprite:
        children.append(picture(sprite, min(size[0], size[1] - word) - (8 if loca else 18)))
        children[-1]["components"][0]["anchoredPosition"] = [0, word / 2]
    if glyph:
        children.append(symbol(glyph, min(int(glyph_size * 0.8), 38) if loca else glyph_size))
        children[-1]["components"][0] = rect((0, 0), (0, word / 2), (0, -word), (1, 1))
    if loca:
        # Clear of the button's rounded frame on every side, so the word never touches it.
        children.append(text("Label", (0, 0), (0, 18), (-18, 24), 16, INK, loca))
        children[-1]["components"][0] = rect((0, 0), (0, 18), (-18, 24), (1, 0))
        children[-1]["components"][1]["font"] = BOLD
    o = {"name": name,
         "components": [rect(anchor, pos, size), {"type": "Image", "color": color}, {"type": "Button"},
                        {"type": "UIStateButton", "panelButton": panel_id}],
         "children": children}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def light(name, oid, pos, what):
    """One status light: what it is about (a picture) and whether it is on (a check or a cross)."""
    return {"name": name, "components": [rect((0.5, 1), pos, (120, 70)), {"type": "Image", "color": PLATE,
                                                                          "raycastTarget": False}],
            "children": [what,
                         {"name": "State", "id": oid,
                          "components": [rect((1, 0.5), (-28, 0), (44, 44)),
                                         {"type": "Image", "sprite": "cross_mark", "color": WHITE,
                                          "raycastTarget": False}]}]}


def light_picture(sprite=None, glyph=None):
    if sprite:
        return {"name": "What", "components": [rect((0, 0.5), (34, 0), (50, 50)),
                                               {"type": "Image", "sprite": sprite, "color": WHITE,
                                                "raycastTarget": False}]}
    o = symbol(glyph, 30)
    o["name"] = "What"
    o["components"][0] = rect((0, 0.5), (36, 0), (64, 60))
    return o


def step(name, oid, loca, anchor, pos, pointer=1, ack=False, watch=None, next_step=None, offset=(0, 80)):
    c = {"type": "TutorialStep", "tutorialTextLocaID": loca, "pointer": pointer, "windowOffset": list(offset),
         "pivot": [0.5, 0], "hasAknowledgeButton": ack}
    if watch:
        c["completeOnClickButton"] = watch
    if next_step:
        c["nextStep"] = next_step
        c["openNextOnComplete"] = True
    return {"name": name, "id": oid, "components": [rect(anchor, pos, (0, 0)), c]}


def selected_menu():
    """Move, turn, delete and done for the selected obstacle: a column at the left edge, over the
    grass, where it never hides an obstacle a finger is about to touch."""
    buttons = [
        button("Move", "move", (0.5, 0.5), (0, 126), (84, 76), "\u2725", color=WHITE, oid="menuMove"),
        button("Rotate", "rotate", (0.5, 0.5), (0, 42), (84, 76), "\u27f3", color=WHITE, oid="menuRotate"),
        button("Delete", "delete", (0.5, 0.5), (0, -42), (84, 76), "\u2716", color=RED, oid="menuDelete"),
        button("Deselect", "deselect", (0.5, 0.5), (0, -126), (84, 76), "\u2714", color=GREEN, oid="menuDeselect"),
    ]
    return {"name": "SelectedMenu", "id": "selectedMenu", "active": False,
            "components": [rect((0, 0.5), (60, 0), (100, 344)),
                           {"type": "Image", "color": "#3b2a1a55", "raycastTarget": False},
                           {"type": "EditorObjectSelectedMenu", "MoveButton": "menuMove", "RotateButton": "menuRotate",
                            "btnDelete": "menuDelete", "selectionTransitionTime": 0.2, "selectedColor": "#ffd23c",
                            "normalColor": "#ffffff"}],
            "children": buttons}


def objects_list():
    return {"name": "ObjectsList", "id": "objectsList",
            "components": [rect((0, 0), (0, 0), (0, 150), (1, 0), pivot=(0.5, 0)),
                           {"type": "EditorObjectsList", "listParent": "listContent", "scrollView": "listView"}],
            "children": [
                {"name": "View", "id": "listView",
                 "components": [rect((0, 0), (0, 0), (-300, -20), (1, 1)),
                                {"type": "Image", "color": "#fff8e7d0"},
                                {"type": "EditorListScrollRekt", "content": "listContent", "horizontal": True,
                                 "vertical": False, "scrolledThreshold": 50}],
                 "children": [{"name": "Content", "id": "listContent",
                               "components": [rect((0, 0), (0, 0), (900, 0), (0, 1), pivot=(0, 0.5))]}]}]}


def course_editor():
    right_x = -80
    children = [
        objects_list(),
        selected_menu(),
        button("BackButton", "close", (0, 1), (60, -60), (90, 90), "\u2b05", color=WHITE),
        light("OrderedLight", "lightOrdered", (-140, -50), light_picture(glyph="123")),
        light("SavedLight", "lightSaved", (0, -50), light_picture(sprite="editor_save")),
        light("TimedLight", "lightTimed", (140, -50), light_picture(sprite="booster_time")),
        button("UndoButton", "undo", (1, 1), (-250, -60), (84, 84), "\u21b6", color=WHITE, oid="undo"),
        button("RedoButton", "redo", (1, 1), (-156, -60), (84, 84), "\u21b7", color=WHITE, oid="redo"),
        # Turning the view: beside the way back, away from the column of actions.
        button("CamLeftButton", "camLeft", (0, 1), (170, -60), (84, 84), "\u21ba", color="#e8eef8"),
        button("CamRightButton", "camRight", (0, 1), (264, -60), (84, 84), "\u21bb", color="#e8eef8"),
        # The right-hand column: put in order, save, test ride, remove all.
        button("OrderButton", "setObstacleMode", (1, 0.5), (right_x, 215), (124, 100), "\u2460\u2461\u2462",
               oid="orderButton", loca="EDITOR_ORDER", glyph_size=34),
        button("OrderDoneButton", "exitObstacleMode", (1, 0.5), (right_x, 215), (124, 100), "\u2714", color=GREEN,
               oid="orderDoneButton", active=False, glyph_size=54),
        button("SaveButton", "save", (1, 0.5), (right_x, 95), (124, 100), sprite="editor_save", oid="saveButton",
               loca="EDITOR_SAVE"),
        button("PlayButton", "play", (1, 0.5), (right_x, -25), (124, 100), "\u25b6", color=GREEN, oid="playButton",
               loca="EDITOR_TEST_RIDE", glyph_size=54),
        button("DeleteAllButton", "delete_all", (1, 0), (right_x, 90), (150, 100), sprite="editor_delete_all",
               color=RED, loca="EDITOR_DELETE_ALL"),
        step("SpawnHint", "hintSpawn", "TUTORIAL_EDITOR_SPAWN", (0.5, 0.5), (0, 0), pointer=0, ack=True,
             next_step="hintTools"),
        step("ToolsHint", "hintTools", "TUTORIAL_EDITOR_TOOLS", (0, 0), (380, 120), pointer=1, ack=True,
             offset=(0, 90)),
        step("OrderHint", "hintOrder", "TUTORIAL_EDITOR_ORDER", (1, 0.5), (right_x, 215), pointer=1,
             watch="orderButton", offset=(-330, -80)),
    ]
    group = {"type": "CourseEditor", "onBackPrio": 0, "editorObjectsList": "objectsList",
             "selectedMenu": "selectedMenu", "switchToVerticalButton": "orderButton",
             "switchToNormalButton": "orderDoneButton", "saveButton": "saveButton", "playButton": "playButton",
             "orderButton": "orderButton", "UndoButton": "undo", "RedoButton": "redo",
             "isOrderedStateImage": "lightOrdered", "isSavedStateImage": "lightSaved",
             "isTimedStateImage": "lightTimed", "validStateSprite": "check_mark", "invalidStateSprite": "cross_mark",
             "spawnTutorial": "hintSpawn", "orderTutorial": "hintOrder"}
    return panel("CourseEditor", "courseEditor", group, children)


def course_end_editor():
    children = [
        {"name": "Window", "components": [rect((0.5, 0.5), (0, 0), (760, 520)), {"type": "Image", "color": "#fff6e0"}]},
        {"name": "Clock", "components": [rect((0.5, 0.5), (0, 190), (90, 90)),
                                         {"type": "Image", "sprite": "booster_time", "color": WHITE,
                                          "raycastTarget": False}]},
        text("Message", (0.5, 0.5), (0, 90), (680, 110), 28, INK, None, "timeMessage"),
        {"name": "Input", "id": "timeInput",
         "components": [rect((0.5, 0.5), (-30, -20), (220, 80)), {"type": "Image", "color": WHITE},
                        {"type": "InputField", "textComponent": "timeInputText", "characterLimit": 6}],
         "children": [{"name": "Text", "id": "timeInputText",
                       "components": [full_rect(), {"type": "Text", "fontSize": 40, "alignment": "MiddleCenter",
                                                    "color": INK, "richText": False, "raycastTarget": False,
                                                    "font": BOLD}]}]},
        text("Seconds", (0.5, 0.5), (120, -20), (60, 60), 30, INK, None, None),
        {"name": "Status", "id": "timeStatus",
         "components": [rect((0.5, 0.5), (190, -20), (60, 60)),
                        {"type": "Image", "sprite": "check_mark", "color": WHITE, "raycastTarget": False}]},
        button("RetryButton", "retry", (0.5, 0.5), (-230, -180), (150, 90), "\u21bb", color=BUTTON,
               loca="RESULT_RETRY", glyph_size=50),
        button("EditButton", "edit", (0.5, 0.5), (0, -180), (150, 90), "\u270e", color=WHITE, loca="EDITOR_EDIT",
               glyph_size=50),
        button("ConfirmButton", "confirm", (0.5, 0.5), (230, -180), (150, 90), "\u2714", color=GREEN,
               oid="timeConfirm", loca="OK", glyph_size=54),
    ]
    children[4]["components"][1]["text"] = "s"
    group = {"type": "CourseEndEditor", "onBackPrio": 0, "confirmButton": "timeConfirm", "inputField": "timeInput",
             "timeLimitMessageText": "timeMessage", "statusIcon": "timeStatus", "spriteOK": "check_mark",
             "spriteError": "cross_mark"}
    return panel("CourseEndEditor", "courseEndEditor", group, children, background="#00000066")


def items_list(loc_id):
    """A location's strip: the start point first, then every obstacle kind."""
    entries = []
    for i, kind in enumerate(PLACEABLE):
        comp = "SpawnUIEditorObject" if kind == SPAWN else "UiEditorObject"
        entries.append({
            "name": kind, "id": "entry_" + kind,
            "components": [rect((0, 0.5), (80 + i * 150, 0), (136, 116)), {"type": "Image", "color": WHITE},
                           {"type": comp, "assetName": loc_id + "_" + kind, "frameSelectImage": "frame_" + kind,
                            "assetTypeImage": "picture_" + kind}],
            "children": [
                {"name": "Frame", "id": "frame_" + kind, "active": False,
                 "components": [rect((0, 0), (0, 0), (10, 10), (1, 1)),
                                {"type": "Image", "color": "#ffd23c", "raycastTarget": False}],
                 "children": [{"name": "Inner", "components": [rect((0, 0), (0, 0), (-12, -12), (1, 1)),
                                                               {"type": "Image", "color": WHITE,
                                                                "raycastTarget": False}]}]},
                {"name": "Picture", "id": "picture_" + kind,
                 "components": [rect((0.5, 0.5), (0, 0), (100, 100)),
                                {"type": "Image", "sprite": "editor_" + kind, "color": WHITE,
                                 "raycastTarget": False}]}]})
    return {"name": "Items_" + loc_id, "components": [rect((0, 0), (0, 0), (0, 0), (1, 1))], "children": entries}


def write(out, locations):
    out.json("templates/ui/CourseEditor.json", course_editor(), indent=1)
    out.json("templates/ui/CourseEndEditor.json", course_end_editor(), indent=1)
    for loc in locations:
        out.json("templates/ItemsLists/%s.json" % loc["id"], items_list(loc["id"]), indent=1)
