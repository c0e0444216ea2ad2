"""A visible part without physics: the one way every content writer makes a mesh object."""


def look(name, mesh, colour, position, scale, rotation=None, shadows=True, texture=None, tiling=None):
    renderer = {"type": "MeshRenderer", "color": colour}
    if not shadows:
        renderer["castShadows"] = False
    if texture:
        renderer["texture"] = texture
        renderer["color"] = "#ffffff"
        if tiling:
            renderer["textureScale"] = list(tiling)
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}
    if rotation:
        o["rotation"] = list(rotation)
    return o
