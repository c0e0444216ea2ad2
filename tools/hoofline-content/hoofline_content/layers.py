"""The physics layers, read once from content/physics_layers.json. Sources name layers; the build
writes numbers (the engine reads numbers), and settings/physics.json is written from the same table."""
from .common import load_json

_TABLE = load_json("physics_layers.json")
LAYERS = _TABLE["layers"]


def layer(name):
    if name not in LAYERS:
        raise SystemExit("hoofline-content: unknown physics layer '%s' (content/physics_layers.json)" % name)
    return LAYERS[name]


def resolve_names(entry):
    """Replaces every "layer": "<name>" in an object tree by the layer's number, in place."""
    if isinstance(entry, dict):
        if isinstance(entry.get("layer"), str):
            entry["layer"] = layer(entry["layer"])
        for value in entry.values():
            resolve_names(value)
    elif isinstance(entry, list):
        for value in entry:
            resolve_names(value)
    return entry


def physics_settings():
    pairs = {}
    for key in ("ignoreCollision", "ignoreTrigger"):
        pairs[key] = [[layer(a), layer(b)] for a, b in _TABLE[key]]
    return pairs


def write(out):
    out.json("settings/physics.json", physics_settings())
