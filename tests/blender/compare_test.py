#!/usr/bin/env python3
"""compare.py finds each kind of difference, and only differences.

    python3 compare_test.py
"""

import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import compare  # noqa: E402

# A figure 2 m high: with the default fraction, 0.2 mm is the tolerance.
EXPECTED = {
    "schema": "jolvent-blender-peer/1",
    "height": 2.0,
    "pose": {"frame": 1, "action": "Walk",
             "bones": {"root": [0.0, 0.0, 0.0], "top": [0.0, 2.0, 0.0]}},
    "node_pose": {"bones": {"root": [0.0, 0.0, 0.0], "top": [0.0, 2.0, 0.1]}},
    "meshes": [{"name": "Body", "vertices": 24, "skinned": True, "vertex_groups": 2,
                "materials": ["Skin"],
                "deformed_bounds": {"min": [-0.1, 0.0, -0.1], "max": [0.1, 2.0, 0.1]}}],
    "materials": ["Skin"],
    "images": [{"name": "checker", "sha256": "ab" * 32}],
    "animations": [{"name": "Walk", "samples": [
        {"frame": 1, "bones": {"root": [0.0, 0.0, 0.0], "top": [0.0, 2.0, 0.0]}},
        {"frame": 10, "bones": {"root": [0.0, 0.0, 0.0], "top": [0.5, 1.9, 0.0]}},
    ]}],
}


def changed(change):
    actual = copy.deepcopy(EXPECTED)
    change(actual)
    return actual


def setter(path, value):
    """A change that sets actual[path...] = value."""
    def change(actual):
        target = actual
        for key in path[:-1]:
            target = target[key]
        target[path[-1]] = value
    return change


# (what, change to ACTUAL, a text each difference must contain); an empty
# list: no difference.
CASES = [
    ("the same", lambda a: None, []),
    ("a bone moved within the tolerance", setter(["pose", "bones", "top"], [0.0, 2.00019, 0.0]), []),
    ("a bone moved past it", setter(["pose", "bones", "top"], [0.0, 2.00021, 0.0]),
     ["pose bone 'top'"]),
    ("a bone not a number", setter(["pose", "bones", "top"], [float("nan"), 2.0, 0.0]),
     ["pose bone 'top'"]),
    ("a bone missing", lambda a: a["pose"]["bones"].pop("top"), ["pose bones: missing 'top'"]),
    ("a bone more", setter(["pose", "bones", "tail"], [0.0, 1.0, -0.5]),
     ["pose bones: not expected 'tail'"]),
    ("another frame", setter(["pose", "frame"], 0), ["pose frame"]),
    ("another action", setter(["pose", "action"], None), ["pose action"]),
    ("a node's pose", setter(["node_pose", "bones", "root"], [0.0, 0.0, 0.01]),
     ["node_pose bone 'root'"]),
    ("another height", setter(["height"], 1.99), ["height"]),
    ("a vertex more", setter(["meshes", 0, "vertices"], 25), ["mesh 'Body' vertices"]),
    ("not skinned", setter(["meshes", 0, "skinned"], False), ["mesh 'Body' skinned"]),
    ("a vertex group less", setter(["meshes", 0, "vertex_groups"], 1),
     ["mesh 'Body' vertex_groups"]),
    ("the mesh's material", setter(["meshes", 0, "materials"], []), ["mesh 'Body' materials"]),
    ("the mesh deformed otherwise", setter(["meshes", 0, "deformed_bounds", "max"], [0.1, 2.1, 0.1]),
     ["mesh 'Body' deformed max"]),
    ("the mesh not deformed", setter(["meshes", 0, "deformed_bounds"], None),
     ["mesh 'Body': has no deformed vertices"]),
    ("the mesh renamed", setter(["meshes", 0, "name"], "Body.001"),
     ["meshes: missing 'Body'", "meshes: not expected 'Body.001'"]),
    ("a material renamed", setter(["materials"], ["Skin.001"]),
     ["materials: missing 'Skin'", "materials: not expected 'Skin.001'"]),
    ("other image bytes", setter(["images", 0, "sha256"], "cd" * 32), ["image 'checker': sha256"]),
    ("an image's bytes not found", setter(["images", 0, "sha256"], None),
     ["image 'checker': sha256"]),
    ("an image more", lambda a: a["images"].append({"name": "extra", "sha256": "00"}),
     ["images: not expected 'extra'"]),
    ("an animation missing", setter(["animations"], []), ["animations: missing 'Walk'"]),
    ("a frame not sampled", lambda a: a["animations"][0]["samples"].pop(1),
     ["animation 'Walk' frame 10: not sampled"]),
    ("a sampled bone moved", setter(["animations", 0, "samples", 1, "bones", "top"], [0.5, 1.8, 0.0]),
     ["animation 'Walk' frame 10 bone 'top'"]),
    ("more frames sampled", lambda a: a["animations"][0]["samples"].append(
        {"frame": 5, "bones": {"root": [9.0, 9.0, 9.0]}}), []),
    ("another schema", setter(["schema"], "something else"), ["schema"]),
]


class CompareTest(unittest.TestCase):
    def test_each_difference_is_found(self):
        for what, change, found in CASES:
            with self.subTest(what):
                differences, _, _ = compare.compare(EXPECTED, changed(change))
                self.assertEqual(len(differences), len(found), differences)
                for difference, text in zip(sorted(differences), sorted(found)):
                    self.assertIn(text, difference)

    def test_only_what_expected_holds_is_checked(self):
        expected = {"meshes": [{"name": "Body", "vertices": 24}]}
        actual = changed(setter(["pose", "bones", "top"], [5.0, 5.0, 5.0]))
        self.assertEqual(compare.compare(expected, actual)[0], [])

    def test_without_a_height_the_tolerance_follows_the_extent_of_the_positions(self):
        # Both bones at one height: the extent along X, 0.6 m, is the size.
        expected = {"height": 0.0, "pose": {"bones": {"a": [0.0, 1.0, 0.0], "b": [0.6, 1.0, 0.0]}}}
        _, tolerance, _ = compare.compare(expected, expected)
        self.assertAlmostEqual(tolerance, 0.6e-4)

    def test_the_command_line_reports_and_fails_on_a_difference(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = {}
            for name, report in (("expected", EXPECTED),
                                 ("same", EXPECTED),
                                 ("moved", changed(setter(["pose", "bones", "top"], [0, 3, 0])))):
                paths[name] = os.path.join(folder, name + ".json")
                with open(paths[name], "w") as f:
                    json.dump(report, f)

            def run(*args):
                return subprocess.run([sys.executable, os.path.join(HERE, "compare.py"), *args],
                                      capture_output=True, text=True)

            same = run(paths["expected"], paths["same"])
            self.assertEqual(same.returncode, 0, same.stdout)
            self.assertIn("no differences", same.stdout)
            moved = run(paths["expected"], paths["moved"])
            self.assertEqual(moved.returncode, 1, moved.stdout)
            self.assertIn("pose bone 'top': expected (0.000000, 2.000000, 0.000000), "
                          "found (0.000000, 3.000000, 0.000000)", moved.stdout)
            # A looser tolerance lets 1 m pass on a 2 m figure.
            loose = run(paths["expected"], paths["moved"], "--tolerance-fraction", "0.6")
            self.assertEqual(loose.returncode, 0, loose.stdout)
            unreadable = run(paths["expected"], os.path.join(folder, "absent.json"))
            self.assertEqual(unreadable.returncode, 2)


if __name__ == "__main__":
    unittest.main()
