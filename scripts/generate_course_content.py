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


def posts(half_width=1.55, height=1.5):
    return [{"name": name, "layer": LAYER_FIXED, "position": [x, height / 2, 0],
             "components": [box([0.15, height, 0.15])]}
            for name, x in (("PostLeft", -half_width), ("PostRight", half_width))]


def bar_root(bars):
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
        })
    return {"name": "Bars", "id": "bars", "layer": LAYER_BARS, "rotation": [0, 90, 0],
            "components": supports, "children": children}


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
        "vertical", "vertical", [jump_volume(-0.05, 0.05)] + posts() + [bar_root([(0.0, 1.0)])], [3.4, 1.8, 2.0]))
    write("templates/obstacles/oxer.json", obstacle(
        "oxer", "oxer", [jump_volume(-0.55, 0.55)] + posts() + [bar_root([(-0.5, 0.95), (0.5, 1.0)])], [3.4, 1.8, 3.0]))
    # A wall block that must not be touched, on a fixed base.
    write("templates/obstacles/wall.json", obstacle("wall", "wall", [
        jump_volume(-0.1, 0.1),
        {"name": "Base", "layer": LAYER_FIXED, "position": [0, 0.4, 0], "components": [box([2.8, 0.8, 0.2])]},
        {"name": "Top", "layer": LAYER_FIXED, "position": [0, 0.925, 0],
         "components": [box([2.8, 0.25, 0.2]), {"type": "Rigidbody", "mass": 5.0}, {"type": "ErrorOnHitPiece"}]},
    ] + posts(1.55, 1.4), [3.4, 1.5, 2.0]))
    # Water: a hoof in it splashes and faults; the volume reaches up to where an unjumped horse's
    # body passes.
    write("templates/obstacles/water.json", obstacle("water", "water", [
        jump_volume(-0.75, 0.75),
        {"name": "Water", "layer": LAYER_WATER, "position": [0, 0.55, 0],
         "components": [box([3.0, 1.1, 1.5], trigger=True), {"type": "ObstacleWater", "onHitSound": "waterSplash"}]},
        {"name": "Rail", "layer": LAYER_FIXED, "position": [0, 0.15, -0.8], "components": [box([3.0, 0.3, 0.1])]},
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
                     "Target": options, "MinDistance": distance, "MaxDistance": distance,
                     "AllowRotationOffset": True, "RotationOffset": [25, 0, 0]}}]},
                {"name": "End0", "id": key + "End0", "position": [-slide, 0, 0]},
                {"name": "End1", "id": key + "End1", "position": [slide, 0, 0]}]}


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
             "idMusic": "music_" + location_id, "idAtmo": "atmo_" + location_id, "idEditorAtmo": "atmo_" + location_id,
             "idCheerSound1": "cheer1", "idCheerSound2": "cheer2"},
        ]},
        {"name": "Ground", "layer": LAYER_GROUND, "position": [0, -0.5, 0],
         "components": [box([2 * ARENA_HALF_X + 40, 1.0, 2 * ARENA_HALF_Z + 40])]},
        {"name": "Arena", "children": [
            {"name": n, "layer": LAYER_FENCE, "position": p, "components": [box(s)]} for n, p, s in fences]},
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
    templates()
    for loc in LOCATIONS:
        scene(loc)
    courses()
