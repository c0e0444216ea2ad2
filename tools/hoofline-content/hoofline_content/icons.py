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


def cross_mark():
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), rgb("#e8503a")),
            (segment(0.33, 0.33, 0.67, 0.67, 0.12), rgb("#ffffff")),
            (segment(0.67, 0.33, 0.33, 0.67, 0.12), rgb("#ffffff"))]


def padlock():
    """Locked: a gold padlock with a steel shackle, beside the word for a child who cannot read it."""
    def arch(r0, r1):
        return both(ring(0.5, 0.4, r0, r1), rect(0, 0, 1, 0.4))
    def shackle(r0, r1):
        return [(arch(r0, r1), None), (rect(0.5 - r1, 0.4, 0.5 - r0, 0.56), None),
                (rect(0.5 + r0, 0.4, 0.5 + r1, 0.56), None)]
    outline = [(inside, OUTLINE) for inside, _ in shackle(0.11, 0.27)]
    steel = [(inside, rgb("#c3ccd4")) for inside, _ in shackle(0.15, 0.23)]
    keyhole = [(circle(0.5, 0.64, 0.065), OUTLINE),
               (polygon([(0.46, 0.66), (0.54, 0.66), (0.565, 0.8), (0.435, 0.8)]), OUTLINE)]
    return (outline + steel + [(rect(0.12, 0.46, 0.88, 0.93), OUTLINE), (rect(0.16, 0.5, 0.84, 0.89), rgb("#f2b632")),
                               (rect(0.16, 0.5, 0.84, 0.56), rgb("#ffd86a"))] + keyhole)


def disk():
    """The save symbol: a floppy disk."""
    body = polygon([(0.16, 0.14), (0.72, 0.14), (0.86, 0.28), (0.86, 0.86), (0.16, 0.86)])
    return [(polygon([(0.11, 0.09), (0.74, 0.09), (0.91, 0.26), (0.91, 0.91), (0.11, 0.91)]), OUTLINE),
            (body, rgb("#4a8fe0")), (rect(0.30, 0.14, 0.66, 0.38), rgb("#e8eef8")),
            (rect(0.54, 0.18, 0.62, 0.34), rgb("#3a2a1a")), (rect(0.26, 0.54, 0.76, 0.86), rgb("#ffffff"))]


def trash():
    """Remove everything: a bin with a lid."""
    return [(rect(0.18, 0.16, 0.82, 0.30), OUTLINE), (rect(0.40, 0.08, 0.60, 0.18), OUTLINE),
            (polygon([(0.20, 0.28), (0.80, 0.28), (0.73, 0.92), (0.27, 0.92)]), OUTLINE),
            (rect(0.22, 0.19, 0.78, 0.27), rgb("#9aa4ae")),
            (polygon([(0.25, 0.32), (0.75, 0.32), (0.69, 0.88), (0.31, 0.88)]), rgb("#c3ccd4")),
            (rect(0.36, 0.40, 0.41, 0.80), rgb("#7d8790")), (rect(0.475, 0.40, 0.525, 0.80), rgb("#7d8790")),
            (rect(0.59, 0.40, 0.64, 0.80), rgb("#7d8790"))]


def posts_and(parts):
    """An obstacle seen from the front: two yellow wing posts and what stands between them."""
    return ([(rect(0.10, 0.18, 0.24, 0.90), OUTLINE), (rect(0.76, 0.18, 0.90, 0.90), OUTLINE),
             (rect(0.13, 0.21, 0.21, 0.87), rgb("#ffd23c")), (rect(0.79, 0.21, 0.87, 0.87), rgb("#ffd23c"))]
            + parts + [(rect(0.04, 0.88, 0.96, 0.94), rgb("#8cc866"))])


def bar(y, colour="#e8403a"):
    return [(rect(0.16, y - 0.05, 0.84, y + 0.05), OUTLINE), (rect(0.18, y - 0.03, 0.82, y + 0.03), rgb(colour))]


def obstacle_icon(kind):
    if kind == "vertical":
        return posts_and(bar(0.40))
    if kind == "oxer":
        return posts_and(bar(0.36) + bar(0.56, "#346ee8"))
    if kind == "wall":
        bricks = [(rect(0.20, 0.46, 0.80, 0.88), OUTLINE), (rect(0.22, 0.48, 0.78, 0.86), rgb("#d9653a"))]
        bricks += [(rect(0.22, y, 0.78, y + 0.02), OUTLINE) for y in (0.60, 0.73)]
        return posts_and(bricks)
    if kind == "water":
        return ([(polygon([(0.02, 0.70), (0.98, 0.70), (0.90, 0.94), (0.10, 0.94)]), OUTLINE),
                 (polygon([(0.06, 0.73), (0.94, 0.73), (0.87, 0.91), (0.13, 0.91)]), rgb("#46a8f0"))]
                + bar(0.52) + [(rect(0.12, 0.30, 0.22, 0.70), OUTLINE), (rect(0.78, 0.30, 0.88, 0.70), OUTLINE),
                               (rect(0.14, 0.32, 0.20, 0.68), rgb("#ffd23c")),
                               (rect(0.80, 0.32, 0.86, 0.68), rgb("#ffd23c"))])
    # The start point: the green pad with the arrow the horse sets off along.
    return [(circle(0.5, 0.55, 0.42), OUTLINE), (circle(0.5, 0.55, 0.38), rgb("#52c06a")),
            (polygon([(0.5, 0.22), (0.74, 0.52), (0.58, 0.52), (0.58, 0.82), (0.42, 0.82), (0.42, 0.52),
                      (0.26, 0.52)]), rgb("#ffffff"))]


def video_play():
    """A red round button with a white play triangle: a video to watch."""
    tri = [(0.4, 0.3), (0.72, 0.5), (0.4, 0.7)]
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), rgb("#e8403a")),
            (polygon(tri), rgb("#ffffff"))]


def gift():
    """A wrapped present: something new, or coins given back."""
    return [(rect(0.12, 0.38, 0.88, 0.92), OUTLINE), (rect(0.16, 0.42, 0.84, 0.88), rgb("#52a0e8")),
            (rect(0.08, 0.26, 0.92, 0.42), OUTLINE), (rect(0.12, 0.3, 0.88, 0.4), rgb("#7ab8f0")),
            (rect(0.44, 0.26, 0.56, 0.92), rgb("#ffd23c")),
            (circle(0.38, 0.2, 0.1), rgb("#ffd23c")), (circle(0.62, 0.2, 0.1), rgb("#ffd23c"))]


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
    "textures/cross_mark.png": cross_mark,
    "textures/padlock.png": padlock,
    "textures/editor_save.png": disk,
    "textures/editor_delete_all.png": trash,
    "textures/tutorial_hand.png": pointing_hand,
    "textures/tutorial_arrow.png": arrow_up,
    "textures/map_horse.png": horse_head,
    "textures/main_home.png": home,
    "textures/faults.png": knocked_bar,
    "textures/target_time.png": finish_flag,
    "textures/video_play.png": video_play,
    "textures/gift.png": gift,
    "textures/hint_arrow.png": arrow_down,
    "textures/hint_steer.png": steer,
}
for _kind in ("spawn", "vertical", "oxer", "wall", "water"):
    ICONS["textures/editor_%s.png" % _kind] = (lambda k=_kind: obstacle_icon(k))


def write(out, locations):
    for path, shapes in ICONS.items():
        out.png(path, SIZE, SIZE, lambda shapes=shapes: render(shapes()), alpha=True)
    for loc in locations:
        # The badge's marks are read now, so a broken one is reported even when only listing.
        marks = location_badge(loc)
        out.png(badge_path(loc) + ".png", SIZE, SIZE, lambda marks=marks: render(marks), alpha=True)
