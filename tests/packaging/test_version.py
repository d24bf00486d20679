#!/usr/bin/env python3
"""The version CMake reads from debian/changelog, and what a git checkout adds to it."""

import os
import subprocess
import tempfile
import unittest

VERSION_CMAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "Version.cmake")
DRIVER = 'include(${TOP}/packaging/Version.cmake)\nmessage(NOTICE "${TOVU_RELEASE}|${TOVU_RELEASE_DATE}|${TOVU_VERSION}")\n'
TRAILER = " -- Tovu Critterden developers <packages@tovu-critterden.example>  "


def changelog(version, date):
    return (f"tovu-critterden ({version}) bookworm; urgency=medium\n\n  * A release.\n\n{TRAILER}{date}\n\n"
            f"tovu-critterden (0.1) bookworm; urgency=medium\n\n  * First package.\n\n{TRAILER}Thu, 17 Dec 2026 10:00:00 +0000\n")


def git(top, *arguments):
    subprocess.run(["git", "-C", top, "-c", "user.name=t", "-c", "user.email=t@example.org", *arguments],
                   check=True, capture_output=True)


class VersionFromChangelog(unittest.TestCase):
    def read(self, text, checkout=None):
        with tempfile.TemporaryDirectory() as top:
            os.makedirs(os.path.join(top, "packaging"))
            os.makedirs(os.path.join(top, "debian"))
            with open(VERSION_CMAKE, encoding="utf-8") as source, \
                    open(os.path.join(top, "packaging", "Version.cmake"), "w", encoding="utf-8") as copy:
                copy.write(source.read())
            with open(os.path.join(top, "debian", "changelog"), "w", encoding="utf-8") as out:
                out.write(text)
            with open(os.path.join(top, "drive.cmake"), "w", encoding="utf-8") as out:
                out.write(DRIVER)
            if checkout:
                git(top, "init", "-q")
                git(top, "add", ".")
                git(top, "commit", "-q", "-m", "release")
                checkout(top)
            result = subprocess.run(["cmake", f"-DTOP={top}", "-P", os.path.join(top, "drive.cmake")],
                                    capture_output=True, text=True, check=False)
            return result.returncode, result.stderr.strip()

    def test_the_newest_entry_gives_the_release_and_its_date(self):
        cases = [
            ("0.2", "Fri, 18 Dec 2026 04:30:00 +0000", "0.2|2026-12-18|0.2"),
            ("1.10.3", "Mon, 5 Jan 2027 12:00:00 +0100", "1.10.3|2027-01-05|1.10.3"),
            ("3", "Tue, 09 Mar 2027 12:00:00 +0000", "3|2027-03-09|3"),
        ]
        for version, date, said in cases:
            with self.subTest(version=version):
                self.assertEqual(self.read(changelog(version, date)), (0, said))

    def test_a_changelog_without_a_release_or_its_date_fails_the_configure(self):
        cases = [
            ("another-package (0.2) bookworm; urgency=medium\n\n" + TRAILER + "Fri, 18 Dec 2026 04:30:00 +0000\n",
             "names no release"),
            ("tovu-critterden (0.2-dev) bookworm; urgency=medium\n", "names no release"),
            ("tovu-critterden (0.2) bookworm; urgency=medium\n\n  * No trailer.\n", "no trailer line"),
            ("tovu-critterden (0.2) bookworm; urgency=medium\n\n" + TRAILER + "Fri, 18 Dez 2026 04:30:00 +0000\n",
             "no month"),
        ]
        for text, said in cases:
            with self.subTest(said=said):
                code, output = self.read(text)
                self.assertNotEqual(code, 0)
                self.assertIn(said, output)

    def test_a_checkout_that_is_not_the_release_tag_says_so(self):
        def tagged(top):
            git(top, "tag", "v0.2")

        def after_the_tag(top):
            tagged(top)
            git(top, "commit", "-q", "--allow-empty", "-m", "later")

        def changed_since(top):
            tagged(top)
            with open(os.path.join(top, "drive.cmake"), "a", encoding="utf-8") as out:
                out.write("# changed\n")

        def untagged(top):
            pass

        cases = [
            (tagged, "0.2|2026-12-18|0.2"),
            (after_the_tag, "0.2|2026-12-18|0.2 (not a release: git v0.2-1-g"),
            (changed_since, "0.2|2026-12-18|0.2 (not a release: git v0.2-dirty)"),
            (untagged, "0.2|2026-12-18|0.2 (not a release: git "),
        ]
        for checkout, said in cases:
            with self.subTest(checkout=checkout.__name__):
                code, output = self.read(changelog("0.2", "Fri, 18 Dec 2026 04:30:00 +0000"), checkout)
                self.assertEqual(code, 0)
                self.assertTrue(output.startswith(said), output)
                if checkout is tagged:
                    self.assertEqual(output, said)


if __name__ == "__main__":
    unittest.main()
