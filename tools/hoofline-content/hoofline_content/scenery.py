"""The scenery round every arena: grass, the sand arena, white fences, trees, a grandstand with
its crowd and pennants. All of it is static, so the scene's StaticBatchRoot merges it into one
mesh per colour; only moving things cast shadows, so none of it does.

What every location shares is a template below templates/scenery/ (the grandstand, the
pennants, a trunk, a fan in each shirt colour); what a location's own palette colours is a
template below templates/scenery/<location>/ (its ground, its arena fence, its two tree crowns,
and the decor of its kind). The scene places them: one entry per template copy, the trees and fans each at their
own place and size.

Each location looks like its own place by its scenery "kind": a meadow has flower patches, hay
bales and rolling hills; a lake has a sandy shore with reeds, lily pads and a jetty; a forest has
firs close round the arena, bushes and a dirt path into the woods; a beach has sand for grass,
the sea with a shallow band and foam, dunes, palms and sunshades. Each kind has its own weather
too (sky, haze, shade), which a location's palette may override ("sky", "fog", "ambient").
"""
import math
import random

from .look import look

ARENA_HALF_X = 35.0
ARENA_HALF_Z = 45.0
# The grandstand on the east side, facing the arena (-x).
GRANDSTAND_X = ARENA_HALF_X + 6
CROWD_SHIRTS = {"red": "#e8403a", "blue": "#3c7be8", "yellow": "#ffd23c", "green": "#52c06a", "pink": "#ff8ac8",
                "purple": "#9a5ae8"}
SHIRT_NAMES = list(CROWD_SHIRTS)



FENCE = {"meadow": "#ffffff", "lake": "#ffffff", "forest": "#a8764a", "beach": "#8fd3f0"}


def arena_fence(colour="#ffffff"):
    """Posts every 5 m and two rails on each side (the look only: the scene's fence colliders are
    separate, wider walls), painted in the location's own colour."""
    parts = []
    for sx, sz, length, along_x in ((0, ARENA_HALF_Z, 2 * ARENA_HALF_X, True), (0, -ARENA_HALF_Z, 2 * ARENA_HALF_X, True),
                                     (ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False),
                                     (-ARENA_HALF_X, 0, 2 * ARENA_HALF_Z, False)):
        for y in (0.55, 1.05):
            size = (length, 0.12, 0.08) if along_x else (0.08, 0.12, length)
            parts.append(look("Rail", "Box", colour, (sx, y, sz), size, shadows=False))
        for i in range(int(length / 5) + 1):
            t = -length / 2 + i * 5
            p = (sx + t, 0.6, sz) if along_x else (sx, 0.6, sz + t)
            parts.append(look("FencePost", "Box", colour, p, (0.16, 1.2, 0.16), shadows=False))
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
        look("Fan", "CapsuleLow", CROWD_SHIRTS[shirt], (0, 0.35, 0), (0.45, 0.3, 0.4), shadows=False),
        look("FanHead", "SphereLow", "#f2c8a0", (0, 0.9, 0), (0.3, 0.3, 0.3), shadows=False)]}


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
        if pal.get("kind") == "beach":
            # The sea reaches the horizon: its near edge where a lake's would be.
            side = 1 if pal["waterX"] > 0 else -1
            parts.append(look("Sea", "Box", "#2f9fe0", (pal["waterX"] + side * 70, -0.02, 0), (200, 0.04, 320),
                              shadows=False))
        else:
            parts.append(look("Lake", "Box", "#4ab4ee", (pal["waterX"], -0.02, 0), (60, 0.04, 260), shadows=False))
    return {"name": "Ground", "children": parts}


WEATHER = {
    "meadow": {"sky": "#8ccaf2", "fog": "#cfe8f8", "ambient": "#8a8f9c", "sun": "#fff6e6", "fogStart": 60},
    "lake": {"sky": "#a3d8f7", "fog": "#dcf0fb", "ambient": "#8c98a8", "sun": "#fffaf0", "fogStart": 55},
    "forest": {"sky": "#a8cdd6", "fog": "#b4d2bf", "ambient": "#7c9080", "sun": "#fff0d2", "fogStart": 30},
    "beach": {"sky": "#62bff6", "fog": "#e2f4fc", "ambient": "#9c9a92", "sun": "#fff4d8", "fogStart": 70},
}


def kind(loc):
    k = loc["scenery"].get("kind", "meadow")
    if k not in WEATHER:
        raise SystemExit("hoofline-content: %s: scenery \"kind\" is one of %s, not '%s'" %
                         (loc["id"], ", ".join(WEATHER), k))
    return k


def weather(loc):
    w = dict(WEATHER[kind(loc)])
    for key in ("sky", "fog", "ambient"):
        if key in loc["scenery"]:
            w[key] = loc["scenery"][key]
    return w


def _outside_arena(rnd, near, far, margin=3.0):
    """A point on the grass round the arena: between `near` and `far` metres beyond its fence."""
    while True:
        x = rnd.uniform(-ARENA_HALF_X - far, ARENA_HALF_X + far)
        z = rnd.uniform(-ARENA_HALF_Z - far, ARENA_HALF_Z + far)
        dx, dz = abs(x) - ARENA_HALF_X, abs(z) - ARENA_HALF_Z
        beyond = max(dx, dz)
        if near + margin <= beyond <= far and not (x > ARENA_HALF_X and abs(z) < 18):  # not the grandstand
            return x, z


def _meadow(rnd, pal):
    parts = []
    flowers = ["#ff8ac8", "#ffffff", "#ffd23c"]
    for i in range(150):
        x, z = _outside_arena(rnd, 1, 40)
        parts.append(look("Flower", "Box", flowers[i % 3], (x, 0.12, z), (0.3, 0.24, 0.3), shadows=False))
    for x, z in ((-ARENA_HALF_X - 6, ARENA_HALF_Z - 4), (-ARENA_HALF_X - 8, -ARENA_HALF_Z + 6),
                 (-ARENA_HALF_X - 5, 12), (ARENA_HALF_X + 5, ARENA_HALF_Z + 6)):
        parts.append(look("HayBale", "CylinderLow", "#e8c860", (x, 0.6, z), (1.2, 0.8, 1.2), rotation=(0, 0, 90),
                          shadows=False))
    for a in range(0, 360, 45):
        r = math.radians(a + rnd.uniform(-10, 10))
        parts.append(look("Hill", "SphereLow", "#8fd06a", (math.sin(r) * 175, -8, math.cos(r) * 185),
                          (rnd.uniform(80, 110), rnd.uniform(26, 34), 60), rotation=(0, a, 0), shadows=False))
    return parts


def _lake(rnd, pal):
    wx = pal["waterX"] or -75
    side = 1 if wx > 0 else -1
    near_edge = wx - side * 30  # the lake's edge towards the arena
    parts = [look("Shore", "Box", "#ecd39a", (wx, -0.03, 0), (70, 0.04, 270), shadows=False)]
    for i in range(110):
        z = rnd.uniform(-120, 120)
        x = near_edge + side * rnd.uniform(0.3, 2.5)
        h = rnd.uniform(0.8, 1.5)
        parts.append(look("Reed", "Box", "#5f9a3c" if i % 3 else "#7aae48", (x, h / 2, z), (0.09, h, 0.09),
                          rotation=(rnd.uniform(-8, 8), 0, rnd.uniform(-8, 8)), shadows=False))
        if i % 3 == 0:
            parts.append(look("Cattail", "CapsuleLow", "#7a4a2a", (x, h + 0.12, z), (0.13, 0.18, 0.13), shadows=False))
    for _ in range(24):
        parts.append(look("LilyPad", "CylinderLow", "#4fae4a", (near_edge + side * rnd.uniform(4, 20), 0.03,
                                                             rnd.uniform(-60, 60)), (1.0, 0.02, 1.0), shadows=False))
    # A jetty out into the lake, beside the arena.
    for i in range(9):
        parts.append(look("Plank", "Box", "#b07a48", (near_edge + side * (i * 1.2 - 1), 0.25, 20),
                          (1.1, 0.12, 3.2), shadows=False))
    for i in (0, 4, 8):
        for dz in (-1.4, 1.4):
            parts.append(look("JettyPost", "Box", "#8a5a36", (near_edge + side * (i * 1.2 - 1), 0.1, 20 + dz),
                              (0.2, 0.8, 0.2), shadows=False))
    return parts


def _forest(rnd, pal):
    parts = []
    for i in range(46):
        x, z = _outside_arena(rnd, 4, 28)
        if abs(x) < 4:  # the path runs north from the arena's middle
            continue
        h = rnd.uniform(5, 8)
        r = rnd.uniform(1.4, 2.0)
        parts.append(look("FirTrunk", "CylinderLow", "#6e4a2e", (x, 0.8, z), (0.35, 0.8, 0.35), shadows=False))
        parts.append(look("Fir", "CapsuleLow", "#2f7a3c" if i % 2 else "#286b34", (x, 1.2 + h / 2, z),
                          (2 * r, h / 2, 2 * r), shadows=False))
    for _ in range(30):
        x, z = _outside_arena(rnd, 1, 14)
        s = rnd.uniform(1.0, 1.8)
        parts.append(look("Bush", "SphereLow", "#3f8f44", (x, s * 0.3, z), (s * 1.4, s, s * 1.2), shadows=False))
    # A dirt path from the arena's north side into the woods, winding a little.
    z, x = ARENA_HALF_Z + 1, 0.0
    for i in range(14):
        nx = x + rnd.uniform(-1.2, 1.2)
        yaw = math.degrees(math.atan2(nx - x, 6))
        parts.append(look("Path", "Box", "#a8865a", ((x + nx) / 2, -0.004, z + 3), (3.6, 0.02, 6.4),
                          rotation=(0, yaw, 0), shadows=False))
        x, z = nx, z + 6
    return parts


def _beach(rnd, pal):
    wx = pal["waterX"] or 80
    side = 1 if wx > 0 else -1
    edge = wx - side * 30
    parts = [look("Shallow", "Box", "#7fd6f2", (edge + side * 6, -0.015, 0), (12, 0.04, 260), shadows=False),
             look("Foam", "Box", "#ffffff", (edge + side * 0.2, -0.01, 0), (1.0, 0.04, 260), shadows=False)]
    for _ in range(9):
        x, z = _outside_arena(rnd, 14, 70)
        if x * side > ARENA_HALF_X:
            x = -x
        parts.append(look("Dune", "SphereLow", "#ead08e", (x, -1.2, z), (rnd.uniform(18, 28), 5, rnd.uniform(12, 18)),
                          rotation=(0, rnd.uniform(0, 180), 0), shadows=False))
    for _ in range(14):
        x, z = _outside_arena(rnd, 5, 40)
        if x * side > ARENA_HALF_X:
            continue
        lean = rnd.uniform(-12, 12)
        parts.append(look("PalmTrunk", "CylinderLow", "#a07850", (x, 2.2, z), (0.4, 2.3, 0.4), rotation=(lean, 0, lean),
                          shadows=False))
        top = (x + math.sin(math.radians(-lean)) * 2.2, 4.5, z + math.sin(math.radians(lean)) * 2.2)
        for a in range(0, 360, 72):
            r = math.radians(a)
            parts.append(look("PalmLeaf", "SphereLow", "#4fb04a", (top[0] + math.sin(r) * 1.3, top[1] - 0.2,
                                                               top[2] + math.cos(r) * 1.3),
                              (2.8, 0.25, 0.9), rotation=(0, a + 90, -18), shadows=False))
    for i in range(5):
        x, z = edge - side * rnd.uniform(6, 12), -60 + i * 30 + rnd.uniform(-4, 4)
        parts.append(look("ShadePole", "CylinderLow", "#ffffff", (x, 1.2, z), (0.1, 1.2, 0.1), shadows=False))
        parts.append(look("Shade", "SphereLow", ["#e8403a", "#ffd23c", "#3c7be8"][i % 3], (x, 2.4, z), (3.0, 0.7, 3.0),
                          shadows=False))
    return parts


DECOR = {"meadow": _meadow, "lake": _lake, "forest": _forest, "beach": _beach}


def decor(loc):
    rnd = random.Random(loc["id"] + " decor")
    return {"name": "Decor", "children": DECOR[kind(loc)](rnd, loc["scenery"])}


def crown(colour):
    return look("Crown", "SphereLow", colour, (0, 0, 0), (1, 1, 1), shadows=False)


def write_shared(out):
    out.json("templates/scenery/Grandstand.json", grandstand())
    out.json("templates/scenery/Pennants.json", pennants())
    out.json("templates/scenery/Trunk.json", look("Trunk", "CylinderLow", "#8a5a36", (0, 0, 0), (1, 1, 1), shadows=False))
    for shirt in SHIRT_NAMES:
        out.json("templates/scenery/Fan_%s.json" % shirt, fan(shirt))


def write_location(out, loc):
    out.json("templates/scenery/%s/Ground.json" % loc["id"], ground(loc))
    out.json("templates/scenery/%s/Decor.json" % loc["id"], decor(loc), compact=True)
    out.json("templates/scenery/%s/ArenaFence.json" % loc["id"],
             arena_fence(loc["scenery"].get("fence", FENCE[kind(loc)])))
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
    parts = [_place(own + "Ground", (0, 0, 0)), _place(own + "Decor", (0, 0, 0)),
             _place(own + "ArenaFence", (0, 0, 0))]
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
