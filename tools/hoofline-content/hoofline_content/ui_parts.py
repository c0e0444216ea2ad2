"""Pieces every UI writer shares. Layout is in reference pixels of the 1280 x 720 canvas."""


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    """A RectTransform anchored at `anchor` (or stretched to `anchor_max`), offset by `pos`."""
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full_rect():
    """Fills the parent."""
    return rect((0, 0), (0, 0), (0, 0), (1, 1))
