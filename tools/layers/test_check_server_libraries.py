#!/usr/bin/env python3
"""The server's library check over small programs linked here with the libraries it stops."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_server_libraries.py")

# linked with, what the check says of them (a library's name, or "" when it passes)
CASES = [
    ([], ""),
    (["-lm", "-lpthread"], ""),
    (["-lsqlite3", "-lpq", "-lpng"], ""),
    (["-lSDL2"], "libSDL2-2.0.so.0"),
    (["-lOpenGL"], "libOpenGL.so.0"),
    (["-lGL"], "libGL.so.1"),
    (["-lGLU"], "libGLU.so.1"),
    (["-lGLEW"], "libGLEW.so.2.2"),
    (["-lopenmpt"], "libopenmpt.so.0"),
    (["-lfluidsynth"], "libfluidsynth.so.3"),
    (["-lm", "-lfluidsynth", "-lsqlite3"], "libfluidsynth.so.3"),
]


class ServerLibrariesCheck(unittest.TestCase):
    def check(self, path):
        result = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True, check=False)
        return result.returncode, result.stderr

    def test_each_library_of_the_window_renderer_or_sound_is_named(self):
        with tempfile.TemporaryDirectory() as top:
            source = os.path.join(top, "main.c")
            with open(source, "w", encoding="utf-8") as out:
                out.write("int main(void) { return 0; }\n")
            for libraries, named in CASES:
                with self.subTest(libraries=libraries):
                    program = os.path.join(top, "program")
                    subprocess.run(["cc", "-o", program, source, "-Wl,--no-as-needed"] + libraries, check=True)
                    code, said = self.check(program)
                    if named:
                        self.assertEqual(code, 1)
                        self.assertIn(f"needs {named},", said)
                    else:
                        self.assertEqual((code, said), (0, ""))

    def test_a_file_without_a_dynamic_section_fails(self):
        with tempfile.TemporaryDirectory() as top:
            for name, content in [("text", b"not a program\n"), ("empty", b"")]:
                with self.subTest(name=name):
                    path = os.path.join(top, name)
                    with open(path, "wb") as out:
                        out.write(content)
                    code, said = self.check(path)
                    self.assertEqual(code, 1)
                    self.assertIn("no dynamic section", said)


if __name__ == "__main__":
    unittest.main()
