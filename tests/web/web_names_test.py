#!/usr/bin/env python3
"""scripts/web-names.py: a change to one file renames it and every file that leads to it, and
the new names are written where the old ones stood, and only there."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-names.py")
# Each file sorts before the one it names, so a renamer taking them in order gets them wrong.
SITE = {
    "index.html": '<script src="loader.js"></script><link rel="icon" href="icon.png">',
    "loader.js": "load('world.data'); load(\"world.data?v\"); keep('oldworld.data'); keep('world.data.bak');",
    "world.data": "the data",
    "icon.png": "a picture",
}


def build(files, kept=("index.html",)):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, folder, *kept], capture_output=True, text=True)
        out = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name)) as f:
                out[name] = f.read()
        return run, out


def named(out, stem, ext):
    found = [n for n in out if re.fullmatch(rf"{stem}\.[0-9a-f]{{10}}\.{ext}", n)]
    assert len(found) == 1, (stem, sorted(out))
    return found[0]


class WebNamesTest(unittest.TestCase):
    def test_names_follow_content_through_the_files_that_mention_them(self):
        run, first = build(SITE)
        self.assertEqual(run.returncode, 0, run.stderr)
        script, data, icon = named(first, "loader", "js"), named(first, "world", "data"), named(first, "icon", "png")
        self.assertEqual(sorted(first), sorted(["index.html", script, data, icon]))
        self.assertEqual(first["index.html"], f'<script src="{script}"></script><link rel="icon" href="{icon}">')
        self.assertEqual(first[script], f"load('{data}'); load(\"{data}?v\"); keep('oldworld.data'); keep('world.data.bak');")

        run, second = build({**SITE, "world.data": "other data"})
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotEqual(named(second, "world", "data"), data)
        self.assertNotEqual(named(second, "loader", "js"), script)  # it names the data
        self.assertEqual(named(second, "icon", "png"), icon)
        self.assertIn(named(second, "loader", "js"), second["index.html"])

    def test_refused_where_a_name_cannot_be_rewritten(self):
        cases = [
            ({"a.js": "load('b.js')", "b.js": "load('a.js')"}, "mention each other"),
            ({"game.wasm": "\0fetch game.data\0", "game.data": "x"}, "game.wasm names game.data"),
        ]
        for files, said in cases:
            with self.subTest(said=said):
                run, _ = build(files)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(said, run.stderr)


if __name__ == "__main__":
    unittest.main()
