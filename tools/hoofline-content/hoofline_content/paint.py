"""What the pictures drawn in code share: colours from "#rrggbb" and the soft step and mix they
are painted with (skin.py, world_map.py, title_art.py)."""


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def smooth(edge0, edge1, x):
    """0 below edge0, 1 above edge1, a smooth S between: soft edges without supersampling."""
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
