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
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as top:
            write_tree(top, files)
            stamp = os.path.join(top, "stamp")
            result = subprocess.run([sys.executable, CHECK, os.path.join(top, "src"), stamp] + RULES,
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


if __name__ == "__main__":
    unittest.main()
