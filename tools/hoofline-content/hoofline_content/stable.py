"""The stable scene's content, defined once: the stable horse model and its animation controller
(idles, walk, care reactions, eating), the yard (paddock with fence and walkable areas, stable
building with boxes, care station with its care games, horse trailer, course-editor building,
trees, camera views, the scene camera's rig and the 3D view's touch surface) and the icons of the
stable's screens and care games. The main scene places the yard as one template.

Conventions: y is up, units are metres, the camera's start view looks from -z towards +z.
Layers: 8 tappable objects (the scene input's ray looks at them), 18 the horse's care surface
(brushing and stroking count only coat hits there), 25 static scenery, 31 ground.
"""
import random

from . import horse_model, icons

LAYER_CLICKABLE = 8
LAYER_CARE_SURFACE = 18
LAYER_SCENERY = 25
LAYER_GROUND = 31

# The yard: where each facility stands (x, z, yaw).
PADDOCK = {"centre": (0.0, 9.0), "size": (20.0, 13.0)}
# Walkable areas inside the fence (centre x, centre z, width, depth): a wide meadow and a
# deeper middle, so the horses use the whole paddock without touching the rails.
PADDOCK_AREAS = [(0.0, 9.0, 16.0, 7.0), (0.0, 9.5, 11.0, 9.0)]
STABLE = (-18.0, 11.0, -90.0)
STABLE_BOXES = 4
CARE_STATION = (15.0, 3.0, -90.0)
TRAILER = (9.0, -4.5, -25.0)
EDITOR = (-9.5, -3.0, 20.0)


def look(name, mesh, colour, position, scale, rotation=None, shadows=False, material=None):
    renderer = {"type": "MeshRenderer", "color": colour}
    if material:
        renderer["material"] = material
    if not shadows:
        renderer["castShadows"] = False
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def node(name, position=(0, 0, 0), rotation=None, children=(), components=(), layer=None, id=None, active=None):
    o = {"name": name, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    if id:
        o["id"] = id
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


# ---- the stable horse ------------------------------------------------------------------------

def horse_parts():
    """The riding horse's look without saddle and rider; the head gets a mouth node (where the
    apple is eaten and the treat particles sit)."""
    parts = [p for p in horse_model.look_parts() if p["name"] not in ("SaddlePad", "Saddle", "Rider", "Reins")]
    neck = next(p for p in parts if p["name"] == "Neck")
    head = next(c for c in neck["children"] if c["name"] == "Head")
    head["id"] = "head"
    head["children"].append(node("Mouth", (0, -0.1, 0.5), id="mouth"))
    neck["id"] = "neck"
    return parts


def care_surfaces():
    """Boxes over the coat on the care layer: the finger's ray must hit one to count."""
    return node("CareSurface", (0, 0, 0), layer=LAYER_CARE_SURFACE, children=[
        node("Barrel", (0, 1.2, 0), layer=LAYER_CARE_SURFACE, components=[box((0.62, 0.66, 1.55))]),
        node("NeckCoat", (0, 1.62, 0.72), (35, 0, 0), layer=LAYER_CARE_SURFACE, components=[box((0.34, 0.75, 0.4))]),
        node("HeadCoat", (0, 2.0, 1.0), layer=LAYER_CARE_SURFACE, components=[box((0.3, 0.34, 0.55))]),
    ])


def horse_template(name):
    comps = [
        {"type": "Animator", "controller": "animation/stable_horse"},
        {"type": "HorseCoat"},
        {"type": "HorseCareAnimatorController", "neckTransform0": "neck", "neckTransform1": "head",
         "neck1RotationOffset": [0, 0, 0], "lookAtWeightAdaptationSpeed": 6,
         "additionalIdleIntervals": [{"interval": 9, "startOffset": 3}, {"interval": 14, "startOffset": 8}]},
        {"type": "Horse", "headTransform": "head", "mouthTransform": "mouth", "clickTargetType": "horse",
         "careCamOptions": "careView", "brushCareCamOptions": "brushView", "strokeCareCamOptions": "strokeView"},
        {"type": "IClickable"},
        box((0.9, 1.9, 2.1), (0, 1.1, 0.1)),
    ]
    comps[2].pop("neck1RotationOffset")
    views = [
        # Seen from the horse's right, a little from the front (0 would look from behind).
        node("CareView", (0, 1.4, 0.2), id="careView", components=[care_options("careView", 4.2, 14, -115)]),
        node("BrushView", (0, 1.25, -0.1), id="brushView", components=[care_options("brushView", 3.0, 10, -95)]),
        node("StrokeView", (0, 1.7, 0.7), id="strokeView", components=[care_options("strokeView", 2.6, 8, -125)]),
    ]
    body = node("Body", (0, 1.2, 0), children=[node("Pose", children=horse_parts())])
    return {"name": name, "layer": LAYER_CLICKABLE, "components": comps,
            "children": [body, care_surfaces()] + views}


def place_horse(name, id, position, yaw, paddock=False):
    o = {"template": "horse/StableHorse", "name": name, "id": id, "position": list(position), "rotation": [0, yaw, 0]}
    if paddock:
        o["components"] = [{"type": "PaddockHorse", "collisionRange": 2, "moveSpeed": 1, "accelerationDuration": 0.5,
                            "rotationInfoWalk": {"rotateSpeed": 120}, "rotationInfoStand": {"rotateSpeed": 90}}]
    return o


def care_options(id, distance, pitch, heading):
    return {"type": "CameraOptions", "CamOptions": {
        "Target": id, "RotationTarget": id, "ParentTarget": id,
        "CameraAnimationCurve": {"keys": [[0, 0], [180, 0]]}, "FieldOfViewCurve": {"keys": [[0, 50]]},
        "AllowRotationOffset": True, "RotationOffset": [pitch, heading, 0],
        "MinDistance": distance, "MaxDistance": distance, "FollowRotationX": False, "FollowRotationY": True,
        "FollowRotationZ": False, "EnableFreeLook": False, "DistanceMoveTime": 0.3, "RotationMoveTime": 0.3,
        "CamFollowTarget": True, "FieldOfViewBySpeed": False, "OverrideFieldOfView": True,
        "OverrideFieldOfViewValue": 50}}


# ---- its animation ---------------------------------------------------------------------------

REST = {"Neck": 35, "Neck/Head": -10, "Tail": 35}


def c(path, prop, keys):
    return {"path": "Body/Pose" + ("/" + path if path else ""), "property": "localEulerAngles." + prop,
            "tangents": "smooth", "keys": [[round(t, 3), round(v, 2)] for t, v in keys]}


def legs_still(length):
    out = []
    for leg in horse_model.LEGS:
        for sub in ("", "/Knee"):
            out.append(c(leg + sub, "x", [(0, 0), (length, 0)]))
    return out


def pose(length, neck, head, tail_x=35, tail_z=None, head_y=None, body=None):
    out = legs_still(length)
    out.append(c("Neck", "x", neck))
    out.append(c("Neck/Head", "x", head))
    out.append(c("Neck/Head", "y", head_y or [(0, 0), (length, 0)]))
    out.append(c("Tail", "x", [(0, tail_x), (length, tail_x)]))
    out.append(c("Tail", "z", tail_z or [(0, 0), (length, 0)]))
    out.append(c("", "x", body or [(0, 0), (length, 0)]))
    return out


def walk(length=1.2):
    # A four-beat walk: hind left, front left, hind right, front right, a quarter apart.
    footfall = {"LegHL": 0.0, "LegFL": 0.25, "LegHR": 0.5, "LegFR": 0.75}
    out = []
    for leg in horse_model.LEGS:
        front = leg.startswith("LegF")
        hip = [(0, -18 if front else -14), (0.6, 16 if front else 18), (0.85, -2), (1.2, -18 if front else -14)]
        knee = [(0, 0), (0.6, 4), (0.75, 55 if front else 40), (1.0, 10), (1.2, 0)]
        out.append({"path": "Body/Pose/" + leg, "property": "localEulerAngles.x", "tangents": "smooth",
                    "keys": horse_model.periodic(hip, length, footfall[leg] * length)})
        out.append({"path": "Body/Pose/" + leg + "/Knee", "property": "localEulerAngles.x", "tangents": "smooth",
                    "keys": horse_model.periodic(knee, length, footfall[leg] * length)})
    out.append(c("Neck", "x", [(0, 38), (0.3, 34), (0.6, 38), (0.9, 34), (1.2, 38)]))
    out.append(c("Neck/Head", "x", [(0, -8), (0.6, -12), (1.2, -8)]))
    out.append(c("Neck/Head", "y", [(0, 0), (1.2, 0)]))
    out.append(c("Tail", "x", [(0, 30), (1.2, 30)]))
    out.append(c("Tail", "z", [(0, -5), (0.6, 5), (1.2, -5)]))
    out.append(c("", "x", [(0, 0), (1.2, 0)]))
    return out


CLIPS = {
    # Plain idle (care station, stable boxes): a slow breath and a lazy tail.
    "Idle": (3.0, True, lambda: pose(3.0, [(0, 35), (1.5, 38), (3, 35)], [(0, -10), (1.5, -6), (3, -10)],
                                     tail_z=[(0, 0), (1, 8), (2, -6), (3, 0)])),
    # Paddock idles: grazing, looking around, resting a hind leg with a tail swish.
    "IdleGraze": (4.0, False, lambda: pose(4.0, [(0, 35), (0.8, 95), (3.2, 95), (4, 35)],
                                          [(0, -10), (0.8, 20), (2, 12), (3.2, 20), (4, -10)])),
    "IdleLook": (3.0, False, lambda: pose(3.0, [(0, 35), (0.6, 20), (2.4, 20), (3, 35)],
                                         [(0, -10), (3, -10)], head_y=[(0, 0), (0.8, 35), (1.8, -30), (2.6, 0), (3, 0)])),
    "IdleRest": (3.5, False, lambda: pose(3.5, [(0, 35), (1.75, 40), (3.5, 35)], [(0, -10), (3.5, -10)],
                                         tail_z=[(0, 0), (0.5, 22), (1, -18), (1.5, 16), (2, 0), (3.5, 0)])),
    "IdleDone": (0.05, False, lambda: pose(0.05, [(0, 35), (0.05, 35)], [(0, -10), (0.05, -10)])),
    "Walk": (1.2, True, walk),
    # Care reactions: brushing makes the horse lower its head contentedly and swish; stroking
    # makes it turn its head towards the hand and nod.
    "CareIdle": (2.4, True, lambda: pose(2.4, [(0, 30), (1.2, 24), (2.4, 30)], [(0, -5), (0.6, 4), (1.2, -5), (1.8, 4), (2.4, -5)],
                                        tail_z=[(0, 0), (0.6, 18), (1.2, -14), (1.8, 12), (2.4, 0)],
                                        head_y=[(0, -12), (1.2, 12), (2.4, -12)])),
    # A treat is offered: the horse stretches its neck towards it.
    "TreatIdle": (2.0, True, lambda: pose(2.0, [(0, 55), (1, 60), (2, 55)], [(0, 5), (1, 10), (2, 5)])),
    # Eating: chewing nods.
    "TreatOut": (1.6, True, lambda: pose(1.6, [(0, 45), (0.4, 50), (0.8, 45), (1.2, 50), (1.6, 45)],
                                         [(0, -2), (0.2, 8), (0.4, -2), (0.6, 8), (0.8, -2), (1.0, 8), (1.2, -2),
                                          (1.4, 8), (1.6, -2)])),
    # Extra idles: a head shake and a happy stamp.
    "ExtraIdle0": (1.4, False, lambda: pose(1.4, [(0, 35), (0.3, 25), (1.1, 25), (1.4, 35)], [(0, -10), (1.4, -10)],
                                           head_y=[(0, 0), (0.3, 25), (0.5, -25), (0.7, 25), (0.9, -25), (1.1, 0), (1.4, 0)])),
    "ExtraIdle1": (1.2, False, lambda: [x for x in pose(1.2, [(0, 35), (0.6, 28), (1.2, 35)], [(0, -10), (1.2, -10)])
                                        if not x["path"].endswith("LegFR")] +
                   [c("LegFR", "x", [(0, 0), (0.3, -40), (0.5, 0), (0.8, -40), (1.0, 0), (1.2, 0)])]),
    "Turn": (1.2, True, walk),
}


def state(name, clip, transitions, behaviours=None):
    s = {"name": name, "clip": clip, "transitions": transitions}
    if behaviours:
        s["behaviours"] = behaviours
    return s


def to(target, conditions=None, exit_time=None, duration=0.25):
    t = {"to": target, "conditions": conditions or [], "duration": duration}
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit_time
    return t


def eq(param, value):
    return {"parameter": param, "mode": "equals", "threshold": value}


def ne(param, value):
    return {"parameter": param, "mode": "notEqual", "threshold": value}


def controller():
    idles = {1: "IdleGraze", 2: "IdleLook", 3: "IdleRest"}
    states = [
        # Shared idle: box and care horses stay here; paddock horses (mode 2) start their cycle.
        state("Idle", "Idle", [to("IdleDone", [eq("mode", 2)], duration=0.1),
                               to("CareIdle", [eq("HorseCareType", 1)]), to("CareIdle", [eq("HorseCareType", 2)]),
                               to("TreatIdle", [eq("HorseCareType", 0)]),
                               to("ExtraIdle0", [{"parameter": "PlayExtraIdle", "mode": "if"}, eq("ExtraIdleType", 0),
                                                 {"parameter": "AllowExtraIdle", "mode": "if"}]),
                               to("ExtraIdle1", [{"parameter": "PlayExtraIdle", "mode": "if"}, eq("ExtraIdleType", 1),
                                                 {"parameter": "AllowExtraIdle", "mode": "if"}])]),
        state("IdleDone", "IdleDone", [to("Walk", [eq("move", 1)], duration=0.3)] +
              [to(n, [eq("move", 0), eq("idleAni", i)], exit_time=1.0, duration=0.3) for i, n in idles.items()],
              behaviours=["HorseAnimEvents.onIdle"]),
        state("Walk", "Walk", [to(n, [eq("move", 0), eq("idleAni", i)], duration=0.3) for i, n in idles.items()]),
        state("CareIdle", "CareIdle", [to("Idle", [eq("HorseCareType", -1)]), to("TreatIdle", [eq("HorseCareType", 0)])]),
        state("TreatIdle", "TreatIdle", [to("TreatOut", [{"parameter": "EatTreat", "mode": "if"}]),
                                         to("Idle", [eq("HorseCareType", -1)])]),
        state("TreatOut", "TreatOut", [to("Idle", [{"parameter": "EatTreat", "mode": "ifNot"}], duration=0.4)]),
        state("ExtraIdle0", "ExtraIdle0", [to("Idle", exit_time=1.0)]),
        state("ExtraIdle1", "ExtraIdle1", [to("Idle", exit_time=1.0)]),
    ]
    for i, n in idles.items():
        states.append(state(n, n, [to("IdleDone", exit_time=1.0, duration=0.2), to("Walk", [eq("move", 1)], duration=0.3)]))
    params = [
        {"name": "mode", "type": "int", "default": 0}, {"name": "HorseCareType", "type": "int", "default": -1},
        {"name": "AllowExtraIdle", "type": "bool", "default": True}, {"name": "PlayExtraIdle", "type": "trigger"},
        {"name": "ExtraIdleType", "type": "int", "default": 0}, {"name": "EatTreat", "type": "bool", "default": False},
        {"name": "Selected", "type": "bool", "default": False}, {"name": "decoPosing", "type": "trigger"},
        {"name": "decoAni", "type": "int", "default": 0}, {"name": "move", "type": "int", "default": 0},
        {"name": "idleAni", "type": "int", "default": 1}, {"name": "Turn", "type": "float", "default": 0.0},
    ]
    clips = [{"name": n, "length": length, "loop": loop, "curves": make()} for n, (length, loop, make) in CLIPS.items()]
    return {"name": "StableHorse", "parameters": params, "clips": clips,
            "layers": [{"name": "Base", "defaultState": "Idle", "states": states}]}


# ---- the yard --------------------------------------------------------------------------------

def fence(cx, cz, w, d, colour="#ffffff", gap=None):
    """Posts every 2.5 m and two rails; `gap` leaves an opening (x from, x to) on the south side."""
    parts = []
    sides = [((cx, cz + d / 2), w, True, False), ((cx, cz - d / 2), w, True, True),
             ((cx + w / 2, cz), d, False, False), ((cx - w / 2, cz), d, False, False)]
    for (sx, sz), length, along_x, south in sides:
        segments = [(-length / 2, length / 2)]
        if south and gap:
            segments = [(-length / 2, gap[0] - sx), (gap[1] - sx, length / 2)]
        for a, b in segments:
            mid, seg = (a + b) / 2, b - a
            for y in (0.55, 1.0):
                pos = (sx + mid, y, sz) if along_x else (sx, y, sz + mid)
                size = (seg, 0.1, 0.07) if along_x else (0.07, 0.1, seg)
                parts.append(look("Rail", "Box", colour, pos, size))
            n = max(1, int(round(seg / 2.5)))
            for i in range(n + 1):
                t = a + seg * i / n
                pos = (sx + t, 0.6, sz) if along_x else (sx, 0.6, sz + t)
                parts.append(look("Post", "Box", colour, pos, (0.14, 1.2, 0.14)))
    return parts


def tree(x, z, rnd, crowns=("#3f9e56", "#5fb85a", "#4aa85a")):
    h = rnd.uniform(2.2, 3.6)
    r = rnd.uniform(1.6, 2.6)
    return [look("Trunk", "Cylinder", "#8a5a36", (x, h / 2, z), (0.45, h / 2, 0.45)),
            look("Crown", "Sphere", rnd.choice(crowns), (x, h + r * 0.55, z), (r, r * 1.15, r))]


def scenery():
    rnd = random.Random("stable")
    px, pz = PADDOCK["centre"]
    pw, pd = PADDOCK["size"]
    parts = [
        look("Grass", "Box", "#7cc95a", (0, -0.06, 6), (110, 0.1, 80)),
        look("Yard", "Box", "#d9b77a", (0, -0.005, -4), (40, 0.02, 11)),
        look("PaddockGrass", "Box", "#66b84e", (px, 0.0, pz), (pw - 0.2, 0.02, pd - 0.2)),
        look("Path", "Box", "#d9b77a", (0, 0.001, 1.2), (3.0, 0.02, 3.5)),
    ]
    parts += fence(px, pz, pw, pd, gap=(-1.5, 1.5))
    # Gate posts with a little arch over the paddock's entrance.
    for x in (-1.6, 1.6):
        parts.append(look("GatePost", "Box", "#c9874a", (x, 1.0, pz - pd / 2), (0.22, 2.0, 0.22)))
    parts.append(look("GateArch", "Box", "#c9874a", (0, 2.05, pz - pd / 2), (3.6, 0.22, 0.22)))
    parts.append(look("GateSign", "RoundedBox", "#ffd23c", (0, 2.45, pz - pd / 2), (1.8, 0.55, 0.08)))
    # A water trough and a hay rack inside the paddock.
    parts.append(look("Trough", "RoundedBox", "#8a8f9c", (7.5, 0.3, pz + 5.2), (2.0, 0.6, 0.7)))
    parts.append(look("Water", "Box", "#4ab4ee", (7.5, 0.56, pz + 5.2), (1.8, 0.05, 0.55)))
    parts.append(look("HayRack", "Box", "#c9874a", (-7.5, 0.7, pz + 5.6), (2.2, 1.4, 0.5)))
    parts.append(look("Hay", "RoundedBox", "#f2d16b", (-7.5, 1.5, pz + 5.6), (2.0, 0.5, 0.55)))
    # Trees around the yard, clear of the buildings and the paddock.
    placed = 0
    while placed < 26:
        x, z = rnd.uniform(-45, 45), rnd.uniform(-16, 40)
        if abs(x - px) < pw / 2 + 4 and abs(z - pz) < pd / 2 + 4:
            continue
        if abs(z) < 10 and abs(x) < 26:
            continue
        if z < 0 and abs(x) < 30:
            continue
        parts += tree(x, z, rnd)
        placed += 1
    # Flowers along the yard.
    for i in range(14):
        x = -18 + i * 2.8
        parts.append(look("Flower", "Sphere", ["#ff8ac8", "#ffd23c", "#ffffff", "#e8403a"][i % 4],
                          (x, 0.18, -8.6), (0.35, 0.3, 0.35)))
    return {"name": "Scenery", "layer": LAYER_SCENERY, "components": [{"type": "StaticBatchRoot"}], "children": parts}


def tap_area(name, size, center, target, id=None):
    """The tappable volume of a facility: its own object, so switching taps off leaves the look."""
    return node(name, layer=LAYER_CLICKABLE, id=id,
                components=[box(size, center), {"type": "FacilityClickable", "target": target}])


def stable_building():
    x, z, yaw = STABLE
    width = 3.0 * STABLE_BOXES
    parts = [
        look("Walls", "Box", "#c0603e", (0, 1.6, 1.6), (width + 0.4, 3.2, 0.3), shadows=True),
        look("WallLeft", "Box", "#c0603e", (-width / 2 - 0.1, 1.6, 0), (0.3, 3.2, 3.5)),
        look("WallRight", "Box", "#c0603e", (width / 2 + 0.1, 1.6, 0), (0.3, 3.2, 3.5)),
        look("Floor", "Box", "#d9b77a", (0, 0.02, 0), (width, 0.04, 3.3)),
        look("RoofLeft", "Box", "#7a3b2a", (0, 3.75, 0.85), (width + 1.2, 0.18, 2.5), rotation=(-28, 0, 0), shadows=True),
        look("RoofRight", "Box", "#7a3b2a", (0, 3.75, -0.85), (width + 1.2, 0.18, 2.5), rotation=(28, 0, 0), shadows=True),
        look("Gable", "Box", "#f4f1e6", (0, 3.3, -1.7), (width + 0.4, 0.3, 0.1)),
        look("Sign", "RoundedBox", "#ffd23c", (0, 3.05, -1.78), (2.4, 0.5, 0.06)),
    ]
    templates = []
    for i in range(STABLE_BOXES):
        bx = -width / 2 + 1.5 + i * 3.0
        parts.append(look("Divider", "Box", "#8a5a36", (bx + 1.5, 0.9, 0.2), (0.12, 1.8, 2.8)))
        parts.append(look("Door", "Box", "#8a5a36", (bx, 0.55, -1.55), (2.4, 1.1, 0.1)))
        parts.append(look("DoorCross", "Box", "#f4f1e6", (bx, 0.55, -1.6), (2.3, 0.1, 0.05), rotation=(0, 0, 24)))
        templates.append(place_horse("BoxHorse%d" % (i + 1), "boxHorse%d" % (i + 1), (bx, 0, 0.1),
                                     180 + (12 if i % 2 else -12)))
    children = [node("Look", layer=LAYER_SCENERY, children=parts),
                tap_area("Tap", (width, 3.2, 0.6), (0, 1.6, 1.4), "stable")] + templates
    return node("StableBuilding", (x, 0, z), (0, yaw, 0), id="stable", children=children,
                components=[{"type": "Stable", "horseTemplates": ["boxHorse%d" % (i + 1) for i in range(STABLE_BOXES)]}])


def care_station():
    x, z, yaw = CARE_STATION
    parts = [
        look("Platform", "Box", "#d9b77a", (0, 0.03, 0), (5.0, 0.06, 4.0)),
        # Open towards the yard (local -x): posts, wall and rail stand at the back only.
        look("PostLeft", "Box", "#c9874a", (2.3, 1.5, 1.9), (0.2, 3.0, 0.2)),
        look("PostRight", "Box", "#c9874a", (2.3, 1.5, -1.9), (0.2, 3.0, 0.2)),
        look("BackWall", "Box", "#f4f1e6", (2.45, 1.0, 0), (0.12, 2.0, 3.8)),
        look("Roof", "Box", "#3c7be8", (1.4, 3.0, 0), (2.6, 0.16, 4.4), rotation=(0, 0, -14), shadows=True),
        look("Rail", "Box", "#c9874a", (2.3, 1.0, 0), (0.1, 0.1, 3.8)),
        look("Bucket", "Cylinder", "#e8403a", (1.6, 0.25, 1.5), (0.4, 0.25, 0.4)),
        look("AppleBasket", "Cylinder", "#c9874a", (1.6, 0.2, -1.5), (0.5, 0.2, 0.5)),
        look("Apples", "Sphere", "#e8403a", (1.6, 0.42, -1.5), (0.6, 0.2, 0.6)),
        look("Sign", "RoundedBox", "#ff8ac8", (2.35, 2.4, 0), (0.08, 0.6, 1.4)),
    ]
    horse = place_horse("StationHorse", "stationHorse", (0, 0, 0), 180)
    camera = {"template": "cameras/RidingCameraRig", "name": "CareCamera", "id": "careCamera", "active": False,
              "position": [0, 1.8, -4]}
    view = node("StationView", (-6.5, 4.5, 0), (25, 90, 0), id="stationView",
                components=[{"type": "CameraTarget", "editorID": "Care station", "targetType": "care", "timeFadeTo": 0.6,
                             "fov": 45}])
    return node("CareStation", (x, 0, z), (0, yaw, 0), id="careStation", children=[
        node("Look", layer=LAYER_SCENERY, children=parts),
        tap_area("Tap", (5.0, 3.0, 4.0), (0, 1.5, 0), "careStation"),
        horse, camera, view, care_games(),
    ], components=[{"type": "CareStation", "horseTemplate": "stationHorse", "cam": "careCamera", "input": "careInput",
                    "camTargetLeave": "startView", "camTargetMode": "fix"}])


def sparkles(name, id, colour, burst, rate=0.0, loop=False, active=None):
    return node(name, id=id, active=active, components=[{
        "type": "ParticleSystem", "duration": 0.6, "loop": loop, "startLifetime": 0.8, "startSpeed": 1.2,
        "startSize": 0.07, "startColor": colour, "endColor": colour[:7] + "00", "gravityModifier": 0.1,
        "emissionRate": rate, "burstCount": burst, "shapeRadius": 0.08, "coneAngle": 60}])


def care_games():
    """The three care games below the station, their tools and effects, and the touch router that
    feeds them (one game runs at a time; the others stay off and refuse touches)."""
    brush = node("Brush", id="brushTool", active=False, children=[
        look("Handle", "RoundedBox", "#c9874a", (0, 0.06, 0), (0.26, 0.06, 0.1)),
        look("Strap", "Box", "#e8403a", (0, 0.1, 0), (0.2, 0.02, 0.08)),
        look("Bristles", "Box", "#f2e6c8", (0, 0.0, 0), (0.24, 0.06, 0.09))])
    hand = node("Hand", id="strokeHand", active=False, children=[
        look("Palm", "Sphere", "#f2c8a0", (0, 0.03, 0), (0.14, 0.05, 0.16)),
        look("Thumb", "Capsule", "#f2c8a0", (-0.08, 0.03, 0.02), (0.04, 0.06, 0.04), rotation=(0, 0, 60)),
        sparkles("Hearts", None, "#ff8ac8ff", 0, rate=8, loop=True)])
    apple = node("Apple", id="appleTreat", active=False, layer=LAYER_CLICKABLE,
                 components=[{"type": "SphereCollider", "radius": 0.08}], children=[
        look("Fruit", "Sphere", "#e8403a", (0, 0, 0), (0.11, 0.1, 0.11)),
        look("Shine", "Sphere", "#ff9a8a", (-0.03, 0.025, -0.04), (0.03, 0.03, 0.03)),
        look("Stem", "Cylinder", "#5a3a1c", (0, 0.06, 0), (0.012, 0.025, 0.012)),
        look("Leaf", "Sphere", "#4fae4a", (0.025, 0.07, 0), (0.04, 0.012, 0.025))])
    games = [
        node("Brushing", id="brushCare", components=[
            {"type": "BrushCare", "id": "brush", "OnCareCompleteCoinsAwarded": 5, "careIcon": "care_brush",
             "helpIdleTime": 6, "brushObject": "brushTool", "BrushParticlesParent": "brushDust",
             "brushCompleteDistance": 2000}],
             children=[brush, sparkles("BrushDust", "brushDust", "#fff2c8ff", 0, rate=12, loop=True)]),
        node("Stroking", id="strokeCare", components=[
            {"type": "StrokeCare", "id": "stroke", "OnCareCompleteCoinsAwarded": 5, "careIcon": "care_hand",
             "helpIdleTime": 6, "strokeParticlesParent": "strokeHand", "strokeCompleteDistance": 1500}],
             children=[hand]),
        node("Feeding", id="treatCare", components=[
            {"type": "TreatCare", "id": "treat", "OnCareCompleteCoinsAwarded": 5, "careIcon": "care_apple",
             "helpIdleTime": 6, "appleTreat": "appleTreat", "particlesParent": "treatSparkles",
             "appleParticles": ["appleBurst"], "treatEatDepth": 0.07, "treatSpawnPosition": [0.78, 0.3, 0],
             "appleDistanceFromCam": 1.2}],
             children=[apple, sparkles("TreatSparkles", "treatSparkles", "#ffd23cff", 0, rate=6, loop=True),
                       sparkles("AppleBurst", "appleBurst", "#ff8ac8ff", 40)]),
    ]
    return node("CareGames", id="careInput", components=[
        {"type": "InputListenersBehaviour", "listeners": ["brushCare", "strokeCare", "treatCare"]}], children=games)


def trailer():
    x, z, yaw = TRAILER
    parts = [
        look("Body", "RoundedBox", "#f4f1e6", (0, 1.35, 0), (2.0, 2.1, 3.6), shadows=True),
        look("Stripe", "Box", "#e8403a", (0, 1.1, 0), (2.04, 0.25, 3.62)),
        look("Roof", "RoundedBox", "#dfe6f2", (0, 2.45, 0), (2.0, 0.2, 3.6)),
        look("Ramp", "Box", "#8a5a36", (0, 0.35, -2.3), (1.7, 0.08, 1.4), rotation=(-18, 0, 0)),
        look("WheelLeft", "Cylinder", "#2b2f45", (-1.05, 0.4, 0.3), (0.8, 0.15, 0.8), rotation=(0, 0, 90)),
        look("WheelRight", "Cylinder", "#2b2f45", (1.05, 0.4, 0.3), (0.8, 0.15, 0.8), rotation=(0, 0, 90)),
        look("Hitch", "Box", "#8a8f9c", (0, 0.6, 2.4), (0.15, 0.15, 1.4)),
        look("Window", "Box", "#7fc4e8", (-1.02, 1.8, 0.6), (0.05, 0.5, 1.2)),
        look("FlagPole", "Box", "#ffffff", (0.8, 3.2, -1.4), (0.06, 1.5, 0.06)),
        look("Flag", "Box", "#ffd23c", (0.8, 3.7, -1.05), (0.04, 0.45, 0.7)),
    ]
    return node("Trailer", (x, 0, z), (0, yaw, 0), id="trailer", children=[
        node("Look", layer=LAYER_SCENERY, children=parts),
        tap_area("Tap", (2.4, 3.0, 5.0), (0, 1.5, 0), "facility")])


def editor_building():
    x, z, yaw = EDITOR
    parts = [
        look("House", "Box", "#f2d16b", (0, 1.3, 0), (4.2, 2.6, 3.4), shadows=True),
        look("RoofLeft", "Box", "#3c7be8", (-1.05, 3.0, 0), (2.6, 0.18, 3.8), rotation=(0, 0, 32), shadows=True),
        look("RoofRight", "Box", "#3c7be8", (1.05, 3.0, 0), (2.6, 0.18, 3.8), rotation=(0, 0, -32), shadows=True),
        look("Door", "Box", "#8a5a36", (0, 0.85, -1.72), (0.9, 1.7, 0.06)),
        look("Window", "Box", "#7fc4e8", (1.3, 1.5, -1.72), (0.9, 0.7, 0.06)),
        # A small practice jump and a blueprint board: this is where one's own courses are made.
        look("Board", "Box", "#3c7be8", (-1.3, 1.6, -1.9), (1.1, 0.8, 0.05)),
        look("BoardLines", "Box", "#ffffff", (-1.3, 1.6, -1.93), (0.9, 0.05, 0.02)),
        look("JumpPostLeft", "Box", "#ffffff", (-1.6, 0.6, -3.4), (0.12, 1.2, 0.12)),
        look("JumpPostRight", "Box", "#ffffff", (1.6, 0.6, -3.4), (0.12, 1.2, 0.12)),
        look("JumpBar", "Cylinder", "#e8403a", (0, 0.8, -3.4), (0.1, 1.6, 0.1), rotation=(0, 0, 90)),
    ]
    return node("EditorBuilding", (x, 0, z), (0, yaw, 0), id="parcourEditor", children=[
        node("Look", layer=LAYER_SCENERY, children=parts),
        tap_area("Tap", (4.4, 3.4, 5.0), (0, 1.7, -0.8), "facility")])


def paddock():
    px, pz = PADDOCK["centre"]
    areas = [node("Area%d" % (i + 1), (x, 0, z)) for i, (x, z, w, d) in enumerate(PADDOCK_AREAS)]
    for a, (x, z, w, d) in zip(areas, PADDOCK_AREAS):
        a["scale"] = [w, 1, d]
    tmpl = place_horse("PaddockHorse", "paddockHorse", (px, 0, pz), 0, paddock=True)
    return node("Paddock", id="paddock", children=[node("Areas", id="paddockAreas", children=areas), tmpl],
                components=[{"type": "Paddock", "horseTemplate": "paddockHorse", "areas": "paddockAreas",
                             "minHorseDistance": 1.5, "careStation": "careStation"}])


def views():
    def target(name, id, kind, pos, rot, fov, fade=-1):
        return node(name, pos, rot, id=id, components=[
            {"type": "CameraTarget", "editorID": name, "targetType": kind, "timeFadeTo": fade, "fov": fov}])
    return [
        target("MenuView", "menuView", "menu", (-6, 7.5, -19), (18, 18, 0), 50),
        target("StartView", "startView", "start", (0, 19, -24), (40, 0, 0), 55, 0.8),
    ]


def camera_rig():
    return [
        node("CamArea", (0, 0, -18), id="camArea"),
        node("CamFree", (0, 19, -24), (40, 0, 0), id="camFree", components=[
            {"type": "CamInterface", "cam": "camFreeLens", "camType": "free", "area": "camArea", "maxZoom": 11,
             "moveFactor": 10, "moveSpeed": 40, "zoomSpeed": 2.5}], children=[
            node("Lens", id="camFreeLens", components=[
                {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 300,
                 "backgroundColor": "#9fd6f5"}])]),
        node("CameraControl", id="cameraControl", components=[
            {"type": "CamControl", "cam": "camFree", "standardTargets": ["menuView", "startView", "stationView"],
             "startZoomFactor": 0.2}]),
    ]


def yard():
    cam_area = camera_rig()
    cam_area[0]["scale"] = [30, 1, 16]
    return [
        node("Ground", (0, -0.5, 0), layer=LAYER_GROUND, components=[box((120, 1, 120))]),
        {"name": "Sun", "rotation": [52, -30, 0],
         "components": [{"type": "Light", "color": "#fff6e6", "intensity": 0.9},
                        {"type": "RenderEnvironment", "ambient": "#8f96a4", "fog": True, "fogColor": "#d6ecf8",
                         "fogStart": 50, "fogEnd": 160}]},
        scenery(),
        paddock(),
        stable_building(),
        care_station(),
        trailer(),
        editor_building(),
        {"template": "stable/TimerBox"},
        scene_view(),
    ] + views() + cam_area


def scene_view():
    """The 3D view's touch surface: a full-screen hit area under every screen of the UI, so the
    scene input hears only touches that no widget took."""
    return {"name": "SceneView", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "sortingOrder": -100},
        {"type": "HitArea", "raycastTarget": True},
        {"type": "SceneInput", "zoomFactor": 2, "sceneCamera": "cameraControl"}]}


def yard_template():
    """The whole yard below the facility that ties it together."""
    return node("Stable", id="facility", children=yard(), components=[
        {"type": "Facility", "paddock": "paddock", "stable": "stable", "careStation": "careStation",
         "parcourEditor": "parcourEditor", "trailer": "trailer"}])


# ---- icons and care sprites ------------------------------------------------------------------

def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def heart(cx, cy, r):
    return either(icons.circle(cx - r * 0.5, cy - r * 0.2, r * 0.55), icons.circle(cx + r * 0.5, cy - r * 0.2, r * 0.55),
                  icons.polygon([(cx - r * 1.02, cy - r * 0.05), (cx + r * 1.02, cy - r * 0.05), (cx, cy + r * 1.05)]))


def care_icon():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.5, 0.47), rgb("#3b2a1a")), (icons.circle(0.5, 0.5, 0.43), rgb("#ff8ac8")),
            (heart(0.5, 0.47, 0.27), rgb("#3b2a1a")), (heart(0.5, 0.47, 0.22), rgb("#ffffff"))]


def trailer_icon():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.5, 0.47), rgb("#3b2a1a")), (icons.circle(0.5, 0.5, 0.43), rgb("#ffd23c")),
            (icons.rect(0.2, 0.32, 0.8, 0.66), rgb("#3b2a1a")), (icons.rect(0.23, 0.35, 0.77, 0.63), rgb("#ffffff")),
            (icons.rect(0.23, 0.5, 0.77, 0.55), rgb("#e8403a")),
            (icons.circle(0.36, 0.7, 0.09), rgb("#3b2a1a")), (icons.circle(0.64, 0.7, 0.09), rgb("#3b2a1a")),
            (icons.rect(0.8, 0.58, 0.9, 0.62), rgb("#3b2a1a"))]


def editor_icon():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.5, 0.47), rgb("#3b2a1a")), (icons.circle(0.5, 0.5, 0.43), rgb("#7fc4e8")),
            (icons.segment(0.28, 0.72, 0.7, 0.3, 0.16), rgb("#3b2a1a")),
            (icons.segment(0.3, 0.7, 0.68, 0.32, 0.1), rgb("#ffd23c")),
            (icons.polygon([(0.22, 0.78), (0.26, 0.64), (0.36, 0.74)]), rgb("#3b2a1a"))]


def brush_sprite():
    rgb = icons.rgb
    shapes = [(icons.rect(0.1, 0.35, 0.9, 0.62), rgb("#3b2a1a")), (icons.rect(0.13, 0.38, 0.87, 0.59), rgb("#c9874a"))]
    for i in range(7):
        x = 0.17 + i * 0.11
        shapes.append((icons.rect(x, 0.59, x + 0.06, 0.85), rgb("#f2e6c8")))
    shapes.append((icons.rect(0.3, 0.2, 0.7, 0.38), rgb("#e8403a")))
    return shapes


def hand_sprite():
    rgb = icons.rgb
    skin, line = rgb("#f2c8a0"), rgb("#8a5a36")
    shapes = []
    for x, top in ((0.3, 0.22), (0.42, 0.14), (0.54, 0.16), (0.66, 0.24)):
        shapes.append((icons.segment(x, top, x, 0.55, 0.13), line))
        shapes.append((icons.segment(x, top, x, 0.55, 0.09), skin))
    shapes.append((icons.segment(0.22, 0.6, 0.32, 0.5, 0.13), line))
    shapes.append((icons.circle(0.49, 0.63, 0.25), line))
    shapes.append((icons.circle(0.49, 0.63, 0.22), skin))
    shapes.append((icons.segment(0.22, 0.6, 0.32, 0.5, 0.09), skin))
    return shapes


def apple_sprite():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.58, 0.36), rgb("#7a1010")), (icons.circle(0.5, 0.58, 0.33), rgb("#e8403a")),
            (icons.circle(0.38, 0.47, 0.08), rgb("#ff9a8a")),
            (icons.segment(0.5, 0.28, 0.55, 0.12, 0.06), rgb("#5a3a1c")),
            (icons.polygon([(0.56, 0.2), (0.78, 0.1), (0.7, 0.26)]), rgb("#4fae4a"))]


ICONS = {
    "textures/main_care.png": care_icon,
    "textures/main_challenge.png": trailer_icon,
    "textures/main_editor.png": editor_icon,
    "textures/care_brush.png": brush_sprite,
    "textures/care_hand.png": hand_sprite,
    "textures/care_apple.png": apple_sprite,
}


def write(out):
    for path, shapes in ICONS.items():
        out.png(path, icons.SIZE, icons.SIZE, lambda shapes=shapes: icons.render(shapes()), alpha=True)
    out.json("animation/stable_horse.json", controller(), compact=True)
    out.json("templates/horse/StableHorse.json", horse_template("StableHorse"), compact=True)
    out.json("templates/stable/Yard.json", yard_template(), compact=True)
