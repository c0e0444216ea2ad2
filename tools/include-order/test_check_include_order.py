#!/usr/bin/env python3
"""The include-order rule on a tiny tree: the base may not reach a feature, a base folder may not
reach a base folder of a higher rank, a feature may not reach another feature, a new folder is a
feature of its own, and what layers.txt allows by name passes."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_include_order.py")

LAYERS = """
engine               engine
game                 wiring
game/core            base 1
game/core/services   base 1
game/ui              base 2
game/session         base 3
game/riding          feature riding
game/store           feature store
allow game/riding/Hud.cpp game/store/Store.h
allow game/core/Keys.cpp game/ui/Popup.h
"""


class IncludeOrder(unittest.TestCase):
    def run_on(self, files, layers_text=LAYERS):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            layers = os.path.join(root, "layers.txt")
            with open(layers, "w", encoding="utf-8") as f:
                f.write(layers_text)
            done = subprocess.run([sys.executable, "-B", CHECKER, "--root", root, "--layers", layers],
                                  capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_a_tree_in_order_passes(self):
        code, out = self.run_on({
            "engine/core/World.h": '#pragma once\n#include <vector>\n',
            # Low to high, and within one rank's folder group in one direction.
            "game/session/Game.h": '#include "engine/core/World.h"\n#include "game/ui/UIManager.h"\n',
            "game/ui/UIManager.h": '#include "game/core/Types.h"\n#include "game/ui/input/Input.h"\n',
            "game/ui/input/Input.h": '#include "game/ui/input/Touch.h"\n',
            "game/core/services/IThing.h": '#include "game/core/Types.h"\n',
            "game/core/Keys.cpp": '#include "game/ui/Popup.h"\n',  # allowed by name
            "game/riding/horse/Horse.cpp": '#include "game/riding/run/Run.h"\n#include "game/session/Game.h"\n',
            "game/GameSetup.cpp": '#include "game/riding/Run.h"\n#include "game/store/Store.h"\n',
            "game/riding/Hud.cpp": '#include "game/store/Store.h"\n',  # allowed by name
        })
        self.assertEqual(code, 0, out)

    def test_each_wrong_include_is_named(self):
        cases = [
            ("engine/core/World.cpp", '#include "game/session/Game.h"\n', "engine includes game/session/Game.h"),
            ("game/session/Game.cpp", '#include "game/riding/Run.h"\n', "base rank 3 includes game/riding/Run.h"),
            # A low base folder may not reach up, not even to the folder right above it.
            ("game/core/Types.h", '#include "game/ui/UIManager.h"\n', "base rank 1 includes game/ui/UIManager.h (base rank 2)"),
            ("game/ui/input/Input.cpp", '#include "game/session/Game.h"\n', "(base rank 3)"),
            ("game/core/services/IThing.h", '#include "game/session/Game.h"\n', "base rank 1 includes"),
            ("game/riding/Run.cpp", '  #  include "game/store/Store.h"\n', "feature riding includes"),
            # A folder nobody listed yet is a feature of its own: it may not reach riding either.
            ("game/editor/Tool.cpp", '#include "game/riding/Run.h"\n', "feature editor includes"),
            ("game/store/Shop.cpp", '#include "game/editor/Tool.h"\n', "(feature editor)"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out = self.run_on({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(path + ":1:", out)
                self.assertIn(expected, out)

    def test_a_ring_of_folders_is_refused_within_one_base_group_and_within_one_feature(self):
        code, out = self.run_on({
            "game/core/Types.h": '#include "game/core/services/IThing.h"\n',
            "game/core/services/IThing.h": '#include "game/core/Types.h"\n',
            "game/riding/a/A.h": '#include "game/riding/b/B.h"\n',
            "game/riding/b/B.h": '#include "game/riding/a/A.h"\n',
            # One direction inside a feature, and a feature's top reaching its own subfolder.
            "game/store/Setup.cpp": '#include "game/store/screens/Screen.h"\n',
            "game/store/screens/Screen.h": '#include "game/store/items/Item.h"\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn("ring: game/core, game/core/services", out)
        self.assertIn("game/core -> game/core/services at game/core/Types.h:1", out)
        self.assertIn("ring: game/riding/a, game/riding/b", out)
        self.assertIn("game/riding/b -> game/riding/a at game/riding/b/B.h:1", out)
        self.assertNotIn("store", out)

    def test_a_base_folder_without_a_rank_is_refused(self):
        for line in ("game/ui base", "game/ui base high", "game/ui feature"):
            with self.subTest(line=line):
                code, out = self.run_on({"game/ui/UIManager.h": "\n"}, LAYERS + line + "\n")
                self.assertNotEqual(code, 0, out)

    def test_system_and_outside_includes_are_not_judged(self):
        code, out = self.run_on({"game/core/Game.cpp": '#include <gtest/gtest.h>\n#include "nlohmann/json.hpp"\n'})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
