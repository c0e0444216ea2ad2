"""The small UI icons (boosters, coins, stars, location badges) as RGBA PNGs. Every icon is a few
bright, flat shapes with a dark outline so a child can tell them apart at a glance; shapes are
painted in order and smoothed by supersampling. A location's badge is drawn from the "badge" of
its definition file.

Coordinates run 0..1 across the icon, y downwards.
"""
import math

from .locations import badge_path

SIZE = 96
SAMPLES = 3  # per axis


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# Shape tests: each returns a function (x, y) -> inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, width):
    """A thick line with round ends (clock hands, the check mark)."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star_points(cx, cy, r_outer, r_inner):
    pts = []
    for i in range(10):
        r = r_outer if i % 2 == 0 else r_inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def grown(points, cx, cy, factor):
    return [(cx + (x - cx) * factor, cy + (y - cy) * factor) for x, y in points]


def render(shapes):
    """shapes: [(inside, colour)], painted in order onto a transparent square."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    for inside, colour in reversed(shapes):
                        if inside(x, y):
                            r += colour[0]
                            g += colour[1]
                            b += colour[2]
                            a += 255
                            break
            if a:
                # Colour averaged over the covered samples only, so edges keep their colour and
                # fade by alpha instead of darkening.
                covered = a // 255
                row += bytes((r // covered, g // covered, b // covered, a // n))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


OUTLINE = rgb("#3a2a1a")


def outlined(inside_outer, inside_inner, colour):
    return [(inside_outer, OUTLINE), (inside_inner, rgb(colour))]


def clock():
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), rgb("#3c9cf0")),
            (circle(0.5, 0.5, 0.33), rgb("#ffffff")),
            (segment(0.5, 0.5, 0.5, 0.27, 0.07), OUTLINE), (segment(0.5, 0.5, 0.66, 0.5, 0.07), OUTLINE),
            (circle(0.5, 0.5, 0.05), rgb("#e8403a"))]


def horseshoe(scale):
    """An upside-down U with white nail dots; scale shrinks it round the centre."""
    def s(v):
        return 0.5 + (v - 0.5) * scale
    cy = s(0.45)

    def shoe(edge):
        top = both(minus(circle(0.5, cy, 0.36 * scale + edge), circle(0.5, cy, 0.17 * scale - edge)),
                   lambda x, y: y <= cy)
        arms = minus(rect(s(0.14) - edge, cy, s(0.86) + edge, s(0.88) + edge),
                     rect(s(0.33) + edge, cy - 1, s(0.67) - edge, 2))
        return lambda x, y: top(x, y) or arms(x, y)
    nails = []
    for a in (200, 240, 300, 340):
        r = math.radians(a)
        nails.append((circle(0.5 + 0.265 * scale * math.cos(r), cy + 0.265 * scale * math.sin(r), 0.035 * scale),
                      rgb("#ffffff")))
    for x in (0.235, 0.765):
        for y in (0.58, 0.76):
            nails.append((circle(s(x), s(y), 0.035 * scale), rgb("#ffffff")))
    return [(shoe(0.04 * scale), OUTLINE), (shoe(0.0), rgb("#ff9a2e"))] + nails


def shield():
    outline = [(0.5, 0.04), (0.92, 0.18), (0.86, 0.62), (0.5, 0.96), (0.14, 0.62), (0.08, 0.18)]
    inner = grown(outline, 0.5, 0.5, 0.88)
    star = star_points(0.5, 0.47, 0.24, 0.1)
    return [(polygon(outline), OUTLINE), (polygon(inner), rgb("#52c06a")),
            (polygon(grown(inner, 0.5, 0.5, 0.8)), rgb("#7ad88c")),
            (polygon(grown(star, 0.5, 0.47, 1.2)), OUTLINE), (polygon(star), rgb("#ffd23c"))]


def coin():
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), rgb("#f5b82e")),
            (ring(0.5, 0.5, 0.29, 0.33), rgb("#d8941c")), (circle(0.5, 0.5, 0.29), rgb("#ffd84a")),
            (both(circle(0.42, 0.4, 0.1), minus(rect(0, 0, 1, 1), circle(0.46, 0.44, 0.1))), rgb("#fff4c0"))]


def star(filled):
    pts = star_points(0.5, 0.53, 0.44, 0.19)
    return [(polygon(grown(pts, 0.5, 0.53, 1.1)), OUTLINE),
            (polygon(pts), rgb("#ffd23c" if filled else "#c8c8d0")),
            (polygon(grown(pts, 0.5, 0.53, 0.55)), rgb("#ffe680" if filled else "#dcdce4"))]


def check_mark():
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), rgb("#52c06a")),
            (segment(0.28, 0.52, 0.44, 0.68, 0.11), rgb("#ffffff")),
            (segment(0.44, 0.68, 0.73, 0.34, 0.11), rgb("#ffffff"))]


def home():
    """A little house: the way back to the start menu."""
    roof = [(0.5, 0.12), (0.92, 0.5), (0.08, 0.5)]
    return [(polygon(grown(roof, 0.5, 0.36, 1.18)), OUTLINE), (rect(0.16, 0.42, 0.84, 0.9), OUTLINE),
            (rect(0.22, 0.46, 0.78, 0.84), rgb("#fff0c8")), (polygon(roof), rgb("#e8503a")),
            (rect(0.42, 0.6, 0.58, 0.84), rgb("#8a5a32")), (circle(0.54, 0.73, 0.02), rgb("#ffd23c"))]


def knocked_bar():
    """Two wings with a red and white bar fallen between them: a fault at a fence."""
    bar = segment(0.2, 0.84, 0.8, 0.66, 0.16)
    stripes = both(segment(0.2, 0.84, 0.8, 0.66, 0.1),
                   lambda x, y: int((x - 0.14) / 0.12) % 2 == 0)
    return [(rect(0.06, 0.12, 0.24, 0.92), OUTLINE), (rect(0.76, 0.12, 0.94, 0.92), OUTLINE),
            (rect(0.1, 0.16, 0.2, 0.88), rgb("#ffffff")), (rect(0.8, 0.16, 0.9, 0.88), rgb("#ffffff")),
            (segment(0.15, 0.3, 0.85, 0.3, 0.05), rgb("#b0b0b8")),
            (bar, OUTLINE), (segment(0.2, 0.84, 0.8, 0.66, 0.1), rgb("#ffffff")), (stripes, rgb("#e8403a"))]


def finish_flag():
    """A chequered flag on a pole: the time to beat before the finish."""
    cloth = rect(0.28, 0.12, 0.88, 0.56)
    checks = both(rect(0.31, 0.15, 0.85, 0.53),
                  lambda x, y: (int((x - 0.31) / 0.135) + int((y - 0.15) / 0.095)) % 2 == 0)
    return [(rect(0.12, 0.06, 0.24, 0.96), OUTLINE), (rect(0.15, 0.09, 0.21, 0.93), rgb("#c8a070")),
            (cloth, OUTLINE), (rect(0.31, 0.15, 0.85, 0.53), rgb("#ffffff")), (checks, rgb("#2a2a30"))]


ARROW_DOWN = [(0.36, 0.06), (0.64, 0.06), (0.64, 0.5), (0.86, 0.5), (0.5, 0.94), (0.14, 0.5), (0.36, 0.5)]


def arrow_down():
    """A fat arrow: the first-ride hints point with it at the button they explain."""
    return [(polygon(grown(ARROW_DOWN, 0.5, 0.5, 1.08)), OUTLINE), (polygon(ARROW_DOWN), rgb("#ffd23c"))]


def steer():
    """Arrows to the left and to the right round a horseshoe-shaped nose: steering."""
    left = [(0.04, 0.5), (0.3, 0.24), (0.3, 0.4), (0.44, 0.4), (0.44, 0.6), (0.3, 0.6), (0.3, 0.76)]
    right = [(1 - x, y) for x, y in left]
    return [(polygon(grown(left, 0.24, 0.5, 1.14)), OUTLINE), (polygon(left), rgb("#3c9cf0")),
            (polygon(grown(right, 0.76, 0.5, 1.14)), OUTLINE), (polygon(right), rgb("#3c9cf0")),
            (circle(0.5, 0.5, 0.1), OUTLINE), (circle(0.5, 0.5, 0.07), rgb("#ffffff"))]


def badge(sky, ground, extra):
    """A round location badge: sky, a ground band and the location's own mark."""
    face = circle(0.5, 0.5, 0.42)
    return ([(circle(0.5, 0.5, 0.46), OUTLINE), (face, rgb(sky))] +
            [(both(face, inside), colour) for inside, colour in extra] +
            [(both(face, rect(0, 0.66, 1, 1)), rgb(ground))])


MARKS = {"circle": lambda v: circle(*v), "rect": lambda v: rect(*v), "polygon": lambda v: polygon([tuple(p) for p in v])}


def location_badge(loc):
    b = loc["badge"]
    marks = []
    for mark in b["marks"]:
        shape = [key for key in mark if key in MARKS]
        if len(shape) != 1:
            raise SystemExit("hoofline-content: %s: a badge mark is one of %s, with a \"colour\"" %
                             (loc["id"], ", ".join(MARKS)))
        marks.append((MARKS[shape[0]](mark[shape[0]]), rgb(mark["colour"])))
    return badge(b["sky"], b["ground"], marks)


def pointing_hand():
    """The tutorial's hand: a cartoon hand pointing up, its fingertip at the top centre, where the
    step it points at is."""
    def hand(grow):
        finger = segment(0.5, 0.1, 0.5, 0.5, 0.17 + 2 * grow)
        palm = rect(0.34 - grow, 0.42 - grow, 0.76 + grow, 0.8 + grow)
        knuckles = [circle(0.6, 0.46, 0.09 + grow), circle(0.69, 0.5, 0.085 + grow), circle(0.73, 0.6, 0.075 + grow)]
        thumb = segment(0.37, 0.66, 0.24, 0.5, 0.15 + 2 * grow)
        heel = circle(0.55, 0.74, 0.21 + grow)
        parts = [finger, palm, thumb, heel] + knuckles
        return lambda x, y: any(p(x, y) for p in parts)
    cuff = rect(0.34, 0.8, 0.76, 0.94)
    return [(hand(0.035), OUTLINE), (rect(0.31, 0.78, 0.79, 0.97), OUTLINE), (hand(0.0), rgb("#ffd6b0")),
            (segment(0.5, 0.16, 0.5, 0.22, 0.07), rgb("#fff0e0")),
            (segment(0.6, 0.5, 0.68, 0.53, 0.02), rgb("#d79a6e")), (segment(0.64, 0.6, 0.72, 0.62, 0.02), rgb("#d79a6e")),
            (cuff, rgb("#5aa0e6"))]


def arrow_up():
    """The tutorial's arrow: hangs below the step and points up at it, its tip at the top centre."""
    pts = [(0.36, 0.96), (0.64, 0.96), (0.64, 0.5), (0.86, 0.5), (0.5, 0.05), (0.14, 0.5), (0.36, 0.5)]
    return [(polygon(grown(pts, 0.5, 0.5, 1.08)), OUTLINE), (polygon(pts), rgb("#f6c453")),
            (polygon([(0.42, 0.9), (0.5, 0.9), (0.5, 0.5), (0.42, 0.5)]), rgb("#ffe48a"))]


def horse_head():
    """The player's horse on the world map: a brown head in profile with a white blaze, looking
    left, on a round yellow marker."""
    head = [(0.62, 0.16), (0.72, 0.26), (0.8, 0.5), (0.78, 0.82), (0.5, 0.84), (0.46, 0.66), (0.26, 0.74),
            (0.14, 0.66), (0.16, 0.52), (0.42, 0.3), (0.52, 0.18)]
    ear = [(0.56, 0.2), (0.6, 0.06), (0.68, 0.22)]
    mane = [(0.62, 0.16), (0.76, 0.24), (0.86, 0.5), (0.84, 0.82), (0.78, 0.82), (0.8, 0.5), (0.72, 0.26)]
    blaze = [(0.44, 0.32), (0.5, 0.3), (0.3, 0.62), (0.24, 0.62)]
    return [(circle(0.5, 0.5, 0.48), OUTLINE), (circle(0.5, 0.5, 0.44), rgb("#ffd23c")),
            (polygon(grown(ear, 0.62, 0.16, 1.35)), OUTLINE), (polygon(grown(head, 0.48, 0.5, 1.08)), OUTLINE),
            (polygon(ear), rgb("#a8612f")), (polygon(head), rgb("#b8733d")), (polygon(mane), rgb("#4a2a17")),
            (polygon(blaze), rgb("#ffffff")), (circle(0.48, 0.4, 0.04), OUTLINE), (circle(0.2, 0.62, 0.025), OUTLINE)]


ICONS = {
    "textures/booster_time.png": clock,
    "textures/booster_obstacle_small.png": lambda: horseshoe(0.72),
    "textures/booster_obstacle_big.png": shield,
    "textures/coin.png": coin,
    "textures/star.png": lambda: star(True),
    "textures/check_mark.png": check_mark,
    "textures/tutorial_hand.png": pointing_hand,
    "textures/tutorial_arrow.png": arrow_up,
    "textures/map_horse.png": horse_head,
    "textures/main_home.png": home,
    "textures/faults.png": knocked_bar,
    "textures/target_time.png": finish_flag,
    "textures/hint_arrow.png": arrow_down,
    "textures/hint_steer.png": steer,
}


def write(out, locations):
    for path, shapes in ICONS.items():
        out.png(path, SIZE, SIZE, lambda shapes=shapes: render(shapes()), alpha=True)
    for loc in locations:
        # The badge's marks are read now, so a broken one is reported even when only listing.
        marks = location_badge(loc)
        out.png(badge_path(loc) + ".png", SIZE, SIZE, lambda marks=marks: render(marks), alpha=True)
