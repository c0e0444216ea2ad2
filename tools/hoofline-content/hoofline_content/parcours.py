"""Each location's parcours scene and the readable sources of its packaged courses, written from
its definition file (content/locations/<id>.json).

The scene holds the arena's colliders, the sun, the scenery (scenery.py), the course manager, the
camera anchors and the logic that places a course's obstacles; the obstacles themselves come from
the course files, as copies of the obstacle templates (obstacles.py).
"""
from . import scenery
from .layers import resolve_names
from .obstacles import KINDS, PLACEABLE, SPAWN, box
from .scenery import ARENA_HALF_X, ARENA_HALF_Z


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


def sun(loc):
    """The sun and the location's own weather: its sky, haze and shade colours (scenery.py)."""
    w = scenery.weather(loc)
    return {"name": "Sun", "rotation": [50, -35, 0],
            "components": [{"type": "Light", "color": w["sun"], "intensity": 0.85},
                           {"type": "RenderEnvironment", "ambient": w["ambient"], "fog": True, "fogColor": w["fog"],
                            "fogStart": w["fogStart"], "fogEnd": 240, "ownSky": True, "sky": w["sky"]}]}


def scene(loc):
    loc_id = loc["id"]
    fence = 1.2
    fences = [
        ("FenceNorth", [0, fence / 2, ARENA_HALF_Z], [2 * ARENA_HALF_X + 1, fence, 0.3]),
        ("FenceSouth", [0, fence / 2, -ARENA_HALF_Z], [2 * ARENA_HALF_X + 1, fence, 0.3]),
        ("FenceEast", [ARENA_HALF_X, fence / 2, 0], [0.3, fence, 2 * ARENA_HALF_Z + 1]),
        ("FenceWest", [-ARENA_HALF_X, fence / 2, 0], [0.3, fence, 2 * ARENA_HALF_Z + 1]),
    ]
    objects = [
        {"name": "Parcours", "id": "parcours", "components": [
            {"type": "SceneTypeSetter", "sceneType": "parcour"},
            {"type": "BasicSceneLogic", "obstacleRoot": "obstacles", "preStartCameraAnimation": "preStartCamera",
             "courseSelectionCameraAnimation": "courseSelectionCamera", "hoofParticles": "hoofDust",
             "publicCheeringAnimator": "crowd", "SceneObjectTemplate": "course/SceneObject",
             "assetDataMap": [{"path": "obstacles/" + n, "name": loc_id + "_" + n} for n in PLACEABLE]},
            {"type": "SceneSpecificData", "courseID": loc_id, "boosterDisabledIndeces": loc["boosterFreeCourses"],
             "idMusic": loc["music"], "idAtmo": loc["atmosphere"], "idEditorAtmo": "atmoPaddock",
             "idCheerSound1": "cheer1", "idCheerSound2": "cheer2"},
        ]},
        {"name": "Ground", "layer": "ground", "position": [0, -0.5, 0],
         "components": [box([2 * ARENA_HALF_X + 40, 1.0, 2 * ARENA_HALF_Z + 40])]},
        {"name": "Arena", "children": [
            {"name": n, "layer": "fence", "position": p, "components": [box(s)]} for n, p, s in fences]},
        sun(loc),
        scenery.scenery(loc),
        {"name": "Obstacles", "id": "obstacles"},
        {"name": "CourseManager", "components": [
            {"type": "ObstacleCourseManager", "obstacleOrderLine": "orderLine", "testArea": "testArea",
             "testAreaEditor": "testAreaEditor"}],
         # The editor's jump-order line, a hand above the sand, from green at the start to red
         # at the last fence (the selection rings take their colour from it too).
         "children": [{"name": "OrderLine", "id": "orderLine", "position": [0, 0.12, 0], "components": [
             {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.6, "endWidth": 0.6,
              "colorGradient": [{"time": 0, "color": "#52c06a"}, {"time": 0.5, "color": "#f6c453"},
                                {"time": 1, "color": "#e8503a"}]}]}]},
        {"name": "JumpIndicator", "components": [
            {"type": "JumpIndicator", "identityScale": 1.5, "marker": "indicatorMarker"}],
         "children": [{"name": "Marker", "id": "indicatorMarker"}]},
        {"name": "TestArea", "id": "testArea"},
        {"name": "TestAreaEditor", "id": "testAreaEditor", "active": False},
        camera_anchor("PreStartCamera", "preStart", [0, 0, -ARENA_HALF_Z + 8], 3.0, 7.0, 20.0),
        camera_anchor("CourseSelectionCamera", "courseSelection", [0, 0, 0], 10.0, 35.0, 6.0),
        {"template": "cameras/RidingCameraRig", "name": "RidingCamera", "position": [0, 6, -ARENA_HALF_Z]},
        # The course editor: its tools, history and camera rig, live while a course is edited.
        {"template": "course/EditorRig", "name": "CourseEditor"},
        {"name": "Crowd", "id": "crowd", "position": [ARENA_HALF_X + 6, 0, 0]},
        {"name": "HoofDust", "id": "hoofDust"},
    ]
    return {"objects": resolve_names(objects)}


def place(name, x, z, yaw=0.0):
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0]}


def course_source(loc, course):
    """A course as the course tool reads it: the spawn at the south end, then the obstacles in
    the order they are jumped."""
    assets = [place(loc["id"] + "_" + SPAWN, 0, -ARENA_HALF_Z + 8)]
    assets += [place(loc["id"] + "_" + o["kind"], o["x"], o["z"], o["yaw"]) for o in course["obstacles"]]
    return {"completionTimeTarget": course["targetSeconds"], "lastOrderedObstacleIndex": len(assets) - 1,
            "assets": assets}


def write(out, course_out, loc):
    scenery.write_location(out, loc)
    out.json("scenes/Course_%s.json" % loc["id"], scene(loc), compact=True)
    for course in loc["courses"]:
        course_out.json("Courses/%s/%s.json" % (loc["folder"], course["name"]), course_source(loc, course))


assert set(KINDS) <= set(PLACEABLE)
