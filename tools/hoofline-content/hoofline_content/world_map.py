"""The world map's picture (textures/world_map.png) and the trail of footprints between the
locations' markers, both drawn from the location files: each location's `worldMap.position`
(reference pixels from the map's centre, y up) and its scenery kind decide what the land round
its marker looks like: a meadow with flowers, a lake with a shore, a forest, a beach by the sea.

The picture is small (a quarter of the map's size) and painted with soft edges, so the
game's linear filter enlarges it into a soft, drawn look; the trail's dots are UI images, sharp
at every window size.
"""
import math
import random



from .paint import mix as _mix
from .paint import rgb
from .paint import smooth as _smooth

MAP_W, MAP_H = 1000, 600
SCALE = 4  # map reference pixels per picture pixel
PIC_W, PIC_H = MAP_W // SCALE, MAP_H // SCALE

SEA = rgb("#58b6e8")
SEA_DEEP = rgb("#3f9bd6")
FOAM = rgb("#e8f6ff")
SAND = rgb("#f0d898")
GRASS = rgb("#9fd67a")
GRASS_DARK = rgb("#7cc15e")
FOREST = rgb("#3f8f4a")
FOREST_DARK = rgb("#2f7a3c")
FLOWERS = [rgb("#ff8ac8"), rgb("#ffffff"), rgb("#ffd23c")]
PATH = "#fff4d6"


def _kind(loc):
    return loc["scenery"].get("kind", "meadow")


def _centre(loc):
    """The marker's centre in picture pixels (x right, y down)."""
    x, y = loc["worldMap"]["position"]
    return ((MAP_W / 2 + x) / SCALE, (MAP_H / 2 - y) / SCALE)


def _paint(features, sea_x, forest_centres, meadow_centres):
    pixels = [[None] * PIC_W for _ in range(PIC_H)]
    for py in range(PIC_H):
        for px in range(PIC_W):
            x, y = px + 0.5, py + 0.5
            c = _mix(GRASS, GRASS_DARK,
                     0.5 + 0.5 * math.sin(x * 0.07 + math.sin(y * 0.05) * 2) * math.sin(y * 0.06))
            for fx, fy in meadow_centres:
                d = math.hypot((x - fx) / 70, (y - fy) / 60)
                c = _mix(c, rgb("#b6e08a"), 0.6 * (1 - _smooth(0.6, 1.0, d)))
            for fx, fy in forest_centres:
                d = math.hypot((x - fx) / 62, (y - fy) / 56)
                c = _mix(c, rgb("#6fae5a"), 1 - _smooth(0.7, 1.05, d))
            if sea_x is not None:
                shore = sea_x + 6 * math.sin(y * 0.11) + 3 * math.sin(y * 0.31)
                c = _mix(c, SAND, _smooth(-16, -12, x - shore))
                water = _smooth(-1, 1, x - shore)
                sea = _mix(SEA, SEA_DEEP, _smooth(10, 40, x - shore))
                foam = 1 - _smooth(0, 3, abs(x - shore - 2))
                c = _mix(c, _mix(sea, FOAM, foam * 0.8), water)
            pixels[py][px] = c
    for kind, fx, fy, a, b in features:
        x0, x1 = int(fx - a - 8), int(fx + a + 8)
        y0, y1 = int(fy - (b or a) - 8), int(fy + (b or a) + 8)
        for py in range(max(0, y0), min(PIC_H, y1 + 1)):
            for px in range(max(0, x0), min(PIC_W, x1 + 1)):
                x, y = px + 0.5, py + 0.5
                c = pixels[py][px]
                if kind == "lake":
                    d = math.hypot((x - fx) / a, (y - fy) / b)
                    c = _mix(c, SAND, 1 - _smooth(1.1, 1.25, d))
                    c = _mix(c, _mix(SEA, SEA_DEEP, _smooth(0.2, 0.9, 1 - d)), 1 - _smooth(0.95, 1.02, d))
                    # Reeds along the north shore.
                    if 0.98 < d < 1.12 and y < fy and int(x) % 5 == 0:
                        c = _mix(c, rgb("#4f8f3a"), 0.8)
                elif kind == "tree":
                    d = math.hypot(x - fx, (y - fy) * 1.1)
                    shadow = math.hypot(x - fx - 1.2, (y - fy - 1.8) * 1.1)
                    c = _mix(c, rgb("#2d5e30"), 0.5 * (1 - _smooth(a - 0.8, a + 0.6, shadow)))
                    crown = _mix(FOREST, FOREST_DARK, _smooth(-a, a, (x - fx) + (y - fy)))
                    c = _mix(c, crown, 1 - _smooth(a - 0.8, a + 0.4, d))
                elif kind == "flower":
                    d = math.hypot(x - fx, y - fy)
                    c = _mix(c, FLOWERS[a], 1 - _smooth(0.6, 1.3, d))
                pixels[py][px] = c
    return [bytes(int(round(max(0, min(255, v)))) for c in row for v in c) for row in pixels]


def _curve(points, samples=24):
    """A Catmull-Rom curve through the points (ends repeated), as a list of points."""
    if len(points) < 2:
        return list(points)
    ext = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for s in range(samples):
            t = s / samples
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t * t * t) for k in range(2)))
    out.append(points[-1])
    return out


def trail(locations, spacing=26.0, clear=(80, 90)):
    """The dots of the trail between the markers (reference pixels from the map's centre), left
    out under the markers themselves."""
    centres = [tuple(loc["worldMap"]["position"]) for loc in locations]
    line = _curve(centres)
    dots, carried = [], 0.0
    for (ax, ay), (bx, by) in zip(line, line[1:]):
        length = math.hypot(bx - ax, by - ay)
        s = spacing - carried
        while s <= length:
            x, y = ax + (bx - ax) * s / length, ay + (by - ay) * s / length
            if all(abs(x - cx) > clear[0] or abs(y - cy) > clear[1] for cx, cy in centres):
                dots.append((round(x, 1), round(y, 1)))
            s += spacing
        carried = length - (s - spacing)
    return [{"name": "Trail%d" % i, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [x, y],
         "sizeDelta": [14, 14]},
        {"type": "Image", "sprite": "ui_round", "imageType": "Sliced", "color": PATH, "raycastTarget": False}]}
        for i, (x, y) in enumerate(dots)]


def write(out, locations):
    out.png("textures/world_map.png", PIC_W, PIC_H, lambda: _paint(*_features(locations)), alpha=False)


def _features(locations):
    rnd = random.Random("world map")
    features = []
    for loc in locations:
        cx, cy = _centre(loc)
        kind = _kind(loc)
        if kind == "lake":
            features.append(("lake", cx + 8, cy - 36, 36, 13))
        elif kind == "forest":
            for _ in range(80):
                a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.random()) * 48
                tx, ty = cx + r * math.cos(a) * 1.1, cy + r * math.sin(a) * 0.9
                if abs(tx - cx) < 24 and abs(ty - cy) < 28:
                    continue  # the marker stands in a clearing
                features.append(("tree", tx, ty, rnd.uniform(3.5, 6.0), 0))
        elif kind == "meadow":
            for _ in range(90):
                features.append(("flower", cx + rnd.uniform(-60, 60), cy + rnd.uniform(-55, 55),
                                 rnd.randrange(len(FLOWERS)), 0))
    sea_x = None
    for loc in locations:
        if _kind(loc) == "beach":
            sea_x = _centre(loc)[0] + 30
    forest = [_centre(loc) for loc in locations if _kind(loc) == "forest"]
    meadow = [_centre(loc) for loc in locations if _kind(loc) == "meadow"]
    return features, sea_x, forest, meadow
