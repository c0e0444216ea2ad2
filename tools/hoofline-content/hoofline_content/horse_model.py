"""The ridden horse's visible parts and their pose curves, added to the hand-written horse at build
time: content/horse/RidingHorse.json is the rig (controller, colliders, mover, sensor; Model/Body
has no children there) and becomes templates/horse/RidingHorse.json with the parts below as the
children of Model/Body (the collision body the jump clips lift); content/horse/horse.json is the
animation controller with each clip's hand-written body-lift curve and events, and becomes
animation/horse.json with the pose curves after each clip's body lift.

The horse faces +z, y is up, units are metres; Body sits 1.2 m above the ground. Parts named
here are the curve paths of the clips ("Body/Pose/LegFL", "Body/Pose/LegFL/Knee",
"Body/Pose/Neck", ...). Materials named horse_coat, horse_mane and horse_hoof are tinted per breed
by HorseCoat at spawn.
"""
import json
import math

from .common import load_json, read_text
from .layers import resolve_names

COAT = ("horse_coat", "#b8733d")
MANE = ("horse_mane", "#4a2a17")
HOOF = ("horse_hoof", "#3a3030")
DARK = ("horse_eye", "#201a1a")
SADDLE = ("saddle", "#e8473c")
PAD = ("saddle_pad", "#ffffff")
RIDER_SHIRT = ("rider_shirt", "#3c7be8")
RIDER_TROUSERS = ("rider_trousers", "#f4f1e6")
RIDER_SKIN = ("rider_skin", "#f2c8a0")
RIDER_HELMET = ("rider_helmet", "#2b2f45")
RIDER_BOOT = ("rider_boot", "#2b2f45")
REINS = "#4a2a17"


# Only the big parts cast shadows: the shadow pass costs a draw call per caster, and the small
# ones vanish in the soft shadow anyway.
CASTERS = {"Torso", "NeckPiece", "Skull", "Upper", "Lower", "TailHair", "Jacket", "RiderHead", "ThighLeft", "ThighRight"}


def part(name, mesh, look, position, scale, rotation=None, shadows=None, children=None):
    if shadows is None:
        shadows = name in CASTERS
    material, colour = look
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": mesh},
                        {"type": "MeshRenderer", "material": material, "color": colour}]}
    if not shadows:
        o["components"][1]["castShadows"] = False
    if rotation:
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


def limb(name, look, start, end, width, shadows=False):
    """A capsule from `start` to `end` (its ends' centres), `width` across: a limb that joins its
    neighbours wherever they are placed, whatever the angle."""
    d = [end[i] - start[i] for i in range(3)]
    length = math.sqrt(sum(v * v for v in d)) or 1e-6
    d = [v / length for v in d]
    # Capsules run along y; turn y onto d: about z first (sideways lean), then about x.
    z_deg = math.degrees(math.asin(max(-1.0, min(1.0, -d[0]))))
    x_deg = math.degrees(math.atan2(d[2], d[1]))
    centre = [round((start[i] + end[i]) / 2, 4) for i in range(3)]
    return part(name, "Capsule", look, centre, (width, round(length / 2 + width / 2, 4), width),
                rotation=(round(x_deg, 2), 0, round(z_deg, 2)), shadows=shadows)


def rider_leg(side):
    """Thigh over the saddle, knee at the saddle's front edge, lower leg in a tall boot down the
    horse's flank, and the foot forward in the stirrup: one chain, so nothing floats."""
    s = -1 if side == "Left" else 1
    hip, knee, ankle, toe = (s * 0.12, 0.04, 0.0), (s * 0.27, -0.05, 0.2), (s * 0.31, -0.36, 0.1), (s * 0.32, -0.39, 0.22)
    return [limb("Thigh" + side, RIDER_TROUSERS, hip, knee, 0.13, shadows=True),
            limb("Shin" + side, RIDER_BOOT, knee, ankle, 0.105),
            limb("Foot" + side, RIDER_BOOT, ankle, toe, 0.09)]


def pivot(name, position, rotation=None, children=()):
    o = {"name": name, "position": list(position), "children": list(children)}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def leg(name, x, z, front):
    """Hip or shoulder pivot, upper segment, knee pivot, lower segment and hoof: 1.2 m from the
    pivot to the sole, so a standing horse's hooves touch the ground."""
    upper = 0.5
    lower = 0.5
    return pivot(name, (x, -0.1, z), children=[
        part("Upper", "Capsule", COAT, (0, -upper / 2, 0), (0.2 if not front else 0.18, upper / 2 + 0.05, 0.22)),
        pivot("Knee", (0, -upper, 0), children=[
            part("Lower", "Capsule", COAT, (0, -lower / 2, 0), (0.12, lower / 2 + 0.04, 0.13)),
            part("Hoof", "Cylinder", HOOF, (0, -lower - 0.04, 0.01), (0.16, 0.06, 0.17)),
        ]),
    ])


def head():
    return pivot("Head", (0, 0.62, 0.02), (-10, 0, 0), children=[
        part("Skull", "RoundedBox", COAT, (0, 0.02, 0.12), (0.26, 0.28, 0.36)),
        part("Muzzle", "RoundedBox", COAT, (0, -0.05, 0.36), (0.2, 0.2, 0.24), rotation=(12, 0, 0)),
        part("Nose", "RoundedBox", MANE, (0, -0.07, 0.48), (0.16, 0.12, 0.04), rotation=(12, 0, 0)),
        part("EyeLeft", "Sphere", DARK, (-0.13, 0.07, 0.17), (0.06, 0.07, 0.07), shadows=False),
        part("EyeRight", "Sphere", DARK, (0.13, 0.07, 0.17), (0.06, 0.07, 0.07), shadows=False),
        # The bit's rings, where the reins start.
        dict(pivot("BitLeft", (-0.105, -0.09, 0.38)), id="bit_left"),
        dict(pivot("BitRight", (0.105, -0.09, 0.38)), id="bit_right"),
        part("Noseband", "RoundedBox", ("bridle", REINS), (0, -0.03, 0.34), (0.22, 0.04, 0.2), rotation=(12, 0, 0),
             shadows=False),
        part("EarLeft", "Capsule", COAT, (-0.08, 0.21, 0.0), (0.06, 0.09, 0.05), rotation=(-10, 0, -12)),
        part("EarRight", "Capsule", COAT, (0.08, 0.21, 0.0), (0.06, 0.09, 0.05), rotation=(-10, 0, 12)),
        part("Forelock", "RoundedBox", MANE, (0, 0.17, 0.08), (0.1, 0.08, 0.14), shadows=False),
        # Shown for unicorns only (HorseCoat).
        dict(part("Horn", "Cylinder", ("horn", "#ffe36e"), (0, 0.24, 0.17), (0.05, 0.12, 0.05),
                  rotation=(-35, 0, 0)), active=False),
    ])


def body_parts():
    # Everything hangs off one pose pivot, so the clips can pitch the look without turning the
    # collision body (whose box decides which bars a jump clears).
    return [pivot("Pose", (0, 0, 0), children=look_parts())]


def look_parts():
    return [
        part("Torso", "Capsule", COAT, (0, 0, 0), (0.56, 0.62, 0.58), rotation=(90, 0, 0)),
        part("Chest", "Sphere", COAT, (0, 0.02, 0.45), (0.54, 0.56, 0.5)),
        part("Rump", "Sphere", COAT, (0, 0.04, -0.42), (0.58, 0.58, 0.56)),
        pivot("Neck", (0, 0.16, 0.55), (35, 0, 0), children=[
            part("NeckPiece", "Capsule", COAT, (0, 0.3, 0), (0.26, 0.38, 0.32)),
            part("Mane", "RoundedBox", MANE, (0, 0.34, -0.15), (0.07, 0.66, 0.1), shadows=False),
            head(),
        ]),
        pivot("Tail", (0, 0.16, -0.7), (35, 0, 0), children=[
            part("TailHair", "Capsule", MANE, (0, -0.3, 0), (0.13, 0.34, 0.13)),
        ]),
        part("SaddlePad", "RoundedBox", PAD, (0, 0.28, 0.02), (0.62, 0.06, 0.5), shadows=False),
        part("Saddle", "RoundedBox", SADDLE, (0, 0.33, 0.02), (0.4, 0.08, 0.4)),
        pivot("Rider", (0, 0.37, 0.0), children=[
            part("Hips", "RoundedBox", RIDER_TROUSERS, (0, 0.08, -0.02), (0.34, 0.16, 0.24)),
            *rider_leg("Left"),
            *rider_leg("Right"),
            part("Jacket", "Capsule", RIDER_SHIRT, (0, 0.36, 0.02), (0.3, 0.24, 0.22), rotation=(12, 0, 0)),
            limb("ArmLeft", RIDER_SHIRT, (-0.17, 0.46, 0.04), (-0.15, 0.27, 0.27), 0.085),
            limb("ArmRight", RIDER_SHIRT, (0.17, 0.46, 0.04), (0.15, 0.27, 0.27), 0.085),
            dict(part("HandLeft", "Sphere", RIDER_BOOT, (-0.14, 0.25, 0.31), (0.075, 0.075, 0.075), shadows=False),
                 id="hand_left"),
            dict(part("HandRight", "Sphere", RIDER_BOOT, (0.14, 0.25, 0.31), (0.075, 0.075, 0.075), shadows=False),
                 id="hand_right"),
            part("RiderHead", "Sphere", RIDER_SKIN, (0, 0.7, 0.06), (0.22, 0.23, 0.22)),
            part("Helmet", "Sphere", RIDER_HELMET, (0, 0.76, 0.05), (0.25, 0.18, 0.26)),
        ]),
        # The reins run from the bit to the rider's hands, read where both are when a frame is
        # drawn, so they follow the head and the rider through every clip.
        {"name": "Reins", "components": [
            {"type": "LineRenderer", "anchors": ["bit_left", "hand_left", "hand_right", "bit_right"],
             "startWidth": 0.028, "endWidth": 0.028, "startColor": REINS, "endColor": REINS}]},
        leg("LegFL", -0.17, 0.46, True),
        leg("LegFR", 0.17, 0.46, True),
        leg("LegHL", -0.17, -0.46, False),
        leg("LegHR", 0.17, -0.46, False),
    ]


LEGS = ["LegFL", "LegFR", "LegHL", "LegHR"]
# Rest angles of the pivots (as built above).
REST = {"Pose": 0, "Neck": 35, "Neck/Head": -10, "Tail": 35, "Rider": 0}


def periodic(keys, length, phase):
    """Samples a looping pose track: `keys` are (time, value) over one period starting at the
    leg's footfall, shifted by `phase` into the clip."""
    samples = []
    steps = int(round(length / 0.05))
    for i in range(steps + 1):
        t = (i * length / steps - phase) % length
        for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
            if t0 <= t <= t1:
                samples.append([round(i * length / steps, 3), round(v0 + (v1 - v0) * (t - t0) / (t1 - t0), 2)])
                break
    return samples


def curve(path, prop, keys, smooth=True):
    c = {"path": "Body/Pose" + ("/" + path if path else ""), "property": "localEulerAngles." + prop,
         "keys": [list(k) for k in keys]}
    if smooth:
        c["tangents"] = "smooth"
    return c


def still(length, values=None):
    """Every pose channel at a fixed value (rest unless given)."""
    values = values or {}
    out = []
    for leg in LEGS:
        for sub in ("", "/Knee"):
            v = values.get(leg + sub, 0)
            out.append(curve(leg + sub, "x", [[0, v], [length, v]]))
    for name, rest in REST.items():
        v = values.get(name, rest)
        out.append(curve("" if name == "Pose" else name, "x", [[0, v], [length, v]]))
    out.append(curve("Tail", "z", [[0, 0], [length, 0]]))
    return out


def idle(length, nod):
    out = still(length)
    out = [c for c in out if not c["path"].endswith(("Neck/Head", "Tail"))]
    out.append(curve("Neck/Head", "x", [[0, -10], [length / 2, -10 + nod], [length, -10]]))
    out.append(curve("Tail", "x", [[0, 35], [length, 35]]))
    out.append(curve("Tail", "z", [[0, 0], [length * 0.3, 10], [length * 0.6, -6], [length, 0]]))
    return out


def canter(length=0.6):
    # Footfalls as the clip's FootHit events: hind right 0, hind left 0.12, front right 0.24,
    # front left 0.3. A hoof lands reaching forward, pushes back on the ground, then swings
    # forward again with the knee folded.
    footfall = {"LegHR": 0.0, "LegHL": 0.12, "LegFR": 0.24, "LegFL": 0.3}
    out = []
    for leg in LEGS:
        front = leg.startswith("LegF")
        hip = [(0, -28 if front else -22), (0.26, 24 if front else 28), (0.45, -5), (0.6, -28 if front else -22)]
        knee = [(0, 0), (0.24, 5), (0.36, 85 if front else 60), (0.5, 20), (0.6, 0)]
        out.append(curve(leg, "x", periodic(hip, length, footfall[leg])))
        out.append(curve(leg + "/Knee", "x", periodic(knee, length, footfall[leg])))
    out.append(curve("", "x", [[0, 3], [0.15, -4], [0.3, 3], [0.45, -4], [0.6, 3]]))
    out.append(curve("Neck", "x", [[0, 40], [0.15, 32], [0.3, 40], [0.45, 32], [0.6, 40]]))
    out.append(curve("Neck/Head", "x", [[0, -5], [0.3, -12], [0.6, -5]]))
    out.append(curve("Tail", "x", [[0, 60], [0.3, 66], [0.6, 60]]))
    out.append(curve("Tail", "z", [[0, 0], [0.6, 0]]))
    out.append(curve("Rider", "x", [[0, 8], [0.3, 12], [0.6, 8]]))
    return out


def jump(t):
    """A jump whose phases start at t(take-off), t(peak start), t(peak end), t(landing) and t(end)."""
    a, b, c, d, e = t
    def k(*pairs):
        return [[round(x, 3), v] for x, v in pairs]
    out = []
    for leg in LEGS:
        if leg.startswith("LegF"):
            hip = k((0, -10), (a, 10), ((a + b) / 2, -70), (c, -45), (d - 0.08, -30), (d, -15), (e, 0))
            knee = k((0, 0), (a, 10), ((a + b) / 2, 125), (c, 100), (d - 0.08, 15), (d, 0), (e, 0))
        else:
            hip = k((0, 0), (a, 25), ((a + b) / 2, 45), (c, -35), (d, -10), (e, 0))
            knee = k((0, 0), (a, 0), ((a + b) / 2, 20), (c, 95), (d, 20), (e, 0))
        out.append(curve(leg, "x", hip))
        out.append(curve(leg + "/Knee", "x", knee))
    out.append(curve("", "x", k((0, 0), (a, -12), ((a + b) / 2, -24), ((b + c) / 2, 0), (d - 0.05, 18), (d + 0.05, 4),
                              (e, 0))))
    out.append(curve("Neck", "x", k((0, 35), (a, 28), (b, 55), (c, 50), (d, 30), (e, 35))))
    out.append(curve("Neck/Head", "x", k((0, -10), (b, 5), (d, -15), (e, -10))))
    out.append(curve("Tail", "x", k((0, 35), (b, 75), (d, 55), (e, 45))))
    out.append(curve("Tail", "z", [[0, 0], [e, 0]]))
    out.append(curve("Rider", "x", k((0, 5), (a, 20), (b, 35), (c, 30), (d, 10), (e, 5))))
    return out


# Clip name -> its pose curves. Jump times follow each clip's body lift.
POSES = {
    "Idle": lambda: idle(2.0, 6),
    "Canter": canter,
    "Stop": lambda: still(0.5, {"LegFL": -22, "LegFR": -22, "LegHL": -18, "LegHR": -18, "LegHL/Knee": 15,
                                "LegHR/Knee": 15, "Pose": -7, "Neck": 25, "Neck/Head": -18, "Rider": -12}),
    "JumpVertical": lambda: jump((0.1, 0.35, 0.55, 0.8, 1.0)),
    "JumpWide": lambda: jump((0.12, 0.42, 0.78, 1.08, 1.3)),
    "CourseEndIdle": lambda: idle(2.0, 12),
}
MARK = "// pose (tools/hoofline-content, horse_model.py)"


def with_pose_curves(text):
    """Puts each clip's pose curves after its first curve (the body lift)."""
    for clip, make in POSES.items():
        start = text.index('{"name": "%s", "length"' % clip)
        lift = text.index('"keys"', text.index('"path": "Body"', start))
        lift_end = text.index("]}", text.index("]]", lift)) + 2
        curves_end = text.index("\n     ]}", lift_end)
        if text[lift_end:curves_end].strip():
            raise SystemExit("hoofline-content: content/horse/horse.json: clip %s has curves after its body "
                             "lift; the pose curves are written by the build" % clip)
        body = ",\n       " + MARK + "\n" + ",\n".join("       " + json.dumps(c) for c in make())
        text = text[:lift_end] + body + text[curves_end:]
    return text


def write(out):
    rig = resolve_names(load_json("horse/RidingHorse.json"))
    model = next(c for c in rig["children"] if c["name"] == "Model")
    body = next(c for c in model["children"] if c["name"] == "Body")
    if body.get("children"):
        raise SystemExit("hoofline-content: content/horse/RidingHorse.json: Model/Body's children are written "
                         "by the build")
    body["children"] = body_parts()
    out.json("templates/horse/RidingHorse.json", rig, indent=1)
    out.text("animation/horse.json", with_pose_curves(read_text("horse/horse.json")))
