"""The obstacle kinds: each kind is one entry of KINDS (its jump window and how it is built), and
everything else that names kinds (the templates written, each location scene's asset map, the
course layouts' checks) is derived from that table.

Conventions: +z is an obstacle's jump direction, x runs across it, y is up; units are metres.
"""
from .layers import layer
from .look import look

BAR_LENGTH = 2.8
BAR_THICKNESS = 0.1
SUPPORT = [0.075, 0.025, 0.075]
# Distance from the front face of a jump volume to the first part to clear.
VOLUME_LEAD = 0.25


def box(size, center=(0, 0, 0), trigger=False, friction=None):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def jump_volume(front, back, height=2.5, width=3.0):
    """Spans the whole jump, from VOLUME_LEAD in front of the first part (at z = front) to 1 m
    behind the last (at z = back): the horse's sensor passes through it when the obstacle is taken."""
    start, end = front - VOLUME_LEAD, back + 1.0
    return {"name": "JumpVolume", "layer": layer("jumpVolume"), "position": [0, height / 2, (start + end) / 2],
            "components": [box([width, height, end - start], trigger=True)]}


def posts(half_width=1.55, height=1.5, wing="#ffd23c", depth=0.16):
    """The two posts that carry the bars, each with a wing panel outside it and a ball on top."""
    result = []
    for name, x in (("PostLeft", -half_width), ("PostRight", half_width)):
        side = -1 if x < 0 else 1
        result.append({"name": name, "layer": layer("fixed"), "position": [x, height / 2, 0],
                       "components": [box([0.15, height, 0.15])],
                       "children": [
                           look("Post", "RoundedBox", "#ffffff", (0, 0, 0), (0.16, height, depth)),
                           look("Wing", "RoundedBox", wing, (side * 0.42, -height / 2 + 0.6, 0),
                                (0.7, 1.2, max(0.08, depth - 0.1))),
                           look("WingTop", "Cylinder", "#ffffff", (side * 0.42, -height / 2 + 1.22, 0),
                                (0.1, 0.36, 0.1), rotation=(0, 0, 90), shadows=False),
                           look("Ball", "Sphere", wing, (0, height / 2 + 0.08, 0), (0.2, 0.2, 0.2), shadows=False),
                       ]})
    return result


def bar_root(bars, stripes="red"):
    """Bars lie across the jump (along the bar root's z, which is turned to the obstacle's x).
    Each rests on two small supports under its ends and falls when knocked."""
    supports = []
    children = []
    for i, (z, y) in enumerate(bars):
        local_x = -z  # the root is turned 90 degrees: obstacle z is the root's -x
        supports += [box(SUPPORT, (local_x, y - BAR_THICKNESS / 2 - SUPPORT[1], end))
                     for end in (-BAR_LENGTH / 2, BAR_LENGTH / 2)]
        children.append({
            "name": "Bar%d" % i, "layer": layer("bars"), "position": [local_x, y, 0],
            "components": [box([BAR_THICKNESS, BAR_THICKNESS, BAR_LENGTH], friction=0.8),
                           {"type": "Rigidbody", "mass": 1.0, "drag": 0.05, "angularDrag": 0.05},
                           {"type": "ObstaclePiece", "onHitSound": "barHit"}],
            "children": [look("Pole", "Cylinder", "#ffffff", (0, 0, 0),
                              (BAR_THICKNESS * 1.2, BAR_LENGTH / 2, BAR_THICKNESS * 1.2), rotation=(90, 0, 0),
                              texture="textures/stripes_%s.png" % stripes, tiling=(1, 4))],
        })
    return {"name": "Bars", "id": "bars", "layer": layer("bars"), "rotation": [0, 90, 0],
            "components": supports, "children": children}


def plank(z, y, colour="#e8403a"):
    """A filler plank on the ground under the bars: it only shows the jump."""
    return look("Plank", "RoundedBox", colour, (0, y / 2 + 0.02, z), (2.9, y, 0.08))


def vertical():
    return [jump_volume(-0.05, 0.05)] + posts() + [bar_root([(0.0, 1.0)]), plank(0, 0.3)]


def oxer():
    return [jump_volume(-0.55, 0.55)] + posts(wing="#52c06a", depth=1.2) + [
        bar_root([(-0.5, 0.95), (0.5, 1.0)], "blue"), plank(-0.5, 0.25, "#3c7be8")]


def wall():
    """A wall block that must not be touched, on a fixed base."""
    return [
        jump_volume(-0.1, 0.1),
        {"name": "Base", "layer": layer("fixed"), "position": [0, 0.4, 0], "components": [box([2.8, 0.8, 0.2])],
         "children": [look("Bricks", "RoundedBox", "#d8553f", (0, 0, 0), (2.8, 0.8, 0.22)),
                      look("Band", "Box", "#ffffff", (0, 0, 0), (2.82, 0.08, 0.24), shadows=False)]},
        {"name": "Top", "layer": layer("fixed"), "position": [0, 0.925, 0],
         "components": [box([2.8, 0.25, 0.2]), {"type": "Rigidbody", "mass": 5.0}, {"type": "ErrorOnHitPiece"}],
         "children": [look("Coping", "RoundedBox", "#f4f1e6", (0, 0, 0), (2.84, 0.25, 0.26))]},
    ] + posts(1.55, 1.4, "#ff8a3c")


def water():
    """A hoof in it splashes and faults; the volume reaches up to where an unjumped horse's body
    passes."""
    return [
        jump_volume(-0.75, 0.75),
        {"name": "Water", "layer": layer("water"), "position": [0, 0.55, 0],
         "components": [box([3.0, 1.1, 1.5], trigger=True), {"type": "ObstacleWater", "onHitSound": "waterSplash"}]},
        {"name": "Rail", "layer": layer("fixed"), "position": [0, 0.15, -0.8], "components": [box([3.0, 0.3, 0.1])],
         "children": [look("Plank", "RoundedBox", "#ffffff", (0, 0, 0), (3.0, 0.3, 0.12)),
                      look("Stripe", "Box", "#3c7be8", (0, 0, 0), (3.02, 0.08, 0.14), shadows=False)]},
        look("Tray", "RoundedBox", "#f4f1e6", (0, 0.03, 0), (3.3, 0.06, 1.8), shadows=False),
        look("Water", "Box", "#3aa8f0", (0, 0.065, 0), (3.0, 0.02, 1.5), shadows=False),
        look("Shine", "Box", "#9ad8ff", (0.6, 0.08, 0.2), (0.8, 0.01, 0.2), shadows=False),
        look("Flag", "Box", "#ffd23c", (1.7, 0.5, -0.8), (0.04, 1.0, 0.04)),
        look("FlagTop", "Sphere", "#e8403a", (1.7, 1.05, -0.8), (0.16, 0.16, 0.16), shadows=False),
    ]


# Kind -> how it is jumped and built. The good take-off window is measured by the horse's
# look-ahead ray from one unit above the horse to the near face of the obstacle's jump volume.
# `jump` 0 is the horse's upright jump, 1 its wide jump; the windows are those the horse's jump clips
# clear (docs/riding.md), for a jump volume whose front face is VOLUME_LEAD in front of the first
# rail. `bars` says whether the kind has falling bars; `overlap` is the editor's overlap box.
KINDS = {
    "vertical": {"jump": 0, "closest": 1.45, "furthest": 3.05, "approach": 0.8, "land": 0.75,
                 "bars": True, "overlap": [3.4, 1.8, 2.0], "parts": vertical},
    "oxer": {"jump": 1, "closest": 1.6, "furthest": 3.5, "approach": 0.8, "land": 1.05,
             "bars": True, "overlap": [3.4, 1.8, 3.0], "parts": oxer},
    "wall": {"jump": 0, "closest": 1.45, "furthest": 3.05, "approach": 0.8, "land": 0.75,
             "bars": False, "overlap": [3.4, 1.5, 2.0], "parts": wall},
    "water": {"jump": 1, "closest": 1.75, "furthest": 3.15, "approach": 0.8, "land": 1.05,
              "bars": False, "overlap": [3.4, 1.0, 3.0], "parts": water},
}
# The course's start: placed first in every course, though it is no obstacle.
SPAWN = "spawn"
# In this order in each location scene's asset map (the editor lists them so).
PLACEABLE = [SPAWN] + list(KINDS)


def jump_data(kind):
    j = KINDS[kind]
    return {
        "jumpAnimationData": {
            "JumpAnimationIndex": j["jump"],
            "preJumpSpeed": 0.8,
            "timeToPreJumpSpeed": 0.1,
            "jumpSpeed": 0.8,
            "jumpTimeOffset": 0.1,
            "timeToJumpSpeed": 0.1,
            "landJumpSpeed": 0.75,
            "landJumpTimeOffset": j["land"],
            "timeToLandJumpSpeed": 0.2,
        },
        "closestJumpAnimationCompensation": 0.2,
        "preJumpAutoSpeed": j["approach"],
        "closestJumpDistance": j["closest"],
        "furthestJumpDistance": j["furthest"],
    }


def obstacle(kind):
    j = KINDS[kind]
    return {
        "name": kind,
        "components": [{"type": "Obstacle", "arrow": "arrow", "barRoot": "bars" if j["bars"] else "",
                        "jumpData": jump_data(kind),
                        "editorOverlapArea": {"center": [0, 0.5, 0], "size": j["overlap"]}}],
        "children": [{"name": "Arrow", "id": "arrow", "position": [0, 2.4, 0]}] + j["parts"](),
    }


# Pole stripes: one colour band and one white band; a pole repeats them four times.
STRIPES = {"red": (232, 64, 52), "blue": (52, 110, 232), "green": (60, 170, 70)}


def write(out):
    for name, colour in STRIPES.items():
        out.png("textures/stripes_%s.png" % name, 4, 32,
                [bytes(list(colour if y < 16 else (255, 255, 255)) * 4) for y in range(32)], alpha=False)
    out.json("templates/obstacles/spawn.json", {
        "name": SPAWN,
        "components": [{"type": "PlayerSpawn", "playerTemplate": "horse/RidingHorse", "marker": "marker",
                        "editorOverlapArea": {"center": [0, 0.5, 0], "size": [2, 1, 3]}}],
        # The start marker: a green pad with an arrow the way the horse sets off, seen while the
        # course is edited (a ride hides it).
        "children": [{"name": "Marker", "id": "marker", "children": [
            {"name": "Pad", "position": [0, 0.03, 0], "scale": [2.2, 0.04, 2.2],
             "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                            {"type": "MeshRenderer", "color": "#52c06a", "castShadows": False}]},
            {"name": "Arrow", "position": [0, 0.07, 0.5], "rotation": [0, 45, 0], "scale": [0.9, 0.04, 0.9],
             "components": [{"type": "MeshFilter", "mesh": "Box"},
                            {"type": "MeshRenderer", "color": "#ffffff", "castShadows": False}]},
            {"name": "Stem", "position": [0, 0.07, -0.3], "scale": [0.45, 0.04, 1.2],
             "components": [{"type": "MeshFilter", "mesh": "Box"},
                            {"type": "MeshRenderer", "color": "#ffffff", "castShadows": False}]}]}],
    })
    for kind in KINDS:
        out.json("templates/obstacles/%s.json" % kind, obstacle(kind))
