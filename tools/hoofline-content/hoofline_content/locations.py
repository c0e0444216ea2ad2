"""The locations: one definition file each in content/locations/<id>.json. Everything the game
knows about a location comes from there: its scene (scenery.py, parcours.py), its courses, its
catalogue entry, its store item, its world-map marker and its badge icon. Only its texts live
elsewhere (the language tables in assets/xml/).

Names derived from the id, so they are spelled nowhere else: the store item "location_<id>", the
text ids "LOCATION_<ID>" and "STORE_ITEM_LOCATION_<ID>", the badge "icons/locations/<id>", the
scene "Course_<id>".
"""
import os

from .common import content_folder, load_json
from . import world_map
from .obstacles import KINDS

REQUIRED = {"id": str, "order": int, "folder": str, "free": bool, "playPublicErrorSounds": bool,
            "music": str, "atmosphere": str, "boosterFreeCourses": list, "worldMap": dict, "badge": dict,
            "scenery": dict, "courses": list}


def _fail(path, message):
    raise SystemExit("hoofline-content: %s: %s" % (path, message))


def _check(path, loc):
    for key, kind in REQUIRED.items():
        if not isinstance(loc.get(key), kind):
            _fail(path, "\"%s\" must be a %s" % (key, kind.__name__))
    if os.path.basename(path) != loc["id"] + ".json":
        _fail(path, "the file must be named after the location's id (%s.json)" % loc["id"])
    if not loc["id"].isidentifier() or loc["id"].lower() != loc["id"]:
        _fail(path, "an id is lower-case letters, digits and '_'")
    if not loc["free"] and "store" not in loc:
        _fail(path, "a location that is not free needs a \"store\" item")
    names = set()
    for course in loc["courses"]:
        name = course.get("name", "")
        head = name.split("_", 1)[0]
        if not head.isdigit() or "_" not in name:
            _fail(path, "course '%s': a name is its index, '_' and a difficulty (\"0_easy\")" % name)
        if name in names:
            _fail(path, "course '%s' is listed twice" % name)
        names.add(name)
        for placed in course.get("obstacles", []):
            if placed.get("kind") not in KINDS:
                _fail(path, "course '%s': unknown obstacle kind '%s' (known: %s)" %
                      (name, placed.get("kind"), ", ".join(KINDS)))
        if not isinstance(course.get("targetSeconds"), int) or course["targetSeconds"] <= 0:
            _fail(path, "course '%s': \"targetSeconds\" must be a whole number above 0" % name)


def load():
    folder = os.path.join(content_folder(), "locations")
    found = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            path = os.path.join(folder, name)
            loc = load_json(path)
            _check(path, loc)
            found.append(loc)
    found.sort(key=lambda loc: (loc["order"], loc["id"]))
    orders = [loc["order"] for loc in found]
    if len(set(orders)) != len(orders):
        raise SystemExit("hoofline-content: two locations share an \"order\" in content/locations/")
    return found


def store_id(loc):
    return "location_" + loc["id"]


def text_id(loc):
    return "LOCATION_" + loc["id"].upper()


def badge_path(loc):
    return "icons/locations/" + loc["id"]


def catalogue_entry(loc):
    return {"id": loc["id"], "storeID": store_id(loc), "icon": badge_path(loc), "locaID": text_id(loc),
            "free": loc["free"], "filename": loc["folder"], "playPublicErrorSounds": loc["playPublicErrorSounds"]}


def store_item(loc):
    item = loc["store"]
    return {"id": store_id(loc), "locaIdTitle": "STORE_ITEM_" + text_id(loc), "locaIdDescription": "STORE_DESC_LOCATION",
            "priority": item["priority"], "icon": "icons/store/" + store_id(loc),
            "previewTemplate": "templates/store/location_preview", "studioSet": 1, "priceCoins": item["priceCoins"],
            "sku": {"skuGoogle": "com.hoofline." + store_id(loc)}}


def _rect(x, y, w, h, anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5)):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max)}
    if anchor_min == anchor_max:
        r["anchoredPosition"] = [x, y]
    r["sizeDelta"] = [w, h]
    return r


def _label(x, y, w, h, size, colour, text):
    return {"name": "Label", "components": [
        _rect(x, y, w, h),
        {"type": "Text", "font": "fonts/DejaVuSans-Bold.ttf", "fontSize": size, "alignment": "MiddleCenter",
         "color": colour, "raycastTarget": False},
        {"type": "LocaText", "id": text}]}


def world_map_marker(loc):
    """The location's button on the world map: its badge picture and name, a lock while it is not
    owned, a "new" badge until it has been visited and the player's horse while it is the place
    being played."""
    key = "wm_" + loc["id"]
    name = _label(0, -62, 164, 44, 26, "#3b2a1a", text_id(loc))
    name["name"] = "Name"
    return {"name": "Location_" + loc["id"], "id": key, "components": [
        _rect(*loc["worldMap"]["position"], 180, 200), {"type": "Image", "color": loc["worldMap"]["colour"]},
        {"type": "Button"},
        {"type": "WorldMapLocation", "id": loc["id"], "objLocked": key + "_lock", "objPadlock": key + "_padlock", "objNew": key + "_new",
         "objHere": key + "_here", "firstStartTutorial": key + "_tutorial"}],
        "children": [
            {"name": "Badge", "components": [
                _rect(0, 22, 124, 124), {"type": "Image", "sprite": badge_path(loc), "color": "#ffffff",
                                         "raycastTarget": False}]},
            name,
            {"name": "Lock", "id": key + "_lock", "active": False, "components": [
                _rect(0, 0, 0, 0, (0, 0), (1, 1)),
                {"type": "Image", "color": [0.15, 0.12, 0.1, 0.4], "raycastTarget": False}],
             "children": [{"name": "Padlock", "id": key + "_padlock", "components": [
                              _rect(0, 74, 48, 48), {"type": "Image", "sprite": "padlock", "color": "#ffffff",
                                                     "raycastTarget": False}]},
                          _label(0, 22, 164, 50, 30, "#ffffff", "COURSE_LOCKED")]},
            {"name": "New", "id": key + "_new", "active": False, "components": [
                _rect(60, 95, 110, 44), {"type": "Image", "color": "#e06060", "raycastTarget": False}],
             "children": [_label(0, 0, 110, 44, 24, "#ffffff", "WORLDMAP_NEW")]},
            {"name": "Here", "id": key + "_here", "active": False, "components": [
                _rect(-78, 92, 76, 76), {"type": "Image", "sprite": "map_horse", "color": "#ffffff",
                                         "raycastTarget": False}]},
            # On a first start the hand points at the place to begin; tapping it answers the hint.
            # Its fingertip sits under the place's name, so the name stays readable. The bubble
            # hangs below and right of the hand, under the markers, so it hides no neighbouring
            # place the child may want to look at.
            {"name": "Tutorial", "id": key + "_tutorial", "components": [
                _rect(0, -86, 0, 0),
                {"type": "TutorialStep", "tutorialTextLocaID": "TUTORIAL_SYSTEMCOURSES", "pointer": 1,
                 "windowOffset": [95, -11], "pivot": [0, 1], "completeOnClickButton": key}]}]}


def fill_generated(tree, parts):
    """Replaces each list element {"generated": NAME} in a hand-written source by the entries
    parts[NAME] (a list), in place: the source keeps its layout and the build adds what the
    location files define."""
    if isinstance(tree, dict):
        for value in tree.values():
            fill_generated(value, parts)
    elif isinstance(tree, list):
        i = 0
        while i < len(tree):
            item = tree[i]
            if isinstance(item, dict) and set(item) == {"generated"}:
                if item["generated"] not in parts:
                    raise SystemExit("hoofline-content: nothing generates '%s'" % item["generated"])
                tree[i:i + 1] = parts[item["generated"]]
                i += len(parts[item["generated"]])
            else:
                fill_generated(item, parts)
                i += 1
    return tree


def write(out, locations):
    parts = {"catalogueLocations": [catalogue_entry(loc) for loc in locations],
             "locationStoreItems": [store_item(loc) for loc in locations if "store" in loc],
             "worldMapLocations": [world_map_marker(loc) for loc in locations],
             "worldMapTrail": world_map.trail(locations)}
    out.json("data/catalogue.json", fill_generated(load_json("data/catalogue.json"), parts))
    out.json("data/store.json", fill_generated(load_json("data/store.json"), parts))
    out.json("templates/ui/UIRoot.json", fill_generated(load_json("ui/UIRoot.json"), parts))
