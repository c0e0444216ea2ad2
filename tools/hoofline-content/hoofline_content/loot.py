"""The timer box of the stable yard, defined once: the chest with its lid, the signs above it (a
star and sparkles when it is ready; a video sign when a video may skip the wait, an hourglass when
not), the remaining time as a label over it, its animation controller (ready pulse, opening,
pause while the coins fly, closing, with the two hooks that pay and reload), and the contents it
pays from. The yard places it as one template (templates/stable/TimerBox.json).

Conventions as in stable.py: y is up, metres, the start view looks from -z towards +z.
"""
from .look import look
from .stable import node

LAYER_CLICKABLE = 8
LAYER_SCENERY = 25
POSITION = (-3.0, 0.0, -4.5)
YAW = 12
SCALE = 1.7  # big enough for a small finger from the yard's start view

# Waiting time after each opening, and what an opening pays: coins from min up to, not
# including, max; a bonus of n makes a content n + 1 times as likely.
SECONDS_TO_OPEN = 4 * 3600
CONTENTS = [
    {"editorID": "small purse", "__randomBonus": 3, "coinsMin": 10, "coinsMax": 26},
    {"editorID": "good purse", "__randomBonus": 1, "coinsMin": 25, "coinsMax": 51},
    {"editorID": "treasure", "__randomBonus": 0, "coinsMin": 60, "coinsMax": 101},
]


def sign(name, id, texture, height=2.0, size=0.8, active=False):
    picture = look("Picture", "Quad", "#ffffff", (0, 0, 0), (size, size, 1), shadows=False, texture=texture)
    # Just short of opaque, so the picture's own transparent corners blend; unlit, so it stays bright.
    renderer = picture["components"][1]
    renderer["color"], renderer["lit"] = "#fffffffe", False
    return node(name, (0, height, 0), id=id, active=active, layer=LAYER_SCENERY, children=[picture])


def sparkles():
    colour = "#ffe680ff"
    return node("Sparkles", (0, 1.0, 0), components=[{
        "type": "ParticleSystem", "duration": 1.0, "loop": True, "startLifetime": 1.0, "startSpeed": 0.8,
        "startSize": 0.09, "startColor": colour, "endColor": colour[:7] + "00", "gravityModifier": -0.05,
        "emissionRate": 14.0, "burstCount": 0, "shapeRadius": 0.5, "coneAngle": 50}])


def chest():
    wood, dark, gold = "#a0603a", "#6a3a1c", "#ffd23c"
    body = [
        look("Body", "RoundedBox", wood, (0, 0.35, 0), (1.3, 0.7, 0.85), shadows=True),
        look("BandLeft", "Box", gold, (-0.45, 0.35, 0), (0.1, 0.72, 0.87)),
        look("BandRight", "Box", gold, (0.45, 0.35, 0), (0.1, 0.72, 0.87)),
        look("Lock", "Box", gold, (0, 0.55, -0.44), (0.2, 0.24, 0.06)),
        look("Inside", "Box", "#ffd84a", (0, 0.66, 0), (1.1, 0.06, 0.65)),
    ]
    lid = node("Lid", (0, 0.7, 0.42), children=[
        look("LidLook", "RoundedBox", dark, (0, 0.12, -0.42), (1.34, 0.26, 0.88), shadows=True),
        look("LidBand", "Box", gold, (0, 0.12, -0.86), (1.0, 0.08, 0.04)),
    ])
    return node("Look", layer=LAYER_SCENERY, children=body + [lid])


def counter():
    return node("Counter", (0, 1.55, 0), id="boxCounter", active=False, children=[
        node("Time", id="boxTime", components=[
            {"type": "WorldText", "height": 0.45, "color": "#ffffff", "outlineColor": "#3b2a1a", "minPixelSize": 8}])])


def box_template():
    box = node("Box", layer=LAYER_CLICKABLE, components=[
        {"type": "BoxCollider", "size": [1.6, 1.4, 1.2], "center": [0, 0.6, 0]},
        {"type": "TimerBox", "__boxAnimator": "timerBoxAnimated", "textTimerBox": "boxTime", "objReady": "boxReady",
         "objSkippable": "boxSkippable", "objUnskippable": "boxUnskippable", "objCounter": "boxCounter"},
    ], children=[
        node("Animated", id="timerBoxAnimated", components=[
            {"type": "Animator", "controller": "animation/timer_box"}], children=[chest()]),
        node("Ready", id="boxReady", active=False, children=[
            sign("Star", None, "textures/star.png", 1.8, 1.0, active=True), sparkles()]),
        sign("Skippable", "boxSkippable", "textures/wheel_video.png", 2.45, 0.75),
        sign("Unskippable", "boxUnskippable", "textures/wheel_wait.png", 2.45, 0.75),
        counter(),
    ])
    box["scale"] = [SCALE, SCALE, SCALE]
    return node("TimerBox", POSITION, (0, YAW, 0), id="timerBox", children=[box], components=[
        {"type": "BoxTimer", "secondsToOpen": SECONDS_TO_OPEN, "contents": CONTENTS}])


def curve(path, prop, keys):
    return {"path": path, "property": prop, "tangents": "smooth", "keys": [[t, v] for t, v in keys]}


def lid(keys):
    return curve("Look/Lid", "localEulerAngles.x", keys)


def pulse(length):
    keys = [(0, 1.0), (length / 2, 1.08), (length, 1.0)]
    return [curve("Look", "localScale." + axis, keys) for axis in "xyz"]


def still(length):
    return [curve("Look", "localScale." + axis, [(0, 1.0), (length, 1.0)]) for axis in "xyz"]


def controller():
    def state(name, clip, transitions, behaviours=None):
        s = {"name": name, "clip": clip, "transitions": transitions}
        if behaviours:
            s["behaviours"] = behaviours
        return s

    def to(target, conditions=None, exit_time=None, duration=0.1):
        t = {"to": target, "conditions": conditions or [], "duration": duration}
        if exit_time is not None:
            t["hasExitTime"] = True
            t["exitTime"] = exit_time
        return t

    opened = {"parameter": "open", "mode": "if"}
    ready, waiting = {"parameter": "ready", "mode": "if"}, {"parameter": "ready", "mode": "ifNot"}
    clips = [
        {"name": "Closed", "length": 1.0, "loop": True, "curves": [lid([(0, 0), (1.0, 0)])] + still(1.0)},
        {"name": "Ready", "length": 0.9, "loop": True, "curves": [lid([(0, 0), (0.45, -8), (0.9, 0)])] + pulse(0.9)},
        {"name": "Open", "length": 0.6, "loop": False, "curves": [lid([(0, 0), (0.6, -110)])] + still(0.6)},
        {"name": "Opened", "length": 1.0, "loop": False, "curves": [lid([(0, -110), (1.0, -110)])] + still(1.0)},
        {"name": "Close", "length": 0.5, "loop": False, "curves": [lid([(0, -110), (0.5, 0)])] + still(0.5)},
    ]
    states = [
        state("Closed", "Closed", [to("Open", [opened]), to("Ready", [ready], duration=0.2)]),
        state("Ready", "Ready", [to("Open", [opened]), to("Closed", [waiting], duration=0.2)]),
        # Leaving the opening pays the coins; leaving the closing reloads the timer.
        state("Open", "Open", [to("Opened", exit_time=1.0, duration=0.0)], ["LootEvents.timerBoxOpened"]),
        state("Opened", "Opened", [to("Close", exit_time=1.0, duration=0.0)]),
        state("Close", "Close", [to("Closed", exit_time=1.0, duration=0.0)], ["LootEvents.timerBoxReload"]),
    ]
    params = [{"name": "ready", "type": "bool", "default": False}, {"name": "open", "type": "trigger"}]
    return {"name": "TimerBox", "parameters": params, "clips": clips,
            "layers": [{"name": "Base", "defaultState": "Closed", "states": states}]}


def write(out):
    out.json("animation/timer_box.json", controller(), compact=True)
    out.json("templates/stable/TimerBox.json", box_template(), compact=True)
