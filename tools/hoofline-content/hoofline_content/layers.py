"""The physics layers, read once from content/physics_layers.json. Sources name layers; the build
writes numbers (the engine reads numbers), and settings/physics.json is written from the same table."""
from .common import content_folder, load_json

_tables = {}


def _table():
    folder = content_folder()
    if folder not in _tables:
        _tables[folder] = load_json("physics_layers.json")
    return _tables[folder]


def layer(name):
    layers = _table()["layers"]
    if name not in layers:
        raise SystemExit("hoofline-content: unknown physics layer '%s' (content/physics_layers.json)" % name)
    return layers[name]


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
        pairs[key] = [[layer(a), layer(b)] for a, b in _table()[key]]
    return pairs


def write(out):
    out.json("settings/physics.json", physics_settings())
