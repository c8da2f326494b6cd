#!/usr/bin/env python3
"""The workbench and Blender hand characters to each other.

    workbench_round_trip.py character WINE_RUN WORKBENCH_EXE OUT_DIR
    workbench_round_trip.py figure WINE_RUN WORKBENCH_EXE OUT_DIR
    workbench_round_trip.py demo WINE_RUN WORKBENCH_EXE OUT_DIR DEMO_SCRIPT

character: a character made and posed in Blender (make_character.py) opens
in the workbench with every joint where Blender has it, framed so that it
fills a good part of the viewport, and the workbench's
save of it imports into Blender as Blender made it: bones, mesh, skin,
materials, the texture's bytes, the animation at its keys.

figure: the workbench's own figure, posed and keyed with the real panel
(workbench/figure.script), imports into Blender in the same pose, its
animation reaching each keyed pose at the key's time, with its skinned body.

demo: the demo ./run demo plays saves a file that opens in Blender posed as
the workbench shows it when it opens the file again (the demo's last dump).

The workbench runs under Wine (WINE_RUN, the build's runner); Blender and
python3 from PATH. Exits 1 on any difference, naming each.
"""

import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import peer_json  # noqa: E402

BLENDER = ["blender", "-b", "--factory-startup", "--python"]
_JOINT = re.compile(r"^joint (\S+) .* at (\S+) (\S+) (\S+)$")


def blender_environment():
    """The environment without this Python's own install on PATH: Blender's
    embedded Python takes its home from the first python3 there, and one of
    another install (pyenv's, say) hides Debian's numpy from it."""
    env = dict(os.environ)
    own = os.path.dirname(os.path.realpath(sys.executable))
    env["PATH"] = os.pathsep.join(
        d for d in env.get("PATH", "").split(os.pathsep)
        if d and os.path.realpath(d) != own and not os.path.isfile(os.path.join(d, "pyenv")))
    return env


def run(command):
    print("$", " ".join(command), flush=True)
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          env=blender_environment() if command[0] == "blender" else None)
    if done.returncode != 0:
        print(done.stdout)
        sys.exit(f"failed ({done.returncode}): {' '.join(command)}")


def dump_sections(path):
    """The joints' places in each dump the workbench wrote, in order."""
    sections = []
    with open(path, encoding="utf-8") as dump:
        for line in dump:
            if line.startswith("# line "):
                sections.append({})
            match = _JOINT.match(line.rstrip("\n"))
            if match and sections:
                sections[-1][match.group(1)] = [float(v) for v in match.group(2, 3, 4)]
    return sections


def height(bones):
    heights = [p[1] for p in bones.values()]
    return max(heights) - min(heights) if heights else 0.0


def report(**sections):
    return dict(schema=peer_json.SCHEMA, axes=peer_json.AXES, **sections)


def write(path, value):
    with open(path, "w", encoding="utf-8") as out:
        out.write(peer_json.to_json(value))


def check(name, expected, actual_path, out):
    expected_path = os.path.join(out, name + ".expected.json")
    write(expected_path, expected)
    done = subprocess.run([sys.executable, os.path.join(HERE, "compare.py"), expected_path,
                           actual_path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    print(f"{name}: {done.stdout.strip()}")
    return done.returncode == 0


def workbench(wine_run, exe, script, out):
    run([wine_run, exe, "--script", script, "--out", out])
    validate(out)
    return dump_sections(os.path.join(out, "dump.txt"))


def validate(out):
    """Every file the workbench saved passes the Khronos validator, when the
    test names it (GLTF_VALIDATE: its command, the words split by ";")."""
    validator = [word for word in os.environ.get("GLTF_VALIDATE", "").split(";") if word]
    if not validator:
        return
    saved = [os.path.join(out, f) for f in sorted(os.listdir(out))
             if f.endswith((".gltf", ".glb")) and not f.startswith("character.")]
    if saved:
        run(validator + saved)


def figure_fills_viewport(out, name, fraction=0.5):
    """The opened figure, framed, takes up a good part of the viewport: the
    box around everything not the viewport's background is at least this
    fraction of its height or of its width."""
    with open(os.path.join(out, name + ".layout"), encoding="utf-8") as layout:
        left, top, right, bottom = next(
            [int(v) for v in line.split()[1:5]] for line in layout
            if line.startswith("viewport "))
    width, height = right - left, bottom - top
    trimmed = subprocess.run(
        ["convert-im6.q16", os.path.join(out, name + ".png"), "-crop",
         f"{width}x{height}+{left}+{top}", "+repage", "-fuzz", "2%", "-trim", "-format",
         "%w %h", "info:"], stdout=subprocess.PIPE, text=True, check=True).stdout.split()
    drawn_width, drawn_height = int(trimmed[0]), int(trimmed[1])
    fills = drawn_height >= fraction * height or drawn_width >= fraction * width
    print(f"{name}: the figure takes {drawn_width}x{drawn_height} of the viewport's "
          f"{width}x{height}" + ("" if fills else ", too little"))
    return fills


def character(wine_run, exe, out):
    truth_path = os.path.join(out, "character.truth.json")
    run(BLENDER + [os.path.join(HERE, "make_character.py"), "--",
                   os.path.join(out, "character.glb"), truth_path])
    with open(truth_path, encoding="utf-8") as f:
        truth = json.load(f)
    sections = workbench(wine_run, exe, os.path.join(HERE, "workbench", "character.script"), out)
    if len(sections) != 1:
        sys.exit(f"expected one dump, found {len(sections)}")
    # Where the workbench stands the joints: the nodes' own pose.
    opened = report(height=truth["height"], node_pose={"bones": sections[0]})
    write(os.path.join(out, "workbench.json"), opened)
    good = check("opened", report(height=truth["height"], node_pose=truth["node_pose"]),
                 os.path.join(out, "workbench.json"), out)
    good = figure_fills_viewport(out, "opened") and good
    frames = sorted({s["frame"] for a in truth["animations"] for s in a["samples"]})
    inspected = os.path.join(out, "saved.inspected.json")
    run(BLENDER + [os.path.join(HERE, "report_gltf.py"), "--",
                   os.path.join(out, "character-saved.glb"), inspected,
                   "--frames", ",".join(str(f) for f in frames)])
    good = check("saved", truth, inspected, out) and good
    return good


def figure(wine_run, exe, out):
    sections = workbench(wine_run, exe, os.path.join(HERE, "workbench", "figure.script"), out)
    if len(sections) != 2:
        sys.exit(f"expected two dumps, found {len(sections)}")
    at0, at10 = sections
    expected = report(
        height=height(at10),
        node_pose={"bones": at10},
        meshes=[{"name": "body", "vertices": 88, "skinned": True, "vertex_groups": len(at10),
                 "materials": ["skin"]}],
        materials=["skin"],
        animations=[{"name": "motion", "samples": [{"frame": 0, "bones": at0},
                                                   {"frame": 10, "bones": at10}]}])
    inspected = os.path.join(out, "figure.inspected.json")
    run(BLENDER + [os.path.join(HERE, "report_gltf.py"), "--", os.path.join(out, "figure.glb"),
                   inspected, "--frames", "0,10"])
    return check("figure", expected, inspected, out)


def demo(wine_run, exe, out, script):
    sections = workbench(wine_run, exe, script, out)
    if not sections:
        sys.exit("the demo dumped nothing")
    reopened = sections[-1]
    inspected = os.path.join(out, "demo.inspected.json")
    run(BLENDER + [os.path.join(HERE, "report_gltf.py"), "--", os.path.join(out, "demo.gltf"),
                   inspected])
    return check("demo", report(height=height(reopened), node_pose={"bones": reopened}),
                 inspected, out)


def main():
    which = sys.argv[1] if len(sys.argv) > 1 else ""
    arguments = {"character": 5, "figure": 5, "demo": 6}
    if arguments.get(which) != len(sys.argv):
        sys.exit(__doc__)
    wine_run, exe, out = sys.argv[2:5]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    if which == "character":
        good = character(wine_run, exe, out)
    elif which == "figure":
        good = figure(wine_run, exe, out)
    else:
        good = demo(wine_run, exe, out, sys.argv[5])
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
