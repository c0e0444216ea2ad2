"""The scenery round every arena: grass, the sand arena, white fences, trees, a grandstand with
its crowd and pennants. All of it is static, so the scene's StaticBatchRoot merges it into one
mesh per colour; only moving things cast shadows, so none of it does.

What every location shares is a template below templates/scenery/ (the fence, the grandstand, the
pennants, a trunk, a fan in each shirt colour); what a location's own palette colours is a
template below templates/scenery/<location>/ (its ground, its two tree crowns). The scene places
them: one entry per template copy, the trees and fans each at their own place and size.
"""
import random

from .look import look

ARENA_HALF_X = 35.0
ARENA_HALF_Z = 45.0
# The grandstand on the east side, facing the arena (-x).
GRANDSTAND_X = ARENA_HALF_X + 6
CROWD_SHIRTS = {"red": "#e8403a", "blue": "#3c7be8", "yellow": "#ffd23c", "green": "#52c06a", "pink": "#ff8ac8",
                "purple": "#9a5ae8"}
SHIRT_NAMES = list(CROWD_SHIRTS)



def arena_fence():
    """Posts every 5 m and two rails on each side (the look only: the scene's fence colliders are
    separate, wider walls)."""
    parts = []
    for sx, sz, length, along_x in ((0, ARENA_HALF_Z, 2 * ARENA_HALF_X, True), (0, -ARENA_HALF_Z, 2 * ARENA_HALF_X, True),
                                     (ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False),
                                     (-ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False)):
        for y in (0.55, 1.05):
            size = (length, 0.12, 0.08) if along_x else (0.08, 0.12, length)
            parts.append(look("Rail", "Box", "#ffffff", (sx, y, sz), size, shadows=False))
        for i in range(int(length / 5) + 1):
            t = -length / 2 + i * 5
            p = (sx + t, 0.6, sz) if along_x else (sx, 0.6, sz + t)
            parts.append(look("FencePost", "Box", "#ffffff", p, (0.16, 1.2, 0.16), shadows=False))
    return {"name": "ArenaFence", "children": parts}


def grandstand():
    """Three tiers under a roof; the crowd is placed on it by the scene (each fan a little apart)."""
    parts = []
    for tier in range(3):
        parts.append(look("Tier", "Box", "#f4f1e6" if tier % 2 == 0 else "#dfe6f2",
                          (tier * 1.2, 0.4 + tier * 0.6, 0), (1.2, 0.8 + tier * 1.2, 30), shadows=False))
    parts.append(look("Roof", "Box", "#e8403a", (1.5, 5.0, 0), (4.6, 0.2, 31), rotation=(0, 0, -8), shadows=False))
    for z in (-15, 0, 15):
        parts.append(look("Pillar", "Box", "#ffffff", (3.4, 2.6, z), (0.25, 5.2, 0.25), shadows=False))
    return {"name": "Grandstand", "children": parts}


def pennants():
    """Flags along the north fence."""
    parts = []
    for i in range(9):
        parts.append(look("Pennant", "Box", CROWD_SHIRTS[SHIRT_NAMES[i % len(SHIRT_NAMES)]],
                          (-32 + i * 8, 2.2, ARENA_HALF_Z + 1.5), (1.0, 0.7, 0.05), shadows=False))
        parts.append(look("FlagPole", "Box", "#ffffff", (-32.6 + i * 8, 1.4, ARENA_HALF_Z + 1.5), (0.08, 2.8, 0.08),
                          shadows=False))
    return {"name": "Pennants", "children": parts}


def fan(shirt):
    """One of the crowd, standing where it is placed (its feet on the tier)."""
    return {"name": "Fan", "children": [
        look("Fan", "Capsule", CROWD_SHIRTS[shirt], (0, 0.35, 0), (0.45, 0.3, 0.4), shadows=False),
        look("FanHead", "Sphere", "#f2c8a0", (0, 0.9, 0), (0.3, 0.3, 0.3), shadows=False)]}


def ground(loc):
    """Grass around the arena, not under it (a software rasteriser pays for every covered pixel),
    the sand arena and, where the location has one, a lake or the sea beside it."""
    pal = loc["scenery"]
    parts = []
    for x, z, sx, sz in ((0, ARENA_HALF_Z + 70, 260, 140), (0, -ARENA_HALF_Z - 70, 260, 140),
                         (ARENA_HALF_X + 65, 0, 130, 2 * ARENA_HALF_Z), (-ARENA_HALF_X - 65, 0, 130, 2 * ARENA_HALF_Z)):
        parts.append(look("Grass", "Box", pal["grass"], (x, -0.06, z), (sx, 0.1, sz), shadows=False))
    parts.append(look("Sand", "Box", pal["sand"], (0, -0.005, 0), (2 * ARENA_HALF_X, 0.02, 2 * ARENA_HALF_Z),
                      shadows=False))
    if pal["waterX"]:
        parts.append(look("Lake", "Box", "#4ab4ee", (pal["waterX"], -0.02, 0), (60, 0.04, 260), shadows=False))
    return {"name": "Ground", "children": parts}


def crown(colour):
    return look("Crown", "Sphere", colour, (0, 0, 0), (1, 1, 1), shadows=False)


def write_shared(out):
    out.json("templates/scenery/ArenaFence.json", arena_fence())
    out.json("templates/scenery/Grandstand.json", grandstand())
    out.json("templates/scenery/Pennants.json", pennants())
    out.json("templates/scenery/Trunk.json", look("Trunk", "Cylinder", "#8a5a36", (0, 0, 0), (1, 1, 1), shadows=False))
    for shirt in SHIRT_NAMES:
        out.json("templates/scenery/Fan_%s.json" % shirt, fan(shirt))


def write_location(out, loc):
    out.json("templates/scenery/%s/Ground.json" % loc["id"], ground(loc))
    for i, colour in enumerate(loc["scenery"]["crowns"]):
        out.json("templates/scenery/%s/Crown%d.json" % (loc["id"], i), crown(colour))


def _place(template, position, scale=None):
    entry = {"template": template, "position": list(position)}
    if scale:
        entry["scale"] = list(scale)
    return entry


def scenery(loc):
    """The location's scenery root: template copies only. Trees stand in a ring outside the arena,
    clear of the grandstand and the water; the crowd fills the grandstand's three tiers. Both are
    scattered by a generator seeded with the location's id, so a build always places them alike."""
    pal = loc["scenery"]
    rnd = random.Random(loc["id"])
    own = "scenery/%s/" % loc["id"]
    parts = [_place(own + "Ground", (0, 0, 0)), _place("scenery/ArenaFence", (0, 0, 0))]
    placed = 0
    while placed < pal["trees"]:
        x, z = rnd.uniform(-110, 110), rnd.uniform(-120, 120)
        if abs(x) < ARENA_HALF_X + 10 and abs(z) < ARENA_HALF_Z + 10:
            continue
        if pal["waterX"] and abs(x - pal["waterX"]) < 34:
            continue
        h = rnd.uniform(2.5, 4.0)
        r = rnd.uniform(2.2, 3.4)
        parts.append(_place("scenery/Trunk", (x, h / 2, z), (0.5, h / 2, 0.5)))
        parts.append(_place(own + "Crown%d" % (placed % len(pal["crowns"])), (x, h + r * 0.6, z), (r, r * 1.2, r)))
        placed += 1
    parts.append(_place("scenery/Grandstand", (GRANDSTAND_X, 0, 0)))
    for tier in range(3):
        for i in range(14):
            z = -13 + i * 2 + rnd.uniform(-0.3, 0.3)
            shirt = SHIRT_NAMES[(i + tier * 2) % len(SHIRT_NAMES)]
            parts.append(_place("scenery/Fan_" + shirt, (GRANDSTAND_X + tier * 1.2, 0.8 + tier * 1.2, z)))
    parts.append(_place("scenery/Pennants", (0, 0, 0)))
    return {"name": "Scenery", "layer": "scenery", "components": [{"type": "StaticBatchRoot"}], "children": parts}
