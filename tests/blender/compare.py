#!/usr/bin/env python3
"""Compares what a reader found in a glTF file with what it should find.

    python3 compare.py EXPECTED.json ACTUAL.json [--tolerance-fraction 1e-4]

Both files are in the peer's form (make_character.py's truth,
report_gltf.py's report; see README.md beside this file). Only what
EXPECTED holds is checked, so an expected file may leave sections out:

- positions (bones in "pose", "node_pose" and each animation sample, and the
  meshes' "deformed_bounds") within the tolerance: the fraction times
  EXPECTED's "height" (when that is 0, the largest extent of all the
  positions it lists; when that is 0 too, the fraction in metres);
- a bone that is missing, or that ACTUAL has and EXPECTED does not, in any of
  those; likewise meshes, materials, images and animations by name;
- counts, flags, names and the pose's frame and action exactly, images'
  sha256 exactly;
- animation samples by frame: each expected frame must be in ACTUAL, which
  may have more (a sampled animation has a key at every frame).

Prints each difference on its own line and exits 1 when there is any, 0 when
there is none, 2 when it cannot compare.
"""

import argparse
import json
import math
import sys

FRAME_MATCH = 1e-3


class Comparison:
    def __init__(self, expected, tolerance):
        self.expected = expected
        self.tolerance = tolerance
        self.differences = []
        self.positions = 0

    def differ(self, where, message):
        self.differences.append(f"{where}: {message}")

    def position(self, where, expected, actual):
        self.positions += 1
        distance = math.dist(expected, actual)
        if not distance <= self.tolerance:  # also catches NaN
            self.differ(where, f"expected {fmt(expected)}, found {fmt(actual)}, "
                        f"{distance:.6g} m apart (tolerance {self.tolerance:.6g} m)")

    def exactly(self, where, expected, actual):
        if expected != actual:
            self.differ(where, f"expected {expected!r}, found {actual!r}")

    def names(self, where, expected, actual):
        """Reports names missing from ACTUAL or only in it; returns those in both."""
        missing = [n for n in expected if n not in actual]
        extra = [n for n in actual if n not in expected]
        if missing:
            self.differ(where, f"missing {', '.join(map(repr, missing))}")
        if extra:
            self.differ(where, f"not expected {', '.join(map(repr, extra))}")
        return [n for n in expected if n in actual]

    def bones(self, where, expected, actual):
        for name in self.names(f"{where} bones", expected, actual):
            self.position(f"{where} bone {name!r}", expected[name], actual[name])

    def pose(self, where, expected, actual):
        for key in ("frame", "action"):
            if key in expected:
                self.exactly(f"{where} {key}", expected[key], actual.get(key))
        self.bones(where, expected.get("bones", {}), actual.get("bones", {}))

    def meshes(self, expected, actual):
        expected = {m["name"]: m for m in expected}
        actual = {m["name"]: m for m in actual}
        for name in self.names("meshes", list(expected), list(actual)):
            e, a = expected[name], actual[name]
            for key in ("vertices", "skinned", "vertex_groups", "materials"):
                if key in e:
                    self.exactly(f"mesh {name!r} {key}", e[key], a.get(key))
            if e.get("deformed_bounds"):
                bounds = a.get("deformed_bounds")
                if not bounds:
                    self.differ(f"mesh {name!r}", "has no deformed vertices")
                else:
                    for end in ("min", "max"):
                        self.position(f"mesh {name!r} deformed {end}",
                                      e["deformed_bounds"][end], bounds[end])

    def images(self, expected, actual):
        expected = {i["name"]: i["sha256"] for i in expected}
        actual = {i["name"]: i["sha256"] for i in actual}
        for name in self.names("images", list(expected), list(actual)):
            if expected[name] != actual[name]:
                self.differ(f"image {name!r}", f"sha256 {actual[name]}, expected {expected[name]}")

    def animations(self, expected, actual):
        expected = {a["name"]: a for a in expected}
        actual = {a["name"]: a for a in actual}
        for name in self.names("animations", list(expected), list(actual)):
            found = actual[name]["samples"]
            for sample in expected[name]["samples"]:
                match = [s for s in found if abs(s["frame"] - sample["frame"]) <= FRAME_MATCH]
                where = f"animation {name!r} frame {sample['frame']}"
                if not match:
                    self.differ(where, "not sampled: "
                                f"frames {[s['frame'] for s in found]} are")
                else:
                    self.bones(where, sample["bones"], match[0]["bones"])

    def run(self, actual):
        e = self.expected
        if "schema" in e:
            self.exactly("schema", e["schema"], actual.get("schema"))
        if "height" in e:
            self.position("height", [e["height"]], [actual.get("height", math.nan)])
        for section in ("pose", "node_pose"):
            if section in e:
                self.pose(section, e[section], actual.get(section, {}))
        if "meshes" in e:
            self.meshes(e["meshes"], actual.get("meshes", []))
        if "materials" in e:
            self.names("materials", sorted(e["materials"]), sorted(actual.get("materials", [])))
        if "images" in e:
            self.images(e["images"], actual.get("images", []))
        if "animations" in e:
            self.animations(e["animations"], actual.get("animations", []))
        return self.differences


def fmt(point):
    return "(" + ", ".join(f"{c:.6f}" for c in point) + ")"


def all_positions(report):
    for section in ("pose", "node_pose"):
        yield from report.get(section, {}).get("bones", {}).values()
    for animation in report.get("animations", []):
        for sample in animation["samples"]:
            yield from sample["bones"].values()
    for mesh in report.get("meshes", []):
        if mesh.get("deformed_bounds"):
            yield mesh["deformed_bounds"]["min"]
            yield mesh["deformed_bounds"]["max"]


def figure_size(expected):
    """The length the tolerance is a fraction of (see the top)."""
    if expected.get("height"):
        return expected["height"]
    points = list(all_positions(expected))
    if not points:
        return 0.0
    return max(max(p[i] for p in points) - min(p[i] for p in points) for i in range(3))


def compare(expected, actual, fraction=1e-4):
    """The differences, one text each, and the tolerance used."""
    tolerance = fraction * (figure_size(expected) or 1.0)
    comparison = Comparison(expected, tolerance)
    return comparison.run(actual), tolerance, comparison.positions


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("--tolerance-fraction", type=float, default=1e-4)
    args = parser.parse_args(argv)
    try:
        with open(args.expected) as f:
            expected = json.load(f)
        with open(args.actual) as f:
            actual = json.load(f)
    except (OSError, ValueError) as error:
        print(f"compare: cannot read: {error}", file=sys.stderr)
        return 2
    try:
        differences, tolerance, positions = compare(expected, actual, args.tolerance_fraction)
    except (KeyError, TypeError, ValueError) as error:
        print(f"compare: not in the peer's form: {error!r}", file=sys.stderr)
        return 2
    print(f"{args.actual} against {args.expected}: {positions} positions within "
          f"{tolerance:.6g} m")
    for difference in differences:
        print(f"  {difference}")
    if differences:
        print(f"{len(differences)} differences")
        return 1
    print("no differences")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
