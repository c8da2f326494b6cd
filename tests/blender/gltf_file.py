"""A small reader of glTF 2.0 files (.gltf with its buffers, or .glb), in
plain Python: what make_character.py needs to check its truth against the
file Blender wrote, without going through Blender's importer.
"""

import base64
import json
import os
import struct

import gltf_math

GLB_MAGIC = b"glTF"
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942

# componentType -> (struct code, size, divisor when normalized)
COMPONENTS = {
    5120: ("b", 1, 127.0),
    5121: ("B", 1, 255.0),
    5122: ("h", 2, 32767.0),
    5123: ("H", 2, 65535.0),
    5125: ("I", 4, None),
    5126: ("f", 4, None),
}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}


class GltfFile:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        glb_bin = None
        if data[:4] == GLB_MAGIC:
            _, length = struct.unpack_from("<II", data, 4)
            offset, chunks = 12, {}
            while offset < length:
                size, kind = struct.unpack_from("<II", data, offset)
                chunks[kind] = data[offset + 8:offset + 8 + size]
                offset += 8 + size
            self.doc = json.loads(chunks[CHUNK_JSON])
            glb_bin = chunks.get(CHUNK_BIN)
        else:
            self.doc = json.loads(data)
        self.buffers = [self._load_uri(b.get("uri"), glb_bin) for b in self.doc.get("buffers", [])]

    def _load_uri(self, uri, glb_bin):
        if uri is None:
            return glb_bin
        if uri.startswith("data:"):
            return base64.b64decode(uri.split(",", 1)[1])
        with open(os.path.join(os.path.dirname(self.path), uri), "rb") as f:
            return f.read()

    def items(self, kind):
        return self.doc.get(kind, [])

    def view_bytes(self, index):
        view = self.doc["bufferViews"][index]
        start = view.get("byteOffset", 0)
        return self.buffers[view["buffer"]][start:start + view["byteLength"]]

    def accessor(self, index):
        """An accessor's elements as tuples of floats (normalized integers
        scaled to [0, 1] or [-1, 1]); without a buffer view, zeros."""
        acc = self.doc["accessors"][index]
        code, size, divisor = COMPONENTS[acc["componentType"]]
        width = WIDTHS[acc["type"]]
        count = acc["count"]
        if "bufferView" not in acc:
            return [tuple(0.0 for _ in range(width))] * count
        view = self.doc["bufferViews"][acc["bufferView"]]
        data = self.view_bytes(acc["bufferView"])
        stride = view.get("byteStride") or size * width
        offset = acc.get("byteOffset", 0)
        scale = divisor if acc.get("normalized") and divisor else None
        out = []
        for i in range(count):
            values = struct.unpack_from(f"<{width}{code}", data, offset + i * stride)
            out.append(tuple(max(v / scale, -1.0) if scale else float(v) for v in values))
        return out

    def image_bytes(self, index):
        image = self.doc["images"][index]
        if "bufferView" in image:
            return self.view_bytes(image["bufferView"])
        return self._load_uri(image["uri"], None)

    def node_world_matrices(self):
        """Each node's world matrix from its own transform and its parents'."""
        return gltf_math.world_matrices(self.items("nodes"))

    def nodes_at(self, animation, time):
        """The nodes with an animation's channels applied at a time, as glTF
        defines it: LINEAR mixes (rotations by slerp), STEP holds, the first
        or last key holds outside the keys; CUBICSPLINE takes the keys'
        values, exact at the keys only."""
        nodes = [dict(node) for node in self.items("nodes")]
        for channel in animation["channels"]:
            path = channel["target"]["path"]
            if path not in ("translation", "rotation", "scale"):
                continue
            sampler = animation["samplers"][channel["sampler"]]
            times = [t[0] for t in self.accessor(sampler["input"])]
            values = self.accessor(sampler["output"])
            interpolation = sampler.get("interpolation", "LINEAR")
            if interpolation == "CUBICSPLINE":
                values = values[1::3]
            nodes[channel["target"]["node"]][path] = list(
                sample(times, values, time, interpolation, path == "rotation"))
            nodes[channel["target"]["node"]].pop("matrix", None)
        return nodes


def sample(times, values, time, interpolation, rotation):
    if time <= times[0]:
        return values[0]
    if time >= times[-1]:
        return values[-1]
    i = max(k for k in range(len(times)) if times[k] <= time)
    if interpolation == "STEP":
        return values[i]
    u = (time - times[i]) / (times[i + 1] - times[i])
    if rotation:
        return gltf_math.slerp(values[i], values[i + 1], u)
    return [a + (b - a) * u for a, b in zip(values[i], values[i + 1])]
