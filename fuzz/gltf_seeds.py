#!/usr/bin/env python3
"""Seeds for the glTF targets from glTF files made elsewhere.

    gltf_seeds.py READER_DIR STRUCTURE_DIR FILE...

Each .gltf has the buffers and images its URIs name beside it put into data
URIs, so that the seed is the whole document (a missing file keeps its URI,
which the reader refuses); a .glb is taken as it is. Documents of more than
MOST bytes are left out: they would slow every run of the fuzzer. STRUCTURE_DIR gets the
document, READER_DIR the same after the four bytes of its length, as
fuzz_gltf_reader reads a file before what it serves as its external file.
"""
import base64
import json
import os
import struct
import sys
import urllib.parse

MOST = 256 * 1024
MEDIA = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg"}


def embedded(path):
    with open(path, "rb") as file:
        document = json.load(file)
    folder = os.path.dirname(path)
    for kind in ("buffers", "images"):
        for item in document.get(kind, []) if isinstance(document, dict) else []:
            uri = item.get("uri") if isinstance(item, dict) else None
            if not isinstance(uri, str) or uri.startswith("data:"):
                continue
            beside = os.path.join(folder, urllib.parse.unquote(uri))
            if not os.path.isfile(beside):
                continue
            media = MEDIA.get(os.path.splitext(beside)[1].lower(), "application/octet-stream")
            with open(beside, "rb") as file:
                item["uri"] = f"data:{media};base64," + base64.b64encode(file.read()).decode()
    return json.dumps(document, indent=1).encode()


def main():
    reader_dir, structure_dir, *files = sys.argv[1:]
    for path in files:
        try:
            document = embedded(path) if path.lower().endswith(".gltf") else open(path, "rb").read()
        except (OSError, ValueError) as error:
            print(f"{path}: left out: {error}", file=sys.stderr)
            continue
        if len(document) > MOST:
            print(f"{path}: left out: {len(document)} bytes", file=sys.stderr)
            continue
        name = "seed_" + "_".join(path.split("/")[-3:])
        with open(os.path.join(structure_dir, name), "wb") as out:
            out.write(document)
        with open(os.path.join(reader_dir, name), "wb") as out:
            out.write(struct.pack("<I", len(document)) + document)


if __name__ == "__main__":
    main()
