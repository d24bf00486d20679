#!/usr/bin/env python3
"""The layer check over small trees: what it lets through, what it stops, and its stamp."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
RULES = ["core=platform", "render=core,platform", "net=core,platform"]


def write_tree(top, files):
    for path, text in files.items():
        full = os.path.join(top, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class LayerCheck(unittest.TestCase):
    def run_check(self, files, rules=RULES):
        with tempfile.TemporaryDirectory() as top:
            write_tree(top, files)
            stamp = os.path.join(top, "stamp")
            result = subprocess.run([sys.executable, CHECK, os.path.join(top, "src"), stamp] + rules,
                                    capture_output=True, text=True, check=False)
            return result.returncode, result.stdout, os.path.exists(stamp)

    def test_includes_of_the_folder_and_below_pass_and_leave_the_stamp(self):
        code, out, stamped = self.run_check({
            "platform/Window.h": "#pragma once\n#include <string>\n",
            "core/File.h": '#include "core/Text.h"\n#include "platform/Window.h"\n',
            "render/Draw.cpp": '#include "render/Draw.h"\n#include "core/File.h"\n #  include "platform/Window.h"\n',
            "net/Http.cpp": '#include "core/File.h"\n#include "Http.h"\n',
        })
        self.assertEqual((code, out, stamped), (0, "", True))

    def test_each_include_above_or_beside_is_named_and_leaves_no_stamp(self):
        cases = [
            ("core/Matrix.cpp", '#include "core/Matrix.h"\n#include "render/Draw.h"\n', "src/core/Matrix.cpp:2: core may not include render/"),
            ("platform/Audio.h", '#pragma once\n#include "core/RCPtr.h"\n', "src/platform/Audio.h:2: platform may not include core/"),
            ("render/Font.cpp", '# include "net/Http.h"\n', "src/render/Font.cpp:1: render may not include net/"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out, stamped = self.run_check({
                    path: text,
                    "render/Draw.h": "",
                    "net/Http.h": "",
                    "core/RCPtr.h": "",
                })
                self.assertEqual(code, 1)
                self.assertIn(expected, out)
                self.assertFalse(stamped)

    def test_a_folder_without_a_rule_may_include_only_itself(self):
        code, out, _ = self.run_check({"tools/Make.cpp": '#include "tools/Make.h"\n#include "core/File.h"\n',
                                       "core/File.h": ""})
        self.assertEqual(code, 1)
        self.assertIn("src/tools/Make.cpp:2: tools may not include core/", out)

    def test_system_and_unfoldered_includes_are_not_layers(self):
        code, out, _ = self.run_check({"core/A.cpp": '#include <render/x.h>\n#include "A.h"\n#include "gtest/gtest.h"\n',
                                       "render/x.h": ""})
        self.assertEqual((code, out), (0, ""))

    def test_a_divided_folder_holds_its_sub_folders_to_their_rules(self):
        rules = ["core=", "zoo/items=core", "zoo/pets=zoo/items,core", "game=zoo/pets,zoo/items,core"]
        tree = {"core/File.h": "", "zoo/items/Food.h": "", "zoo/pets/Pet.h": "", "game/Play.h": ""}
        cases = [
            ("zoo/pets/Pet.cpp", '#include "zoo/items/Food.h"\n#include "core/File.h"\n', None),
            ("game/Play.cpp", '#include "zoo/pets/Pet.h"\n#include "zoo/items/Food.h"\n', None),
            ("zoo/items/Food.cpp", '#include "core/File.h"\n#include "zoo/pets/Pet.h"\n',
             "src/zoo/items/Food.cpp:2: zoo/items may not include zoo/pets/: it is not below zoo/items"),
            ("core/Text.cpp", '#include "zoo/items/Food.h"\n',
             "src/core/Text.cpp:1: core may not include zoo/items/: it is not below core"),
            ("zoo/Loose.cpp", '#include "core/File.h"\n',
             "src/zoo/Loose.cpp:1: zoo is divided: a source belongs in one of its sub-folders"),
            ("zoo/misc/Odd.cpp", "",
             "src/zoo/misc/Odd.cpp:1: zoo is divided: a source belongs in one of its sub-folders"),
            ("game/Shop.cpp", '#include "game/Play.h"\n#include "zoo/Food.h"\n',
             "src/game/Shop.cpp:2: zoo/Food.h lies in none of the sub-folders of its folder"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out, stamped = self.run_check(dict(tree, **{path: text}), rules)
                if expected is None:
                    self.assertEqual((code, out, stamped), (0, "", True))
                else:
                    self.assertEqual((code, stamped), (1, False))
                    self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
