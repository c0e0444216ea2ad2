"""The physics layers, read once from content/physics_layers.json. Sources name layers; the build
writes numbers (the engine reads numbers), and settings/physics.json is written from the same table."""
import os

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


def mask(names):
    bits = 0
    for name in names:
        bits |= 1 << layer(name)
    return bits


def resolve_names(entry):
    """Replaces, in place, every "layer": "<name>" in an object tree by the layer's number and
    every {"layerMask": [names]} (a field that holds a set of layers) by its bit mask."""
    if isinstance(entry, dict):
        if isinstance(entry.get("layer"), str):
            entry["layer"] = layer(entry["layer"])
        for key, value in entry.items():
            if isinstance(value, dict) and set(value) == {"layerMask"}:
                entry[key] = mask(value["layerMask"])
            else:
                resolve_names(value)
    elif isinstance(entry, list):
        for i, value in enumerate(entry):
            if isinstance(value, dict) and set(value) == {"layerMask"}:
                entry[i] = mask(value["layerMask"])
            else:
                resolve_names(value)
    return entry


def write_templates(out):
    """Hand-written templates that name physics layers (content/templates/) are written with
    the numbers in place of the names."""
    root = os.path.join(content_folder(), "templates")
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if name.endswith(".json"):
                rel = os.path.relpath(os.path.join(folder, name), root)
                out.json("templates/" + rel.replace(os.sep, "/"), resolve_names(load_json(os.path.join(folder, name))))


def physics_settings():
    pairs = {}
    for key in ("ignoreCollision", "ignoreTrigger"):
        pairs[key] = [[layer(a), layer(b)] for a, b in _table()[key]]
    return pairs


def write(out):
    out.json("settings/physics.json", physics_settings())
    write_templates(out)
