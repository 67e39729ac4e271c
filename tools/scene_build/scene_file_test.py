#!/usr/bin/env python3
"""The scene file writer reads back as the same scene, the stale check names what differs, and the
layout reader names what is wrong in a layout file."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from dataclasses import dataclass  # noqa: E402

from layout_file import LayoutError, merged, parse_layout, rows  # noqa: E402
from scene_file import differences, dumps  # noqa: E402

SCENE = {"camera": {"orthoSize": 5}, "objects": [
    {"name": "Views", "children": [
        {"name": "Room1", "image": "art/views/Room1.svg", "children": [
            {"name": "perflock", "rect": [700, 760, 300, 200], "button": {"onClick": ["Closet1Manager.Pushperflock"]}}]},
        {"name": "Room2", "active": False}]},
    {"name": "Controller", "sounds": ["Locked", "Click"], "behaviours": [
        {"class": "Closet1Manager", "fields": {"PELock": ["pe_dial%d" % n for n in range(1, 40)], "PENote": "x"}}]}]}


class SceneFileTest(unittest.TestCase):
    def test_written_file_reads_back_one_object_a_line(self):
        text = dumps(SCENE)
        self.assertEqual(json.loads(text), SCENE)
        lines = text.splitlines()
        self.assertTrue(any(line.strip().startswith('{"name": "perflock"') for line in lines))
        # the long field list goes on its own line rather than the controller's
        self.assertTrue(any(line.strip().startswith('"PELock"') for line in lines))

    def test_differences_are_named_by_object(self):
        cases = [
            (lambda s: s["objects"][0]["children"][0]["children"][0]["rect"].__setitem__(0, 710),
             "[0 Views].children[0 Room1].children[0 perflock].rect[0]: committed 700, rebuilt 710"),
            (lambda s: s["objects"][1]["sounds"].reverse(), "[1 Controller].sounds[0]: committed \"Locked\", rebuilt \"Click\""),
            (lambda s: s["objects"][0]["children"].pop(), "[0 Views].children: 2 entries committed, 1 rebuilt; only committed: Room2"),
            (lambda s: s["objects"][0]["children"][1].pop("active"), "[1 Room2].active: only in the committed file"),
        ]
        for change, expected in cases:
            rebuilt = json.loads(json.dumps(SCENE))
            change(rebuilt)
            found = differences(SCENE, rebuilt, "")
            self.assertTrue(any(expected in d for d in found), (expected, found))
        self.assertEqual(differences(SCENE, json.loads(dumps(SCENE))), [])

    def test_builders_import_without_the_tables_and_name_them_when_used(self):
        missing = os.path.join(os.path.dirname(__file__), "no_such_tables.json")
        saved = os.environ.get("WARDROBE_SCENE_TABLES")
        os.environ["WARDROBE_SCENE_TABLES"] = missing
        try:
            import build_closet1
            import build_title
            self.assertIn("Room1", build_closet1.VIEWS)
            for lazy in (build_closet1.CRAYONS, build_title.LANGUAGES):
                with self.assertRaises(SystemExit) as stop:
                    list(lazy)
                self.assertIn("no_such_tables.json", str(stop.exception))
        finally:
            if saved is None:
                del os.environ["WARDROBE_SCENE_TABLES"]
            else:
                os.environ["WARDROBE_SCENE_TABLES"] = saved


@dataclass(frozen=True)
class Mark:
    name: str
    rect: list
    parent: str = None


class LayoutFileTest(unittest.TestCase):
    def test_notes_are_dropped_and_the_sections_kept_in_order(self):
        text = """{"#": "about the file", "#marks": "about marks",
                   "marks": [{"#": "why this one", "name": "a", "rect": [1, 2, 3, 4]}], "order": ["b", "a"]}"""
        found = parse_layout(text, ("marks", "order"))
        self.assertEqual(found, {"marks": [{"name": "a", "rect": [1, 2, 3, 4]}], "order": ["b", "a"]})
        self.assertEqual(rows("marks.json: marks", Mark, found["marks"]), [Mark("a", [1, 2, 3, 4])])
        self.assertEqual(rows("m", Mark, {"x": {"name": "x", "rect": [], "parent": "p"}}), {"x": Mark("x", [], "p")})

    def test_a_faulty_file_is_named_by_what_is_wrong(self):
        cases = [
            ('{"marks": [], "order": [], "extra": 1}', "unknown section extra (a layout file holds marks, order)"),
            ('{"marks": []}', "no section order"),
            ('{"marks": [{"name": "a", "name": "b"}], "order": []}', "name written more than once"),
            ('{"marks": [], "order": [],}', "not valid JSON"),
            ('[]', "not an object of sections"),
        ]
        for text, expected in cases:
            with self.assertRaises(LayoutError, msg=text) as stop:
                parse_layout(text, ("marks", "order"))
            self.assertIn(expected, str(stop.exception))

    def test_a_faulty_row_or_group_is_named(self):
        cases = [
            (lambda: rows("marks.json: marks", Mark, [{"name": "a", "rect": []}, {"name": "b", "rct": []}]),
             "marks.json: marks[1]: unknown field rct; no field rect"),
            (lambda: rows("locks.json: places", Mark, {"PE": {"rect": []}}), "locks.json: places[PE]: no field name"),
            (lambda: merged("chains.json: controls", {"closet": {"a": "Pusha", "b": "Pushb"}, "finale": {"b": "Pushc"}}),
             "chains.json: controls.finale gives b again"),
        ]
        for make, expected in cases:
            with self.assertRaises(LayoutError) as stop:
                make()
            self.assertEqual(str(stop.exception), expected)


if __name__ == "__main__":
    unittest.main()
