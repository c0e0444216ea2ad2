#!/usr/bin/env python3
"""Writes the parcours content: obstacle templates, the placed-object holder, one scene per
location and the readable sources of the packaged courses. Run from the repository root after
changing a layout or a tuning value here; the written files are checked in.

Conventions: +z is an obstacle's jump direction, x runs across it, y is up; units are metres.
Layers: 14 the horse's body, 15 its mover and sensor, 20 obstacle jump volumes (the horse's look-ahead ray), 21 bars and their supports,
22 fixed obstacle parts, 23 water, 30 arena fences (friction walls), 31 ground.
"""
import json
import math
import os
import random
import struct
import zlib

# The loop each location's music plays (the loop player's ids).
LOCATION_MUSIC = {"meadow": "parcourThemeStd", "lakeside": "parcourThemeLondon", "forest": "parcourThemeParis",
                  "beach": "parcourThemeSydney"}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

LAYER_JUMP_VOLUME = 20
LAYER_BARS = 21
LAYER_FIXED = 22
LAYER_WATER = 23
LAYER_FENCE = 30
LAYER_GROUND = 31
# The ridden horse: its collision body (knocks bars, splashes), its mover (runs on the ground,
# slides along fences, passes through obstacles), its obstacle sensor (counts jump volumes only).
# The rig's root (mover) and its sensor share one layer.
LAYER_HORSE_BODY = 14
LAYER_HORSE_MOVER = 15

BAR_LENGTH = 2.8
BAR_THICKNESS = 0.1
SUPPORT = [0.075, 0.025, 0.075]

# Location id -> (folder, music, atmosphere, editor atmosphere, cheer sounds, booster-free indices)
LOCATIONS = {
    "meadow": ("Meadow", [2]),
    "lakeside": ("Lakeside", []),
    "forest": ("Forest", []),
    "beach": ("Beach", []),
}

# Jump data per obstacle kind: the good take-off window is measured by the horse's look-ahead ray
# from one unit above the horse to the near face of the obstacle's jump volume.
JUMPS = {
    # JumpAnimationIndex 0 is the horse's upright jump, 1 its wide jump; the windows are those the
    # horse's jump clips clear (docs/riding.md), for a jump volume whose front face is 0.25 m in
    # front of the first rail.
    "vertical": {"index": 0, "closest": 1.45, "furthest": 3.05, "approach": 0.8, "land": 0.75},
    "wall": {"index": 0, "closest": 1.45, "furthest": 3.05, "approach": 0.8, "land": 0.75},
    "oxer": {"index": 1, "closest": 1.6, "furthest": 3.5, "approach": 0.8, "land": 1.05},
    "water": {"index": 1, "closest": 1.75, "furthest": 3.15, "approach": 0.8, "land": 1.05},
}
# Distance from the front face of a jump volume to the first part to clear.
VOLUME_LEAD = 0.25


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def write_png(path, width, height, rows):
    """A plain RGB PNG (the stripe textures of the poles)."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Pole stripes: one colour band and one white band; a pole repeats them four times.
STRIPES = {"red": (232, 64, 52), "blue": (52, 110, 232), "green": (60, 170, 70)}


def textures():
    for name, colour in STRIPES.items():
        write_png("textures/stripes_%s.png" % name, 4, 32,
                  [list(colour if y < 16 else (255, 255, 255)) * 4 for y in range(32)])


def look(name, mesh, colour, position, scale, rotation=None, shadows=True, texture=None, tiling=None):
    """A visible part without physics: a child of the part it shows, or of the scenery."""
    renderer = {"type": "MeshRenderer", "color": colour}
    if not shadows:
        renderer["castShadows"] = False
    if texture:
        renderer["texture"] = texture
        renderer["color"] = "#ffffff"
        if tiling:
            renderer["textureScale"] = list(tiling)
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def jump_data(kind):
    j = JUMPS[kind]
    return {
        "jumpAnimationData": {
            "JumpAnimationIndex": j["index"],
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
    return {"name": "JumpVolume", "layer": LAYER_JUMP_VOLUME, "position": [0, height / 2, (start + end) / 2],
            "components": [box([width, height, end - start], trigger=True)]}


def posts(half_width=1.55, height=1.5, wing="#ffd23c", depth=0.16):
    """The two posts that carry the bars, each with a wing panel outside it and a ball on top."""
    result = []
    for name, x in (("PostLeft", -half_width), ("PostRight", half_width)):
        side = -1 if x < 0 else 1
        result.append({"name": name, "layer": LAYER_FIXED, "position": [x, height / 2, 0],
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
            "name": "Bar%d" % i, "layer": LAYER_BARS, "position": [local_x, y, 0],
            "components": [box([BAR_THICKNESS, BAR_THICKNESS, BAR_LENGTH], friction=0.8),
                           {"type": "Rigidbody", "mass": 1.0, "drag": 0.05, "angularDrag": 0.05},
                           {"type": "ObstaclePiece", "onHitSound": "barHit"}],
            "children": [look("Pole", "Cylinder", "#ffffff", (0, 0, 0),
                              (BAR_THICKNESS * 1.2, BAR_LENGTH / 2, BAR_THICKNESS * 1.2), rotation=(90, 0, 0),
                              texture="textures/stripes_%s.png" % stripes, tiling=(1, 4))],
        })
    return {"name": "Bars", "id": "bars", "layer": LAYER_BARS, "rotation": [0, 90, 0],
            "components": supports, "children": children}


def plank(z, y, colour="#e8403a"):
    """A filler plank on the ground under the bars: it only shows the jump."""
    return look("Plank", "RoundedBox", colour, (0, y / 2 + 0.02, z), (2.9, y, 0.08))


def obstacle(name, kind, children, overlap):
    return {
        "name": name,
        "components": [{"type": "Obstacle", "arrow": "arrow", "barRoot": "bars" if kind in ("vertical", "oxer") else "",
                        "jumpData": jump_data(kind),
                        "editorOverlapArea": {"center": [0, 0.5, 0], "size": overlap}}],
        "children": [{"name": "Arrow", "id": "arrow", "position": [0, 2.4, 0]}] + children,
    }


def templates():
    write("templates/obstacles/spawn.json", {
        "name": "spawn",
        "components": [{"type": "PlayerSpawn", "playerTemplate": "horse/RidingHorse", "marker": "marker",
                        "editorOverlapArea": {"center": [0, 0.5, 0], "size": [2, 1, 3]}}],
        "children": [{"name": "Marker", "id": "marker"}],
    })
    write("templates/obstacles/vertical.json", obstacle(
        "vertical", "vertical", [jump_volume(-0.05, 0.05)] + posts() + [bar_root([(0.0, 1.0)]), plank(0, 0.3)],
        [3.4, 1.8, 2.0]))
    write("templates/obstacles/oxer.json", obstacle(
        "oxer", "oxer", [jump_volume(-0.55, 0.55)] + posts(wing="#52c06a", depth=1.2) + [
            bar_root([(-0.5, 0.95), (0.5, 1.0)], "blue"), plank(-0.5, 0.25, "#3c7be8")], [3.4, 1.8, 3.0]))
    # A wall block that must not be touched, on a fixed base.
    write("templates/obstacles/wall.json", obstacle("wall", "wall", [
        jump_volume(-0.1, 0.1),
        {"name": "Base", "layer": LAYER_FIXED, "position": [0, 0.4, 0], "components": [box([2.8, 0.8, 0.2])],
         "children": [look("Bricks", "RoundedBox", "#d8553f", (0, 0, 0), (2.8, 0.8, 0.22)),
                      look("Band", "Box", "#ffffff", (0, 0, 0), (2.82, 0.08, 0.24), shadows=False)]},
        {"name": "Top", "layer": LAYER_FIXED, "position": [0, 0.925, 0],
         "components": [box([2.8, 0.25, 0.2]), {"type": "Rigidbody", "mass": 5.0}, {"type": "ErrorOnHitPiece"}],
         "children": [look("Coping", "RoundedBox", "#f4f1e6", (0, 0, 0), (2.84, 0.25, 0.26))]},
    ] + posts(1.55, 1.4, "#ff8a3c"), [3.4, 1.5, 2.0]))
    # Water: a hoof in it splashes and faults; the volume reaches up to where an unjumped horse's
    # body passes.
    write("templates/obstacles/water.json", obstacle("water", "water", [
        jump_volume(-0.75, 0.75),
        {"name": "Water", "layer": LAYER_WATER, "position": [0, 0.55, 0],
         "components": [box([3.0, 1.1, 1.5], trigger=True), {"type": "ObstacleWater", "onHitSound": "waterSplash"}]},
        {"name": "Rail", "layer": LAYER_FIXED, "position": [0, 0.15, -0.8], "components": [box([3.0, 0.3, 0.1])],
         "children": [look("Plank", "RoundedBox", "#ffffff", (0, 0, 0), (3.0, 0.3, 0.12)),
                      look("Stripe", "Box", "#3c7be8", (0, 0, 0), (3.02, 0.08, 0.14), shadows=False)]},
        look("Tray", "RoundedBox", "#f4f1e6", (0, 0.03, 0), (3.3, 0.06, 1.8), shadows=False),
        look("Water", "Box", "#3aa8f0", (0, 0.065, 0), (3.0, 0.02, 1.5), shadows=False),
        look("Shine", "Box", "#9ad8ff", (0.6, 0.08, 0.2), (0.8, 0.01, 0.2), shadows=False),
        look("Flag", "Box", "#ffd23c", (1.7, 0.5, -0.8), (0.04, 1.0, 0.04)),
        look("FlagTop", "Sphere", "#e8403a", (1.7, 1.05, -0.8), (0.16, 0.16, 0.16), shadows=False),
    ], [3.4, 1.0, 3.0]))
    write("templates/course/SceneObject.json", {
        "name": "SceneObject",
        "components": [{"type": "SceneEditorObject", "goalObject": "goal", "selectionMarker": "ring"}],
        "children": [{"name": "Goal", "id": "goal", "active": False, "position": [0, 3.0, 0]},
                     {"name": "SelectionMarker", "id": "ring", "active": False}],
    })
    write("settings/physics.json", {
        # Bars only fall onto the ground, supports and each other; the jump volumes and water only
        # report the horse.
        "ignoreCollision": [[LAYER_JUMP_VOLUME, LAYER_BARS], [LAYER_WATER, LAYER_BARS],
                            [LAYER_HORSE_MOVER, LAYER_HORSE_BODY], [LAYER_HORSE_MOVER, LAYER_HORSE_MOVER],
                            [LAYER_HORSE_MOVER, LAYER_JUMP_VOLUME], [LAYER_HORSE_MOVER, LAYER_BARS],
                            [LAYER_HORSE_MOVER, LAYER_FIXED], [LAYER_HORSE_MOVER, LAYER_WATER]],
        "ignoreTrigger": [[LAYER_JUMP_VOLUME, LAYER_BARS], [LAYER_JUMP_VOLUME, LAYER_GROUND],
                          [LAYER_JUMP_VOLUME, LAYER_FIXED], [LAYER_JUMP_VOLUME, LAYER_FENCE],
                          [LAYER_WATER, LAYER_BARS], [LAYER_WATER, LAYER_GROUND], [LAYER_WATER, LAYER_FIXED],
                          [LAYER_JUMP_VOLUME, LAYER_WATER], [LAYER_JUMP_VOLUME, LAYER_JUMP_VOLUME]] +
                         [[LAYER_HORSE_MOVER, other] for other in (LAYER_HORSE_BODY, LAYER_BARS, LAYER_FIXED,
                                                                   LAYER_WATER, LAYER_FENCE, LAYER_GROUND)],
    })


ARENA_HALF_X = 35.0
ARENA_HALF_Z = 45.0


def camera_anchor(name, key, position, slide, distance, speed):
    """A camera target that turns slowly round a point while sliding between two end nodes
    (the course selection and pre-start views)."""
    options = key + "Options"
    return {"name": name, "id": key + "Camera", "position": position,
            "components": [{"type": "CameraAnimation", "cameraTarget": options, "end0": key + "End0",
                            "end1": key + "End1", "rotationSpeed": speed}],
            "children": [
                {"name": "Options", "id": options, "position": [0, 1.5, 0],
                 "components": [{"type": "CameraOptions", "CamOptions": {
                     "Target": options, "RotationTarget": options, "ParentTarget": options,
                     "MinDistance": distance, "MaxDistance": distance,
                     "AllowRotationOffset": True, "RotationOffset": [25, 0, 0],
                     # The anchor itself turns slowly, so the camera snaps to it (no smoothing)
                     # over the whole 0..180 degree range, at a fixed field of view.
                     "CameraAnimationCurve": {"keys": [[0, 0], [180, 0]]},
                     "FieldOfViewCurve": {"keys": [[0, 60]]}}}]},
                {"name": "End0", "id": key + "End0", "position": [-slide, 0, 0]},
                {"name": "End1", "id": key + "End1", "position": [slide, 0, 0]}]}


# Per location: grass, sand, the tree crowns' two greens, how many trees, a lake or sea beside
# the arena (x of its centre, 0 for none).
PALETTES = {
    "meadow": {"grass": "#7cc95a", "sand": "#e4c487", "crowns": ["#4fae4a", "#6cc24f"], "trees": 26, "water": 0},
    "lakeside": {"grass": "#74c66a", "sand": "#e0c088", "crowns": ["#3f9e56", "#5fb85a"], "trees": 20,
                 "water": -75},
    "forest": {"grass": "#5fb04e", "sand": "#d6b47c", "crowns": ["#2f8a3e", "#47a046"], "trees": 60, "water": 0},
    "beach": {"grass": "#a6d66a", "sand": "#d8b474", "crowns": ["#4fb85a", "#7ccc5a"], "trees": 12, "water": 80},
}
CROWD_SHIRTS = ["#e8403a", "#3c7be8", "#ffd23c", "#52c06a", "#ff8ac8", "#9a5ae8"]


def scenery(location_id):
    """Grass, the sand arena, white fences, trees and a grandstand with its crowd: all static, so
    the StaticBatchRoot merges them into one mesh per colour. Only moving things cast shadows."""
    pal = PALETTES[location_id]
    rnd = random.Random(location_id)
    parts = []
    # Grass around the arena, not under it: a software rasteriser pays for every covered pixel.
    for x, z, sx, sz in ((0, ARENA_HALF_Z + 70, 260, 140), (0, -ARENA_HALF_Z - 70, 260, 140),
                         (ARENA_HALF_X + 65, 0, 130, 2 * ARENA_HALF_Z), (-ARENA_HALF_X - 65, 0, 130, 2 * ARENA_HALF_Z)):
        parts.append(look("Grass", "Box", pal["grass"], (x, -0.06, z), (sx, 0.1, sz), shadows=False))
    parts += [
        look("Sand", "Box", pal["sand"], (0, -0.005, 0), (2 * ARENA_HALF_X, 0.02, 2 * ARENA_HALF_Z), shadows=False),
    ]
    if pal["water"]:
        parts.append(look("Lake", "Box", "#4ab4ee", (pal["water"], -0.02, 0), (60, 0.04, 260), shadows=False))
    # Fences: posts every 5 m and two rails on each side.
    for sx, sz, length, along_x in ((0, ARENA_HALF_Z, 2 * ARENA_HALF_X, True), (0, -ARENA_HALF_Z, 2 * ARENA_HALF_X, True),
                                     (ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False), (-ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False)):
        for y in (0.55, 1.05):
            size = (length, 0.12, 0.08) if along_x else (0.08, 0.12, length)
            parts.append(look("Rail", "Box", "#ffffff", (sx, y, sz), size, shadows=False))
        for i in range(int(length / 5) + 1):
            t = -length / 2 + i * 5
            p = (sx + t, 0.6, sz) if along_x else (sx, 0.6, sz + t)
            parts.append(look("FencePost", "Box", "#ffffff", p, (0.16, 1.2, 0.16), shadows=False))
    # Trees in a ring outside the arena, clear of the grandstand and the water.
    placed = 0
    while placed < pal["trees"]:
        x, z = rnd.uniform(-110, 110), rnd.uniform(-120, 120)
        if abs(x) < ARENA_HALF_X + 10 and abs(z) < ARENA_HALF_Z + 10:
            continue
        if pal["water"] and abs(x - pal["water"]) < 34:
            continue
        h = rnd.uniform(2.5, 4.0)
        r = rnd.uniform(2.2, 3.4)
        parts.append(look("Trunk", "Cylinder", "#8a5a36", (x, h / 2, z), (0.5, h / 2, 0.5), shadows=False))
        parts.append(look("Crown", "Sphere", pal["crowns"][placed % 2], (x, h + r * 0.6, z), (r, r * 1.2, r),
                          shadows=False))
        placed += 1
    # The grandstand on the east side, facing the arena (-x), three tiers of a happy crowd.
    gx = ARENA_HALF_X + 6
    for tier in range(3):
        parts.append(look("Tier", "Box", "#f4f1e6" if tier % 2 == 0 else "#dfe6f2",
                          (gx + tier * 1.2, 0.4 + tier * 0.6, 0), (1.2, 0.8 + tier * 1.2, 30), shadows=False))
        for i in range(14):
            z = -13 + i * 2 + rnd.uniform(-0.3, 0.3)
            x = gx + tier * 1.2
            y = 0.8 + tier * 1.2
            parts.append(look("Fan", "Capsule", CROWD_SHIRTS[(i + tier * 2) % len(CROWD_SHIRTS)], (x, y + 0.35, z),
                              (0.45, 0.3, 0.4), shadows=False))
            parts.append(look("FanHead", "Sphere", "#f2c8a0", (x, y + 0.9, z), (0.3, 0.3, 0.3), shadows=False))
    parts.append(look("Roof", "Box", "#e8403a", (gx + 1.5, 5.0, 0), (4.6, 0.2, 31), rotation=(0, 0, -8), shadows=False))
    for z in (-15, 0, 15):
        parts.append(look("Pillar", "Box", "#ffffff", (gx + 3.4, 2.6, z), (0.25, 5.2, 0.25), shadows=False))
    # Flags along the north fence.
    for i in range(9):
        parts.append(look("Pennant", "Box", CROWD_SHIRTS[i % len(CROWD_SHIRTS)], (-32 + i * 8, 2.2, ARENA_HALF_Z + 1.5),
                          (1.0, 0.7, 0.05), shadows=False))
        parts.append(look("FlagPole", "Box", "#ffffff", (-32.6 + i * 8, 1.4, ARENA_HALF_Z + 1.5), (0.08, 2.8, 0.08),
                          shadows=False))
    return {"name": "Scenery", "layer": 25, "components": [{"type": "StaticBatchRoot"}], "children": parts}


def sun():
    return {"name": "Sun", "rotation": [50, -35, 0],
            "components": [{"type": "Light", "color": "#fff6e6", "intensity": 0.85},
                           {"type": "RenderEnvironment", "ambient": "#8a8f9c", "fog": True, "fogColor": "#cfe8f8",
                            "fogStart": 60, "fogEnd": 240}]}


def scene(location_id):
    folder, disabled = LOCATIONS[location_id]
    fence = 1.2
    fences = [
        ("FenceNorth", [0, fence / 2, ARENA_HALF_Z], [2 * ARENA_HALF_X + 1, fence, 0.3]),
        ("FenceSouth", [0, fence / 2, -ARENA_HALF_Z], [2 * ARENA_HALF_X + 1, fence, 0.3]),
        ("FenceEast", [ARENA_HALF_X, fence / 2, 0], [0.3, fence, 2 * ARENA_HALF_Z + 1]),
        ("FenceWest", [-ARENA_HALF_X, fence / 2, 0], [0.3, fence, 2 * ARENA_HALF_Z + 1]),
    ]
    names = ["spawn", "vertical", "oxer", "wall", "water"]
    objects = [
        {"name": "Parcours", "id": "parcours", "components": [
            {"type": "SceneTypeSetter", "sceneType": "parcour"},
            {"type": "BasicSceneLogic", "obstacleRoot": "obstacles", "preStartCameraAnimation": "preStartCamera",
             "courseSelectionCameraAnimation": "courseSelectionCamera", "hoofParticles": "hoofDust",
             "publicCheeringAnimator": "crowd", "SceneObjectTemplate": "course/SceneObject",
             "assetDataMap": [{"path": "obstacles/" + n, "name": location_id + "_" + n} for n in names]},
            {"type": "SceneSpecificData", "courseID": location_id, "boosterDisabledIndeces": disabled,
             "idMusic": LOCATION_MUSIC[location_id], "idAtmo": "atmoParcour", "idEditorAtmo": "atmoPaddock",
             "idCheerSound1": "cheer1", "idCheerSound2": "cheer2"},
        ]},
        {"name": "Ground", "layer": LAYER_GROUND, "position": [0, -0.5, 0],
         "components": [box([2 * ARENA_HALF_X + 40, 1.0, 2 * ARENA_HALF_Z + 40])]},
        {"name": "Arena", "children": [
            {"name": n, "layer": LAYER_FENCE, "position": p, "components": [box(s)]} for n, p, s in fences]},
        sun(),
        scenery(location_id),
        {"name": "Obstacles", "id": "obstacles"},
        {"name": "CourseManager", "components": [
            {"type": "ObstacleCourseManager", "obstacleOrderLine": "orderLine", "testArea": "testArea",
             "testAreaEditor": "testAreaEditor"}],
         "children": [{"name": "OrderLine", "id": "orderLine"}]},
        {"name": "JumpIndicator", "components": [
            {"type": "JumpIndicator", "identityScale": 1.5, "marker": "indicatorMarker"}],
         "children": [{"name": "Marker", "id": "indicatorMarker"}]},
        {"name": "TestArea", "id": "testArea"},
        {"name": "TestAreaEditor", "id": "testAreaEditor", "active": False},
        camera_anchor("PreStartCamera", "preStart", [0, 0, -ARENA_HALF_Z + 8], 3.0, 7.0, 20.0),
        camera_anchor("CourseSelectionCamera", "courseSelection", [0, 0, 0], 10.0, 35.0, 6.0),
        {"template": "cameras/RidingCameraRig", "name": "RidingCamera", "position": [0, 6, -ARENA_HALF_Z]},
        {"name": "Crowd", "id": "crowd", "position": [ARENA_HALF_X + 6, 0, 0]},
        {"name": "HoofDust", "id": "hoofDust"},
    ]
    write("scenes/Course_%s.json" % location_id, {"objects": objects})


def place(name, x, z, yaw=0.0):
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0]}


def course(location_id, file_name, target, obstacles):
    folder = LOCATIONS[location_id][0]
    assets = [place(location_id + "_spawn", 0, -ARENA_HALF_Z + 8)]
    assets += [place(location_id + "_" + kind, x, z, yaw) for kind, x, z, yaw in obstacles]
    write("Courses/%s/%s.json" % (folder, file_name),
          {"completionTimeTarget": target, "lastOrderedObstacleIndex": len(assets) - 1, "assets": assets})


# Layouts: a straight line north from the spawn, a wide right turn, a line back south.
NORTH = 0.0
SOUTH = 180.0


def courses():
    course("meadow", "0_easy", 45, [("vertical", 0, -20, NORTH), ("vertical", 0, 0, NORTH), ("oxer", 0, 20, NORTH)])
    course("meadow", "1_easy", 50, [("vertical", 0, -20, NORTH), ("wall", 0, 0, NORTH), ("vertical", 0, 20, NORTH),
                                     ("oxer", 24, 10, SOUTH)])
    course("meadow", "2_tutorial", 40, [("vertical", 0, -15, NORTH), ("vertical", 0, 10, NORTH)])
    course("meadow", "3_medium", 60, [("vertical", 0, -20, NORTH), ("oxer", 0, 0, NORTH), ("water", 0, 20, NORTH),
                                       ("wall", 24, 10, SOUTH), ("vertical", 24, -15, SOUTH)])
    course("meadow", "4_hard", 70, [("oxer", 0, -22, NORTH), ("wall", 0, -4, NORTH), ("water", 0, 14, NORTH),
                                     ("vertical", 0, 30, NORTH), ("oxer", 24, 12, SOUTH), ("wall", 24, -8, SOUTH)])
    # The lake is passed on the left: the second line runs west of the first.
    course("lakeside", "0_easy", 45, [("vertical", 0, -20, NORTH), ("water", 0, 0, NORTH), ("vertical", 0, 20, NORTH)])
    course("lakeside", "1_medium", 60, [("oxer", 0, -20, NORTH), ("vertical", 0, 0, NORTH), ("water", 0, 20, NORTH),
                                         ("wall", -24, 10, SOUTH)])
    course("lakeside", "2_hard", 70, [("vertical", 0, -24, NORTH), ("water", 0, -6, NORTH), ("oxer", 0, 12, NORTH),
                                       ("wall", 0, 30, NORTH), ("water", -24, 12, SOUTH), ("oxer", -24, -10, SOUTH)])
    # Forest: walls between the trees.
    course("forest", "0_easy", 45, [("wall", 0, -20, NORTH), ("vertical", 0, 0, NORTH), ("wall", 0, 20, NORTH)])
    course("forest", "1_medium", 60, [("vertical", 0, -22, NORTH), ("wall", 0, -4, NORTH), ("oxer", 0, 14, NORTH),
                                       ("wall", 24, 8, SOUTH)])
    course("forest", "2_hard", 70, [("wall", 0, -22, NORTH), ("oxer", 0, -4, NORTH), ("wall", 0, 14, NORTH),
                                     ("vertical", 0, 30, NORTH), ("oxer", 24, 12, SOUTH), ("wall", 24, -8, SOUTH)])
    # Beach: water jumps along the shore.
    course("beach", "0_easy", 45, [("water", 0, -20, NORTH), ("vertical", 0, 0, NORTH), ("water", 0, 20, NORTH)])
    course("beach", "1_medium", 60, [("vertical", 0, -20, NORTH), ("water", 0, 0, NORTH), ("oxer", 0, 20, NORTH),
                                      ("water", -24, 10, SOUTH)])
    course("beach", "2_hard", 70, [("water", 0, -22, NORTH), ("oxer", 0, -4, NORTH), ("water", 0, 14, NORTH),
                                    ("wall", 0, 30, NORTH), ("water", 24, 12, SOUTH), ("vertical", 24, -8, SOUTH)])

if __name__ == "__main__":
    textures()
    templates()
    for loc in LOCATIONS:
        scene(loc)
    courses()
