"""The interface's one skin: rounded panels and buttons with a border and a soft shadow, drawn
here as nine-slice pictures (textures/ui_*.png), and `dress`, which puts them on every screen
the build writes, so no writer spells the look out and a screen cannot miss it.

The pictures are white and grey: the game multiplies them by each widget's own colour, so one
button picture serves the green start button and the yellow back button alike. The renderer
keeps a quarter of a picture on each side as its corner (in reference pixels of the 1280 x 720
canvas), so the rounded corners and the shadow never stretch.

What `dress` does to a UI tree (a template or a scene's objects), by what a widget is:
- a button, toggle or riding control whose picture is a plain colour gets the button picture, and
  a pressed one (`pressedSprite`) the widget shows while a finger holds it;
- a fixed-size window or card of plain, opaque colour gets the panel picture (plain white is a
  slot for a picture the game sets, such as the wheel's prize, and stays as it is);
- a plain shape inside a dressed widget (a card's header, a lock over a card) gets rounded corners
  without border or shadow, so nothing square pokes out of a rounded one; plain white there is a
  slot for a picture too (a booster's icon).
Screens that want a flat shape (full-screen backgrounds, dimmers, bars stretched along an edge)
stay flat: those are stretched, not fixed in size. A widget opts out with "skin": false on its
Image (the key is removed when dressed).
"""
import math

from .paint import smooth as _smooth

SIZE = 96
BUTTON = "ui_button"
BUTTON_PRESSED = "ui_button_pressed"
PANEL = "ui_panel"
ROUND = "ui_round"
FADE = "ui_fade"

MIN_PANEL = 120  # reference pixels: smaller plain shapes are marks, not windows
MIN_ROUND = 28


def _rounded(px, py, x0, y0, x1, y1, r):
    """Signed distance (pixels) from a rounded rectangle; negative inside."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def _over(dst, src):
    """Source-over of straight-alpha (r, g, b, a) floats."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def _picture(layers):
    """layers: functions (x, y) -> (r, g, b, a) in 0..1, painted in order, sampled at pixel centres."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            c = (0.0, 0.0, 0.0, 0.0)
            for layer in layers:
                c = _over(c, layer(x, y))
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in c)
        rows.append(bytes(row))
    return rows


def _shadow(offset, blur, strength, inset, radius):
    def layer(x, y):
        d = _rounded(x, y - offset, inset, inset, SIZE - inset, SIZE - inset, radius)
        return (0.1, 0.07, 0.04, strength * (1 - _smooth(-blur, blur, d)))
    return layer


def _body(top, bottom, radius, border, border_grey, lip, lip_grey, shine, border_tone=(1.0, 1.0, 1.0)):
    """A rounded body from `top` to `bottom` (pixel rows): a darker border, a darker lip along the
    bottom edge (the button's thickness) and a light band near the top."""
    def layer(x, y):
        d = _rounded(x, y, 3, top, SIZE - 3, bottom, radius)
        cover = 1 - _smooth(-0.75, 0.75, d)
        if cover <= 0:
            return (0.0, 0.0, 0.0, 0.0)
        inner = _rounded(x, y, 3 + border, top + border, SIZE - 3 - border, bottom - border - lip, radius - border)
        lip_edge = _rounded(x, y, 3 + border, top + border, SIZE - 3 - border, bottom - border, radius - border)
        grey = 1.0
        tone = (1.0, 1.0, 1.0)
        if inner > -0.5:
            if lip_edge >= -0.5:
                tone = border_tone
            grey = lip_grey if lip_edge < -0.5 else border_grey
            # Smooth the step from the face into the lip or the border.
            t = _smooth(-1.0, 0.5, inner)
            grey = 1.0 * (1 - t) + grey * t
        elif shine and top + border + 2 < y < top + border + 9:
            grey = 1.0
        elif shine:
            grey = 0.94
        return (grey * tone[0], grey * tone[1], grey * tone[2], cover)
    return layer


def button(pressed):
    if pressed:
        # Pressed: sunk by the lip's height, the shadow close under it.
        return _picture([_shadow(1, 2.5, 0.28, 3, 20),
                         _body(7, SIZE - 4, 20, 3, 0.5, 2, 0.72, False)])
    return _picture([_shadow(3, 3.5, 0.35, 3, 20),
                     _body(3, SIZE - 6, 20, 3, 0.5, 6, 0.72, True)])


def panel():
    return _picture([_shadow(4, 5.0, 0.32, 4, 22),
                     _body(4, SIZE - 8, 22, 3, 0.78, 0, 1.0, False, (1.0, 0.86, 0.66))])


def rounded():
    def layer(x, y):
        d = _rounded(x, y, 0, 0, SIZE, SIZE, 18)
        return (1.0, 1.0, 1.0, 1 - _smooth(-0.75, 0.75, d))
    return _picture([layer])


def fade():
    """White that fades out to the right: a list's edge, tinted with what lies behind it."""
    rows = []
    for _ in range(4):
        row = bytearray()
        for px in range(SIZE):
            a = 1 - _smooth(0.0, 1.0, (px + 0.5) / SIZE)
            row += bytes((255, 255, 255, int(round(a * 255))))
        rows.append(bytes(row))
    return rows


def write(out):
    out.png("textures/%s.png" % BUTTON, SIZE, SIZE, lambda: button(False), alpha=True)
    out.png("textures/%s.png" % BUTTON_PRESSED, SIZE, SIZE, lambda: button(True), alpha=True)
    out.png("textures/%s.png" % PANEL, SIZE, SIZE, panel, alpha=True)
    out.png("textures/%s.png" % ROUND, SIZE, SIZE, rounded, alpha=True)
    out.png("textures/%s.png" % FADE, SIZE, 4, fade, alpha=True)


# ---- dressing the screens -------------------------------------------------------------------

def _component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def _alpha(colour):
    if colour is None:
        return 1.0
    if isinstance(colour, list):
        return colour[3] if len(colour) > 3 else 1.0
    h = colour.lstrip("#")
    return int(h[6:8], 16) / 255 if len(h) == 8 else 1.0


def _white(colour):
    """Plain white inside a card is a slot for a picture the game puts there (a booster's icon)."""
    return colour in (None, "#ffffff", "#ffffffff", [1, 1, 1], [1, 1, 1, 1])


def _fixed_size(obj):
    """(width, height) of a widget whose anchors meet in a point, else None (it stretches)."""
    r = _component(obj, "RectTransform")
    if r is None or r.get("anchorMin", [0.5, 0.5]) != r.get("anchorMax", [0.5, 0.5]):
        return None
    return tuple(r.get("sizeDelta", [100, 100]))


def _stretched_over_parent(obj):
    r = _component(obj, "RectTransform")
    return (r is not None and r.get("anchorMin") == [0, 0] and r.get("anchorMax") == [1, 1] and
            list(r.get("sizeDelta", [0, 0])) == [0, 0])


def _dress(obj, inside_dressed):
    image = _component(obj, "Image")
    dressed = False
    if image is not None:
        plain = not image.get("sprite") and image.get("imageType", "Simple") == "Simple"
        wanted = image.pop("skin", True)
        selectable = _component(obj, "Button") or _component(obj, "Toggle") or _component(obj, "RidingButton")
        size = _fixed_size(obj)
        if plain and wanted:
            if selectable is not None and _alpha(image.get("color")) > 0.3:
                image["sprite"], image["imageType"] = BUTTON, "Sliced"
                selectable.setdefault("pressedSprite", BUTTON_PRESSED)
                dressed = True
            elif (not inside_dressed and size and min(size) >= MIN_PANEL and not _white(image.get("color")) and
                  _alpha(image.get("color")) > 0.9):
                image["sprite"], image["imageType"] = PANEL, "Sliced"
                dressed = True
            elif (inside_dressed and not _white(image.get("color")) and
                  ((size and min(size) >= MIN_ROUND) or _stretched_over_parent(obj))):
                image["sprite"], image["imageType"] = ROUND, "Sliced"
    for child in obj.get("children", []):
        if isinstance(child, dict):
            _dress(child, inside_dressed or dressed)
    return obj


def dress(tree):
    """Dresses a template entry or a scene ({"objects": [...]}) in place and returns it."""
    if "objects" in tree:
        for obj in tree["objects"]:
            _dress(obj, False)
        return tree
    return _dress(tree, False)
