"""The peer's JSON: its schema's name and how it is written."""

import json
import re

SCHEMA = "jolvent-blender-peer/1"
AXES = "glTF: metres, +Y up, the figure facing +Z"

# A list of numbers on one line, so that a bone's position reads as one.
_NUMBER_LIST = re.compile(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]")


def to_json(report):
    text = json.dumps(report, indent=1, sort_keys=True)
    return _NUMBER_LIST.sub(
        lambda m: "[" + ", ".join(n.strip() for n in m.group(1).split(",")) + "]", text) + "\n"
