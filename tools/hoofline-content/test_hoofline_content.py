"""Tests of the content tool, run by ctest: a new location is one definition file and one taken
out leaves nothing behind, a broken source stops the build with the file and what is wrong, and
the check finds a committed copy of a generated file."""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from hoofline_content import build  # noqa: E402
from hoofline_content.common import ROOT, Output, use_content_folder  # noqa: E402

SHIPPED = os.path.join(ROOT, "content")


class ContentTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hoofline-content-test-")
        self.content = os.path.join(self.dir, "content")
        shutil.copytree(SHIPPED, self.content)
        use_content_folder(self.content)

    def tearDown(self):
        use_content_folder(SHIPPED)
        shutil.rmtree(self.dir)

    def location(self, loc_id):
        with open(os.path.join(self.content, "locations", loc_id + ".json")) as f:
            return json.load(f)

    def save(self, loc_id, loc):
        with open(os.path.join(self.content, "locations", loc_id + ".json"), "w") as f:
            json.dump(loc, f)

    def build(self):
        out, courses = Output(os.path.join(self.dir, "packaged")), Output(os.path.join(self.dir, "sources"))
        build.build_all(out, courses)
        return out, courses

    def read(self, resource_file):
        with open(os.path.join(self.dir, "packaged", resource_file)) as f:
            return json.load(f)

    def test_a_new_location_is_one_definition_file(self):
        loc = self.location("lakeside")
        loc.update({"id": "mountain", "order": 9, "folder": "Mountain"})
        self.save("mountain", loc)
        out, courses = self.build()
        self.assertIn("scenes/Course_mountain.json", out.written)
        self.assertIn("icons/locations/mountain.png", out.written)
        self.assertIn("Courses/Mountain/0_tutorial.json", courses.written)
        catalogue = [p["id"] for p in self.read("data/catalogue.json")["dataParcours"]]
        self.assertEqual(catalogue[-1], "mountain")
        store = json.dumps(self.read("data/store.json"))
        self.assertIn('"location_mountain"', store)
        self.assertIn('"STORE_ITEM_LOCATION_MOUNTAIN"', store)
        ui = json.dumps(self.read("templates/ui/UIRoot.json"))
        self.assertIn('"Location_mountain"', ui)
        self.assertNotIn('"generated"', ui)
        # The scenery is placed through templates, the mountain's own palette among them.
        scene = self.read("scenes/Course_mountain.json")["objects"]
        scenery = next(o for o in scene if o["name"] == "Scenery")
        self.assertTrue(all("template" in child for child in scenery["children"]))
        self.assertIn({"template": "scenery/mountain/Ground", "position": [0, 0, 0]}, scenery["children"])

    def test_broken_sources_stop_the_build_naming_file_and_fault(self):
        def unknown_kind(loc):
            loc["courses"][0]["obstacles"][0]["kind"] = "hedge"

        def sold_without_item(loc):
            del loc["store"]

        def bad_course_name(loc):
            loc["courses"][0]["name"] = "easy"

        def twice_the_same_course(loc):
            loc["courses"].append(dict(loc["courses"][0]))

        def missing_music(loc):
            del loc["music"]

        def bad_badge_mark(loc):
            loc["badge"]["marks"] = [{"star": [0.5, 0.5], "colour": "#ffffff"}]

        cases = [(unknown_kind, "unknown obstacle kind 'hedge'"), (sold_without_item, "needs a \"store\" item"),
                 (bad_course_name, "course 'easy'"), (twice_the_same_course, "listed twice"),
                 (missing_music, "\"music\" must be"), (bad_badge_mark, "a badge mark is one of")]
        for change, message in cases:
            with self.subTest(change.__name__):
                loc = self.location("forest")
                change(loc)
                self.save("forest", loc)
                with self.assertRaises(SystemExit) as stop:
                    self.build()
                self.assertIn(message, str(stop.exception))
                self.assertIn("forest", str(stop.exception))
                shutil.copy(os.path.join(SHIPPED, "locations", "forest.json"),
                            os.path.join(self.content, "locations", "forest.json"))

    def test_broken_json_names_the_file(self):
        with open(os.path.join(self.content, "locations", "beach.json"), "w") as f:
            f.write("{\"id\": \"beach\",")
        with self.assertRaises(SystemExit) as stop:
            self.build()
        self.assertIn("beach.json", str(stop.exception))

    def test_a_location_taken_out_leaves_nothing_behind(self):
        packaged, sources = os.path.join(self.dir, "packaged"), os.path.join(self.dir, "sources")
        self.assertEqual(build.main(["--content", self.content, "build", packaged, sources]), 0)
        # The course tool's binary of a course goes with its source; the sound tool's files stay.
        for other in ("Courses/Beach/0_tutorial", "sounds/music_beach.wav"):
            os.makedirs(os.path.dirname(os.path.join(packaged, other)), exist_ok=True)
            open(os.path.join(packaged, other), "w").close()
        os.remove(os.path.join(self.content, "locations", "beach.json"))
        self.assertEqual(build.main(["--content", self.content, "build", packaged, sources]), 0)
        for gone in ("scenes/Course_beach.json", "icons/locations/beach.png", "templates/scenery/beach",
                     "Courses/Beach"):
            self.assertFalse(os.path.exists(os.path.join(packaged, gone)), gone)
        self.assertFalse(os.path.exists(os.path.join(sources, "Courses/Beach")))
        self.assertTrue(os.path.exists(os.path.join(packaged, "sounds/music_beach.wav")))
        self.assertTrue(os.path.exists(os.path.join(packaged, "scenes/Course_meadow.json")))

    def test_check_finds_a_committed_copy_of_a_generated_file(self):
        assets = os.path.join(self.dir, "assets")
        os.makedirs(os.path.join(assets, "scenes"))
        self.assertEqual(build.main(["--content", self.content, "check", assets]), 0)
        with open(os.path.join(assets, "scenes", "Course_meadow.json"), "w") as f:
            f.write("{}")
        self.assertEqual(build.main(["--content", self.content, "check", assets]), 1)



class SkinTest(unittest.TestCase):
    """The one skin picks each widget's look by what it is; the table is what a screen writer
    relies on when it leaves the look to the skin."""

    def test_each_kind_of_widget_gets_its_look(self):
        from hoofline_content import skin

        def widget(name, size, colour, *extra, children=(), stretched=False):
            r = {"type": "RectTransform", "anchorMin": [0, 0] if stretched else [0.5, 0.5],
                 "anchorMax": [1, 1] if stretched else [0.5, 0.5], "sizeDelta": [0, 0] if stretched else size}
            return {"name": name, "components": [r, {"type": "Image", "color": colour}] + list(extra),
                    "children": list(children)}

        tree = {"objects": [
            widget("Window", (600, 400), "#fff8e7", children=[
                widget("Header", (600, 80), "#f6c453"),
                widget("Icon", (100, 100), "#ffffff"),
                widget("Ok", (200, 80), "#7cc46a", {"type": "Button"}),
                widget("Lock", None, [0, 0, 0, 0.5], stretched=True)]),
            widget("Backdrop", None, "#bfe3b4", stretched=True),
            widget("Dimmer", (800, 600), [0, 0, 0, 0.5]),
            widget("Slot", (300, 300), "#ffffff"),
            widget("Flat", (300, 300), "#e06060"),
            widget("Hit", (100, 100), "#00000000", {"type": "Button"}),
        ]}
        tree["objects"][4]["components"][1]["skin"] = False
        skin.dress(tree)

        def look(obj):
            image = obj["components"][1]
            return image.get("sprite"), image.get("imageType", "Simple")

        window, backdrop, dimmer, slot, flat, hit = tree["objects"]
        header, icon, ok, lock = window["children"]
        self.assertEqual(look(window), (skin.PANEL, "Sliced"))
        self.assertEqual(look(header), (skin.ROUND, "Sliced"))
        self.assertEqual(look(icon), (None, "Simple"))
        self.assertEqual(look(ok), (skin.BUTTON, "Sliced"))
        self.assertEqual(ok["components"][2]["pressedSprite"], skin.BUTTON_PRESSED)
        self.assertEqual(look(lock), (skin.ROUND, "Sliced"))
        self.assertEqual(look(backdrop), (None, "Simple"))
        self.assertEqual(look(dimmer), (None, "Simple"))
        self.assertEqual(look(slot), (None, "Simple"))
        self.assertEqual(look(flat), (None, "Simple"))
        self.assertNotIn("skin", flat["components"][1])
        self.assertEqual(look(hit), (None, "Simple"))

if __name__ == "__main__":
    unittest.main()
