#!/usr/bin/env python3
"""Writes the visible parts of the ridden horse into templates/horse/RidingHorse.json: the
children of Model/Body (the collision body the jump clips lift). Everything else in the template
is authored by hand and kept as it stands. Run from the repository root after changing a part.

The horse faces +z, y is up, units are metres; Body sits 1.2 m above the ground. Parts named
here are the curve paths of animation/horse.json ("Body/LegFL", "Body/LegFL/Knee", "Body/Neck",
"Body/Neck/Head", "Body/Tail"), so renaming one means changing the clips too. Materials named
horse_coat, horse_mane and horse_hoof are tinted per breed by HorseCoat at spawn.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATE = os.path.join(ROOT, "assets", "templates", "horse", "RidingHorse.json")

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


def part(name, mesh, look, position, scale, rotation=None, shadows=True, children=None):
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
        part("EarLeft", "Capsule", COAT, (-0.08, 0.21, 0.0), (0.06, 0.09, 0.05), rotation=(-10, 0, -12)),
        part("EarRight", "Capsule", COAT, (0.08, 0.21, 0.0), (0.06, 0.09, 0.05), rotation=(-10, 0, 12)),
        part("Forelock", "RoundedBox", MANE, (0, 0.17, 0.08), (0.1, 0.08, 0.14), shadows=False),
        # Shown for unicorns only (HorseCoat).
        dict(part("Horn", "Cylinder", ("horn", "#ffe36e"), (0, 0.24, 0.17), (0.05, 0.12, 0.05),
                  rotation=(-35, 0, 0)), active=False),
    ])


def body_parts():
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
            part("ThighLeft", "Capsule", RIDER_TROUSERS, (-0.22, -0.02, 0.08), (0.11, 0.17, 0.11),
                 rotation=(-60, 0, 15)),
            part("ThighRight", "Capsule", RIDER_TROUSERS, (0.22, -0.02, 0.08), (0.11, 0.17, 0.11),
                 rotation=(-60, 0, -15)),
            part("BootLeft", "Capsule", RIDER_HELMET, (-0.3, -0.22, 0.12), (0.1, 0.14, 0.1)),
            part("BootRight", "Capsule", RIDER_HELMET, (0.3, -0.22, 0.12), (0.1, 0.14, 0.1)),
            part("Jacket", "Capsule", RIDER_SHIRT, (0, 0.36, 0.02), (0.3, 0.24, 0.22), rotation=(12, 0, 0)),
            part("ArmLeft", "Capsule", RIDER_SHIRT, (-0.19, 0.34, 0.16), (0.08, 0.16, 0.08), rotation=(-55, 0, 0)),
            part("ArmRight", "Capsule", RIDER_SHIRT, (0.19, 0.34, 0.16), (0.08, 0.16, 0.08), rotation=(-55, 0, 0)),
            part("RiderHead", "Sphere", RIDER_SKIN, (0, 0.7, 0.06), (0.22, 0.23, 0.22)),
            part("Helmet", "Sphere", RIDER_HELMET, (0, 0.76, 0.05), (0.25, 0.18, 0.26)),
        ]),
        leg("LegFL", -0.17, 0.46, True),
        leg("LegFR", 0.17, 0.46, True),
        leg("LegHL", -0.17, -0.46, False),
        leg("LegHR", 0.17, -0.46, False),
    ]


def main():
    with open(TEMPLATE) as f:
        rig = json.load(f)
    model = next(c for c in rig["children"] if c["name"] == "Model")
    body = next(c for c in model["children"] if c["name"] == "Body")
    body["children"] = body_parts()
    with open(TEMPLATE, "w") as f:
        json.dump(rig, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
