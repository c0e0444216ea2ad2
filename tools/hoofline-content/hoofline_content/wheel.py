"""The wheel of fortune's screen, defined once from content/data/wheel.json: the disc painted with
one coloured segment per reward (the jackpot's golden), the rim with its lights, the pointer, the
segment icons, the won-reward list, the collect and video buttons, the "swing me" hand, the
next-free-spin clock, and the stable screen's wheel button. The screen sits left of the booster
panel (templates/ui/WheelOfFortune.json; the UI root places it just before the panel).

Layout is in reference pixels of the 1280 x 720 canvas. The disc's segment i is centred i
segment-widths clockwise from the top, which is where the wheel's logic puts it.
"""
import math

from . import icons
from .common import load_json
from .ui_parts import full_rect, rect

INK = "#3b2a1a"
DISC = 440
DISC_POS = (-130, 30)   # from the screen centre: left of the booster panel
DISC_TEXTURE = 256


def image(sprite=None, color="#ffffff", raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def node(name, components, children=(), oid=None, active=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    return o


def text(name, anchor, pos, size, font=30, color=INK, loca=None, oid=None, bold=True):
    comps = [rect(anchor, pos, size),
             {"type": "Text", "fontSize": font, "alignment": "MiddleCenter", "color": color, "raycastTarget": False}]
    if bold:
        comps[1]["font"] = "fonts/DejaVuSans-Bold.ttf"
    if loca:
        comps.append({"type": "LocaText", "id": loca})
    comps.append({"type": "Outline", "effectColor": "#3b2a1aa0", "effectDistance": [2, -2]})
    return node(name, comps, oid=oid)


def icon_button(name, oid, sprite, colour, pos, size, loca=None, active=True, anchor=(0.5, 0.5)):
    """A big round-cornered button with an icon a child knows, and a word for those who read."""
    icon_size = min(size[1] - 16, 84)
    children = [node("Icon", [rect((0, 0.5), (icon_size / 2 + 14, 0), (icon_size, icon_size)), image(sprite)])]
    if loca:
        label = text("Label", (0, 0), (icon_size / 2 + 10, 0), (-icon_size - 30, 0), 28, "#ffffff", loca)
        label["components"][0]["anchorMax"] = [1, 1]
        children.append(label)
    return node(name, [rect(anchor, pos, size), image("wheel_button", colour, True), {"type": "Button"}],
                children, oid=oid, active=active)


def segments(table):
    out = []
    for s in table["segments"]:
        out.append({"hint": s.get("hint", ""), "isJackpot": bool(s.get("jackpot", False)), "icon": s["icon"],
                    "itemRewards": [{"id": i["id"], "count": i["count"], "icon": i.get("icon", "")}
                                    for i in s.get("items", [])],
                    "poolRewards": [{"poolID": p["poolID"], "numItems": p["numItems"],
                                     "itemsPerEntry": p["itemsPerEntry"]} for p in s.get("pools", [])]})
    return out


def check(table):
    segs = table.get("segments") or []
    if len(segs) < 2:
        raise SystemExit("hoofline-content: data/wheel.json: the wheel needs two segments or more")
    pools = {p["id"] for p in table.get("pools", [])}
    for i, s in enumerate(segs):
        for p in s.get("pools", []):
            if p["poolID"] not in pools:
                raise SystemExit("hoofline-content: data/wheel.json: segment %d draws from unknown pool '%s'" %
                                 (i, p["poolID"]))
        if not s.get("items") and not s.get("pools"):
            raise SystemExit("hoofline-content: data/wheel.json: segment %d pays nothing" % i)


def wheel_panel(table):
    n = len(table["segments"])
    spin = table["spin"]
    radius = DISC / 2
    segment_template = node("Segment", [rect((0.5, 0.5), (0, 0), (DISC, DISC)),
                                        {"type": "WheelOfFortuneEntry", "icon": "wofSegmentIcon"}],
                            [node("Icon", [rect((0.5, 0.5), (0, radius * 0.66), (86, 86)), image()],
                                  oid="wofSegmentIcon")], oid="wofSegment", active=False)
    disc = node("Disc", [rect((0.5, 0.5), (0, 0), (DISC, DISC)), image("wheel_disc", raycast=True)],
                [segment_template,
                 node("Hub", [rect((0.5, 0.5), (0, 0), (96, 96)), image("wheel_hub", raycast=True)])],
                oid="wofDisc")

    def light(name, oid, colour):
        return node(name, [rect((0.5, 0.5), (0, 0), (DISC + 60, DISC + 60))],
                    [node("Bulb", [rect((0.5, 0.5), (0, radius + 15), (22, 22)), image("wheel_bulb", colour)])],
                    oid=oid, active=False)

    rim = node("Rim", [rect((0.5, 0.5), (0, 0), (DISC + 64, DISC + 64)), image("wheel_ring")],
               [light("LightA", "wofLightA", "#fff6a0"), light("LightB", "wofLightB", "#ff8ac8")])
    pointer = node("Pointer", [rect((0.5, 0.5), (0, radius + 18), (64, 74)), image("wheel_pointer")])
    swing_hint = node("SwingHint", [rect((0.5, 0.5), (radius * 0.78, -radius * 0.62), (150, 150))], [
        node("Arrow", [rect((0.5, 0.5), (0, 0), (150, 150)), image("wheel_swing")]),
        node("Hand", [rect((0.5, 0.5), (10, -14), (90, 90)), image("care_hand")]),
    ], oid="wofSwingHint", active=False)
    next_free = node("NextFree", [rect((0.5, 0.5), (0, 0), (300, 150)), image("wheel_button", "#ffffffe8")], [
        node("Clock", [rect((0, 0.5), (62, 0), (96, 96)), image("wheel_wait")]),
        text("Time", (0.5, 0.5), (46, 0), (190, 60), 36, "#ffffff", oid="wofNextFreeText"),
    ], oid="wofNextFree", active=False)
    won_icon = node("WonIcon", [rect((0.5, 0.5), (0, 0), (130, 130)), image()], oid="wofRewardIcon", active=False)
    board = node("Board", [rect((0.5, 0.5), DISC_POS, (DISC + 80, DISC + 80))],
                 [rim, disc, pointer, won_icon, next_free, swing_hint])

    reward_line = node("Line", [rect((0.5, 0.5), (0, 0), (210, 76)), image("wheel_button", "#fff4d6"),
                                {"type": "LayoutElement", "preferredWidth": 210, "preferredHeight": 76},
                                {"type": "WheelRewardEntry", "prefixCount": "x ", "txtCount": "wofLineCount",
                                 "imgIcon": "wofLineIcon"}],
                       [node("Icon", [rect((0, 0.5), (44, 0), (64, 64)), image()], oid="wofLineIcon"),
                        text("Count", (0, 0.5), (140, 0), (120, 60), 32, "#ffffff", oid="wofLineCount")],
                       oid="wofLine", active=False)
    rewards = node("Rewards", [rect((0, 0.5), (130, 40), (220, 420)),
                               {"type": "VerticalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter",
                                "childForceExpandWidth": False, "childForceExpandHeight": False}],
                   [reward_line])
    collect = icon_button("CollectButton", "wofCollect", "check_mark", "#52c06a", (DISC_POS[0], -300), (300, 96),
                          "WHEEL_COLLECT", active=False)
    retry = icon_button("VideoButton", "wofRetry", "wheel_video", "#3c7be8", (DISC_POS[0], -300), (360, 96),
                        "WHEEL_VIDEO_SPIN", active=False)
    close = node("CloseButton", [rect((0, 1), (64, -64), (96, 96)), image("wheel_close", raycast=True),
                                 {"type": "Button"}], oid="wofClose")
    title = text("Title", (0.5, 1), (DISC_POS[0], -34), (600, 56), 36, "#ffffff", "WHEEL_TITLE")

    wheel = {"type": "WheelOfFortune", "rewardPools": [
        {"id": p["id"], "entries": [{"id": e["id"], "icon": e["icon"]} for e in p["entries"]]}
        for p in table["pools"]], "rewards": segments(table),
        "entryTemplate": "wofSegment", "lightTemplate": "wofLightA", "lightTemplate2": "wofLightB",
        "rewardTemplate": "wofLine", "rectTransWheel": "wofDisc", "btnClose": "wofClose",
        "rewardIcon": "wofRewardIcon", "buttonCollect": "wofCollect", "buttonRetry": "wofRetry",
        "objSwingHint": "wofSwingHint", "objNextFree": "wofNextFree", "txtNextFree": "wofNextFreeText",
        "clickSounds": ["click"]}
    for key in ("numLights", "startSpeedMin", "startSpeedMax", "decelerationMin", "decelerationMax", "speedStop",
                "speedRand", "spacingAngle", "waitOnExit", "clickAngle", "maxRetries"):
        wheel[key] = spin[key]
    return node("WheelOfFortune", [full_rect(), {"type": "CanvasGroup", "alpha": 0, "interactable": False,
                                                   "blocksRaycasts": False},
                                   image(color="#1b2a4acc", raycast=True), wheel,
                                   {"type": "WheelTimer", "secondsSleep": table["secondsSleep"]}],
                [title, board, rewards, collect, retry, close], oid="wheelOfFortune")


# ---- pictures --------------------------------------------------------------------------------

def disc_rows(table):
    """The disc: a coloured segment per reward with white gaps, a dark rim line."""
    segs = table["segments"]
    n = len(segs)
    s = 360.0 / n
    gap = table["spin"]["spacingAngle"] / 2.0
    colours = [icons.rgb(x.get("colour", "#5fb8f0")) for x in segs]
    lighter = [tuple(min(255, c + (255 - c) // 3) for c in col) for col in colours]
    white, ink = icons.rgb("#ffffff"), icons.rgb("#3a2a1a")
    size = DISC_TEXTURE
    samples = 2
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size - 0.5
                    y = (py + (sy + 0.5) / samples) / size - 0.5
                    d = math.hypot(x, y)
                    if d > 0.5:
                        continue
                    if d > 0.485:
                        col = ink
                    else:
                        # Clockwise from the top, as the wheel counts its segments.
                        theta = math.degrees(math.atan2(x, -y)) % 360.0
                        i = int(((theta + s / 2) % 360.0) // s)
                        off = abs(((theta - i * s + 180.0) % 360.0) - 180.0)
                        if off > s / 2 - gap:
                            col = white
                        else:
                            col = lighter[i] if d < 0.2 else colours[i]
                    r, g, b, cover = r + col[0], g + col[1], b + col[2], cover + 1
            if cover:
                row += bytes((r // cover, g // cover, b // cover, 255 * cover // (samples * samples)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def ring_shapes():
    return [(icons.circle(0.5, 0.5, 0.5), icons.rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.485), icons.rgb("#f6c453")),
            (icons.ring(0.5, 0.5, 0.44, 0.455), icons.rgb("#d8941c"))]


def hub_shapes():
    return [(icons.circle(0.5, 0.5, 0.48), icons.rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.42), icons.rgb("#f6c453")),
            (icons.polygon(icons.star_points(0.5, 0.52, 0.3, 0.13)), icons.rgb("#fff4c0"))]


def bulb_shapes():
    return [(icons.circle(0.5, 0.5, 0.48), icons.rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.4), icons.rgb("#ffffff")),
            (icons.circle(0.4, 0.4, 0.12), icons.rgb("#ffffff"))]


def pointer_shapes():
    outer = [(0.12, 0.08), (0.88, 0.08), (0.5, 0.94)]
    return [(icons.polygon(outer), icons.rgb("#3a2a1a")),
            (icons.polygon(icons.grown(outer, 0.5, 0.36, 0.78)), icons.rgb("#e8403a")),
            (icons.circle(0.5, 0.3, 0.09), icons.rgb("#ffffff"))]


def button_shapes():
    """A rounded, white plate the buttons tint."""
    def rounded(x0, y0, x1, y1, r):
        return lambda x, y: (x0 + r <= x <= x1 - r and y0 <= y <= y1) or (x0 <= x <= x1 and y0 + r <= y <= y1 - r) or \
            any(math.hypot(x - cx, y - cy) <= r for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r),
                                                              (x1 - r, y1 - r)))
    return [(rounded(0.0, 0.0, 1.0, 1.0, 0.2), icons.rgb("#ffffff"))]


def coins_shapes(count):
    spots = {1: [(0.5, 0.5)], 3: [(0.36, 0.6), (0.64, 0.6), (0.5, 0.36)],
             6: [(0.26, 0.68), (0.5, 0.68), (0.74, 0.68), (0.38, 0.46), (0.62, 0.46), (0.5, 0.24)]}[count]
    r = {1: 0.4, 3: 0.24, 6: 0.19}[count]
    shapes = []
    for cx, cy in spots:
        shapes += [(icons.circle(cx, cy, r), icons.rgb("#3a2a1a")), (icons.circle(cx, cy, r * 0.88), icons.rgb("#f5b82e")),
                   (icons.circle(cx, cy, r * 0.62), icons.rgb("#ffd84a"))]
    return shapes


def gift_shapes():
    rgb = icons.rgb
    return [(icons.rect(0.14, 0.38, 0.86, 0.9), rgb("#3a2a1a")), (icons.rect(0.18, 0.42, 0.82, 0.86), rgb("#3c7be8")),
            (icons.rect(0.1, 0.28, 0.9, 0.44), rgb("#3a2a1a")), (icons.rect(0.14, 0.31, 0.86, 0.41), rgb("#5fb8f0")),
            (icons.rect(0.44, 0.31, 0.56, 0.86), rgb("#ffd23c")),
            (icons.circle(0.38, 0.2, 0.1), rgb("#ffd23c")), (icons.circle(0.62, 0.2, 0.1), rgb("#ffd23c"))]


def jackpot_shapes():
    rgb = icons.rgb
    pts = icons.star_points(0.5, 0.52, 0.46, 0.2)
    return [(icons.polygon(icons.grown(pts, 0.5, 0.52, 1.08)), rgb("#3a2a1a")), (icons.polygon(pts), rgb("#e8403a")),
            (icons.polygon(icons.grown(pts, 0.5, 0.52, 0.6)), rgb("#ffd23c")),
            (icons.circle(0.5, 0.52, 0.1), rgb("#ffffff"))]


def swing_shapes():
    """A curved arrow round the disc's edge: turn me."""
    rgb = icons.rgb

    def arc(r0, r1, a0, a1):
        def inside(x, y):
            d = math.hypot(x - 0.5, y - 0.5)
            a = math.degrees(math.atan2(y - 0.5, x - 0.5)) % 360
            return r0 <= d <= r1 and a0 <= a <= a1
        return inside
    head = [(0.86, 0.36), (0.98, 0.62), (0.7, 0.56)]
    return [(arc(0.3, 0.44, 200, 345), rgb("#3a2a1a")), (arc(0.33, 0.41, 203, 342), rgb("#ffffff")),
            (icons.polygon(icons.grown(head, 0.85, 0.52, 1.25)), rgb("#3a2a1a")), (icons.polygon(head), rgb("#ffffff"))]


def video_shapes():
    rgb = icons.rgb
    return [(icons.rect(0.08, 0.2, 0.92, 0.8), rgb("#3a2a1a")), (icons.rect(0.12, 0.24, 0.88, 0.76), rgb("#ffffff")),
            (icons.polygon([(0.38, 0.34), (0.38, 0.66), (0.66, 0.5)]), rgb("#e8403a"))]


def close_shapes():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.5, 0.47), rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.42), rgb("#e8403a")),
            (icons.segment(0.32, 0.32, 0.68, 0.68, 0.13), rgb("#ffffff")),
            (icons.segment(0.68, 0.32, 0.32, 0.68, 0.13), rgb("#ffffff"))]


def wait_shapes():
    """An hourglass: the free spin is still coming."""
    rgb = icons.rgb
    top, bottom = [(0.24, 0.14), (0.76, 0.14), (0.5, 0.5)], [(0.5, 0.5), (0.76, 0.86), (0.24, 0.86)]
    return [(icons.rect(0.16, 0.06, 0.84, 0.16), rgb("#8a5a36")), (icons.rect(0.16, 0.84, 0.84, 0.94), rgb("#8a5a36")),
            (icons.polygon(icons.grown(top, 0.5, 0.3, 1.15)), rgb("#3a2a1a")),
            (icons.polygon(icons.grown(bottom, 0.5, 0.7, 1.15)), rgb("#3a2a1a")),
            (icons.polygon(top), rgb("#dff3ff")), (icons.polygon(bottom), rgb("#dff3ff")),
            (icons.polygon([(0.36, 0.22), (0.64, 0.22), (0.5, 0.42)]), rgb("#ffd23c")),
            (icons.polygon([(0.5, 0.62), (0.7, 0.82), (0.3, 0.82)]), rgb("#ffd23c"))]


def hud_wheel_shapes(table):
    """The stable screen's wheel button: a small wheel a child recognises."""
    segs = table["segments"]
    n = len(segs)
    colours = [icons.rgb(x.get("colour", "#5fb8f0")) for x in segs]

    def sector(i):
        def inside(x, y):
            if math.hypot(x - 0.5, y - 0.5) > 0.4:
                return False
            theta = math.degrees(math.atan2(x - 0.5, 0.5 - y)) % 360.0
            return int(((theta + 180.0 / n) % 360.0) // (360.0 / n)) == i
        return inside
    return ([(icons.circle(0.5, 0.5, 0.47), icons.rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.43), icons.rgb("#f6c453"))] +
            [(sector(i), colours[i]) for i in range(n)] +
            [(icons.circle(0.5, 0.5, 0.08), icons.rgb("#3a2a1a")),
             (icons.polygon([(0.42, 0.02), (0.58, 0.02), (0.5, 0.16)]), icons.rgb("#e8403a"))])


def badge_shapes():
    rgb = icons.rgb
    return [(icons.circle(0.5, 0.5, 0.47), rgb("#3a2a1a")), (icons.circle(0.5, 0.5, 0.42), rgb("#e8403a")),
            (icons.polygon(icons.star_points(0.5, 0.53, 0.3, 0.13)), rgb("#ffffff"))]


def load():
    table = load_json("data/wheel.json")
    check(table)
    return table


def write(out):
    table = load()
    out.json("templates/ui/WheelOfFortune.json", wheel_panel(table), compact=True)
    out.png("textures/wheel_disc.png", DISC_TEXTURE, DISC_TEXTURE, lambda: disc_rows(table), alpha=True)
    pictures = {
        "wheel_ring": ring_shapes, "wheel_hub": hub_shapes, "wheel_bulb": bulb_shapes, "wheel_pointer": pointer_shapes,
        "wheel_button": button_shapes, "wheel_coins_small": lambda: coins_shapes(1),
        "wheel_coins_medium": lambda: coins_shapes(3), "wheel_coins_big": lambda: coins_shapes(6),
        "wheel_gift": gift_shapes, "wheel_jackpot": jackpot_shapes, "wheel_swing": swing_shapes,
        "wheel_video": video_shapes, "wheel_close": close_shapes, "wheel_wait": wait_shapes,
        "main_wheel": lambda: hud_wheel_shapes(table), "wheel_badge": badge_shapes,
    }
    for name, shapes in pictures.items():
        out.png("textures/%s.png" % name, icons.SIZE, icons.SIZE, lambda shapes=shapes: icons.render(shapes()),
                alpha=True)

