"""The title screen's backdrop (textures/title_backdrop.png): a sunny sky with clouds over
rolling green hills and a white paddock fence, painted small with soft edges and enlarged by the
game's linear filter, so it looks drawn at every window size. It stands behind the start menu.
"""
import math

from .paint import mix as _mix
from .paint import smooth as _smooth

W, H = 320, 180


SKY_TOP = (92, 176, 236)
SKY_LOW = (196, 232, 250)
SUN = (255, 226, 110)
CLOUD = (255, 255, 255)
HILL_FAR = (150, 206, 120)
HILL_NEAR = (112, 186, 92)
GRASS = (132, 200, 98)
FENCE = (255, 255, 255)
FENCE_SHADE = (200, 196, 186)
CLOUDS = [(52, 34, 20), (96, 26, 14), (228, 40, 22), (270, 22, 12)]


def _pixel(x, y):
    c = _mix(SKY_TOP, SKY_LOW, _smooth(0, 110, y))
    # The sun, up on the right, with a soft glow.
    d = math.hypot(x - 262, y - 36)
    c = _mix(c, (255, 246, 200), 0.5 * (1 - _smooth(14, 40, d)))
    c = _mix(c, SUN, 1 - _smooth(13, 15, d))
    for cx, cy, r in CLOUDS:
        blob = min(math.hypot((x - cx) / 1.6, y - cy) - r * 0.55, math.hypot(x - cx - r * 0.7, y - cy - 2) - r * 0.42,
                   math.hypot(x - cx + r * 0.7, y - cy - 2) - r * 0.4)
        c = _mix(c, CLOUD, 0.92 * (1 - _smooth(-1, 1, blob)))
    far = 112 - 10 * math.sin(x * 0.021 + 0.6) - 6 * math.sin(x * 0.057)
    c = _mix(c, HILL_FAR, _smooth(-0.8, 0.8, y - far))
    near = 132 - 12 * math.sin(x * 0.015 + 2.2) - 4 * math.sin(x * 0.043 + 1)
    c = _mix(c, _mix(HILL_NEAR, GRASS, _smooth(0, 40, y - near)), _smooth(-0.8, 0.8, y - near))
    # A paddock fence along the near hill: posts every 22 px, two rails.
    base = near + 16
    for rail in (base - 14, base - 6):
        on = 1 - _smooth(1.0, 1.8, abs(y - rail))
        c = _mix(c, _mix(FENCE, FENCE_SHADE, _smooth(-1, 1.5, y - rail)), on)
    post = abs(((x + 6) % 22) - 11)
    if base - 20 < y < base + 1:
        c = _mix(c, FENCE, 1 - _smooth(1.2, 2.0, post))
    # Flowers in the front grass.
    if y > base + 6:
        fx, fy = (x * 7.3 + y * 3.1) % 17, (x * 2.9 + y * 5.7) % 13
        if fx < 1.2 and fy < 1.2:
            c = (255, 138, 200) if int(x + y) % 2 else (255, 255, 255)
    return c


def backdrop():
    rows = []
    for py in range(H):
        row = bytearray()
        for px in range(W):
            row += bytes(int(round(v)) for v in _pixel(px + 0.5, py + 0.5))
        rows.append(bytes(row))
    return rows


def write(out):
    out.png("textures/title_backdrop.png", W, H, backdrop, alpha=False)
