#!/usr/bin/env python3
"""Writes a skinned, animated character the way another tool would, and
what a reader must find in it, worked out with glTF's own arithmetic
(gltf_math.py), without Blender.

    python3 make_foreign_character.py OUT.gltf EXPECTED.json [--frames 0,5,10]

OUT.gltf comes with OUT.bin and skin.png beside it. Unlike Blender's own
files it has: joints named J_..., a joint-less node above the skeleton that
moves and turns it, a bind pose other than the nodes' pose, a second skin
with no inverseBindMatrices, animation times at frames/30 s starting at 0, a
first key that differs from the node, a translation channel, a STEP channel,
and a texture in a file of its own. EXPECTED.json samples the animation at
the frames given (by default SAMPLE_FRAMES): inspect it with the same
--frames.
"""

import hashlib
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_math  # noqa: E402
import peer_json  # noqa: E402
import png_image  # noqa: E402
from gltf_math import quaternion  # noqa: E402

FPS = 30
# Keys fall on frames 0, 10 and 20; 5 and 12.5 are between keys, 25 past the
# last.
SAMPLE_FRAMES = [0, 5, 10, 12.5, 20, 25]

# The nodes, in glTF's axes: name -> (parent, translation, rotation).
NODES = {
    "Scene Root": (None, (0.1, 0.0, -0.2), quaternion((0, 1, 0), 30)),
    "J_Pelvis": ("Scene Root", (0.0, 0.9, 0.0), quaternion((1, 0, 0), 10)),
    "J_Spine": ("J_Pelvis", (0.0, 0.25, 0.02), quaternion((0, 0, 1), -15)),
    "J_Head": ("J_Spine", (0.0, 0.45, 0.0), quaternion((1, 1, 0), 20)),
    "J_Arm_L": ("J_Spine", (0.2, 0.35, 0.0), quaternion((0, 0, 1), -80)),
    "J_Forearm_L": ("J_Arm_L", (0.0, 0.3, 0.0), quaternion((1, 0, 0), 30)),
    "Skin Mesh": ("Scene Root", (0.0, 0.0, 0.0), quaternion((0, 0, 1), 0)),
    "Tail Root": (None, (0.0, 0.0, -0.1), quaternion((0, 0, 1), 0)),
    "Tail_1": ("Tail Root", (0.0, 0.8, -0.15), quaternion((1, 0, 0), 120)),
    "Tail_2": ("Tail_1", (0.0, 0.3, 0.0), quaternion((1, 0, 0), 20)),
    "Tail Mesh": ("Tail Root", (0.0, 0.0, 0.0), quaternion((0, 0, 1), 0)),
}
BODY_JOINTS = ["J_Pelvis", "J_Spine", "J_Head", "J_Arm_L", "J_Forearm_L"]
TAIL_JOINTS = ["Tail_1", "Tail_2"]
# The body's bind pose: where the joints were when it was skinned, standing
# straight with the arm out. Its inverse bind matrices are the inverses.
BIND_ROTATIONS = {"J_Arm_L": quaternion((0, 0, 1), -90)}

# The animation: node -> (path, interpolation, [(frame, value)]).
ANIMATION_NAME = "Take 001"
CHANNELS = {
    "J_Spine": ("rotation", "LINEAR", [(0, quaternion((0, 0, 1), 5)),
                                       (10, quaternion((1, 0, 0), 40)),
                                       (20, quaternion((0, 1, 0), 30))]),
    "J_Forearm_L": ("rotation", "LINEAR", [(0, quaternion((1, 0, 0), 30)),
                                           (20, quaternion((1, 0, 0), 100))]),
    "Tail_2": ("rotation", "STEP", [(0, quaternion((1, 0, 0), 20)),
                                    (10, quaternion((1, 0, 0), 60))]),
    "J_Pelvis": ("translation", "LINEAR", [(0, (0.0, 0.9, 0.0)), (20, (0.0, 0.85, 0.1))]),
}

# Box corners around a bone running along its local +Y, and its triangles.
CORNERS = [(-1, 0, -1), (1, 0, -1), (1, 0, 1), (-1, 0, 1),
           (-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)]
TRIANGLES = [(0, 2, 1), (0, 3, 2), (4, 5, 6), (4, 6, 7), (0, 1, 5), (0, 5, 4),
             (1, 2, 6), (1, 6, 5), (2, 3, 7), (2, 7, 6), (3, 0, 4), (3, 4, 7)]
BONE_LENGTH, HALF_WIDTH = 0.2, 0.04
# The corners at a bone's head follow its parent this much.
SHARED_WEIGHT = 0.4


def f32(value):
    """The value as a file stores it: times and keys are 32-bit floats."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def node_pose_at(time, mix=gltf_math.nlerp):
    """Each node's (translation, rotation) at a time, the animation applied
    as glTF defines it: STEP holds, LINEAR mixes, and before the first key or
    after the last the nearest key holds. glTF mixes rotations by slerp;
    Blender's importer makes an f-curve of each quaternion component, so
    Blender mixes the components and normalises (nlerp). Both agree at the
    keys; between them, by up to 0.4 degrees in this animation, which the
    expected positions follow, so that a change in either shows."""
    pose = {name: (list(t), list(r)) for name, (_, t, r) in NODES.items()}
    for name, (path, interpolation, keys) in CHANNELS.items():
        times = [f32(frame / FPS) for frame, _ in keys]
        values = [[f32(c) for c in value] for _, value in keys]
        if time <= times[0]:
            value = values[0]
        elif time >= times[-1]:
            value = values[-1]
        else:
            i = max(k for k in range(len(times)) if times[k] <= time)
            u = (time - times[i]) / (times[i + 1] - times[i])
            if interpolation == "STEP":
                value = values[i]
            elif path == "rotation":
                value = mix(values[i], values[i + 1], u)
            else:
                value = [a + (b - a) * u for a, b in zip(values[i], values[i + 1])]
        translation, rotation = pose[name]
        pose[name] = (value, rotation) if path == "translation" else (translation, value)
    return pose


def world(pose):
    matrices = {}

    def compute(name):
        if name not in matrices:
            parent = NODES[name][0]
            local = gltf_math.trs_matrix(*pose[name])
            matrices[name] = gltf_math.multiply(compute(parent), local) if parent else local
        return matrices[name]

    for name in NODES:
        compute(name)
    return matrices


def bind_world():
    pose = {name: (t, BIND_ROTATIONS.get(name, quaternion((0, 0, 1), 0)))
            for name, (_, t, _r) in NODES.items()}
    return world(pose)


def box_mesh(joints, place):
    """A box for each joint; place(joint, local corner) puts a corner where
    the mesh stores it. Returns positions, (joint indices, weights), UVs and
    triangle indices."""
    positions, influences, uvs, indices = [], [], [], []
    for j, joint in enumerate(joints):
        base = len(positions)
        parent = NODES[joint][0]
        for c, (x, y, z) in enumerate(CORNERS):
            positions.append(place(joint, (x * HALF_WIDTH, y * BONE_LENGTH, z * HALF_WIDTH)))
            if y == 0 and parent in joints:
                influences.append(([j, joints.index(parent), 0, 0],
                                   [1 - SHARED_WEIGHT, SHARED_WEIGHT, 0.0, 0.0]))
            else:
                influences.append(([j, 0, 0, 0], [1.0, 0.0, 0.0, 0.0]))
            uvs.append(((j + (x + 1) / 2) / len(joints), (1 + y) / 2))
        indices += [base + i for triangle in TRIANGLES for i in triangle]
    return positions, influences, uvs, indices


def deformed_bounds(positions, influences, joint_matrices):
    """glTF's skinning: each vertex moved by its joints' world matrix times
    their inverse bind matrix, weighted; the mesh node's own place is
    ignored."""
    points = []
    for position, (joints, weights) in zip(positions, influences):
        point = [0.0, 0.0, 0.0]
        for j, w in zip(joints, weights):
            if w:
                moved = gltf_math.transform(joint_matrices[j], position)
                point = [p + w * m for p, m in zip(point, moved)]
        points.append(point)
    return {"min": rounded(min(p[i] for p in points) for i in range(3)),
            "max": rounded(max(p[i] for p in points) for i in range(3))}


def rounded(values):
    return [round(v, 6) + 0.0 for v in values]


class Buffer:
    """The .bin file, its views and accessors, as the JSON indexes them."""

    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, code, type_name, component, rows, target=None, bounds=False):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data)}
        for row in rows:
            self.data += struct.pack(f"<{len(row)}{code}", *row)
        view["byteLength"] = len(self.data) - view["byteOffset"]
        if target:
            view["target"] = target
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "count": len(rows), "type": type_name}
        if bounds:
            accessor["min"] = [min(r[i] for r in rows) for i in range(len(rows[0]))]
            accessor["max"] = [max(r[i] for r in rows) for i in range(len(rows[0]))]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def floats(self, type_name, rows, **options):
        rows = [[f32(v) for v in row] for row in rows]
        return self.add("f", type_name, 5126, rows, **options)

    def mesh(self, name, mesh_data, material, textured):
        positions, influences, uvs, indices = mesh_data
        attributes = {
            "POSITION": self.floats("VEC3", positions, target=34962, bounds=True),
            "JOINTS_0": self.add("B", "VEC4", 5121, [j for j, _ in influences], target=34962),
            "WEIGHTS_0": self.floats("VEC4", [w for _, w in influences], target=34962),
        }
        if textured:
            attributes["TEXCOORD_0"] = self.floats("VEC2", uvs, target=34962)
        index = self.add("H", "SCALAR", 5123, [[i] for i in indices], target=34963)
        return {"name": name,
                "primitives": [{"attributes": attributes, "indices": index, "material": material}]}


def column_major(m):
    return [m[r][c] for c in range(4) for r in range(4)]


def write(out_path, expected_path, sample_frames):
    folder = os.path.dirname(os.path.abspath(out_path))
    bin_name = os.path.splitext(os.path.basename(out_path))[0] + ".bin"
    png = png_image.checker(size=8, tiles=2)
    with open(os.path.join(folder, "skin.png"), "wb") as f:
        f.write(png)

    binds = bind_world()
    body = box_mesh(BODY_JOINTS, lambda joint, p: gltf_math.transform(binds[joint], p))
    # No inverse bind matrices: glTF takes them as identities, so the tail's
    # vertices are stored in each joint's own space.
    tail = box_mesh(TAIL_JOINTS, lambda joint, p: list(p))
    body_inverse_binds = [gltf_math.inverse_rigid(binds[j]) for j in BODY_JOINTS]

    buffer = Buffer()
    names = list(NODES)
    nodes = []
    for name, (parent, translation, rotation) in NODES.items():
        node = {"name": name, "translation": list(translation), "rotation": list(rotation)}
        children = [names.index(n) for n, row in NODES.items() if row[0] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    nodes[names.index("Skin Mesh")].update(mesh=0, skin=0)
    nodes[names.index("Tail Mesh")].update(mesh=1, skin=1)
    meshes = [buffer.mesh("Body", body, 0, textured=True),
              buffer.mesh("Tail", tail, 1, textured=False)]
    skins = [
        {"name": "Body Skin", "joints": [names.index(j) for j in BODY_JOINTS],
         "inverseBindMatrices": buffer.floats("MAT4", [column_major(m) for m in body_inverse_binds])},
        {"name": "Tail Skin", "joints": [names.index(j) for j in TAIL_JOINTS]},
    ]
    samplers, channels = [], []
    for name, (path, interpolation, keys) in CHANNELS.items():
        times = buffer.floats("SCALAR", [[frame / FPS] for frame, _ in keys], bounds=True)
        values = buffer.floats("VEC4" if path == "rotation" else "VEC3", [v for _, v in keys])
        samplers.append({"input": times, "output": values, "interpolation": interpolation})
        channels.append({"sampler": len(samplers) - 1,
                         "target": {"node": names.index(name), "path": path}})

    doc = {
        "asset": {"version": "2.0", "generator": "another tool (Jolvent10's Blender peer tests)"},
        "scene": 0,
        "scenes": [{"name": "Stage", "nodes": [names.index(n) for n, s in NODES.items() if not s[0]]}],
        "nodes": nodes,
        "meshes": meshes,
        "skins": skins,
        "materials": [
            {"name": "Hide", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
            {"name": "Scales", "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.6, 0.3, 1.0]}},
        ],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9728, "minFilter": 9728}],
        "images": [{"name": "skin", "uri": "skin.png"}],
        "animations": [{"name": ANIMATION_NAME, "samplers": samplers, "channels": channels}],
        "accessors": buffer.accessors,
        "bufferViews": buffer.views,
        "buffers": [{"uri": bin_name, "byteLength": len(buffer.data)}],
    }
    with open(os.path.join(folder, bin_name), "wb") as f:
        f.write(buffer.data)
    with open(out_path, "w") as f:
        json.dump(doc, f, indent=1)

    def heads(matrices, joints):
        return {j: rounded(gltf_math.origin(matrices[j])) for j in joints}

    joints = BODY_JOINTS + TAIL_JOINTS
    posed = world(node_pose_at(f32(1 / FPS)))
    pose_heads = heads(posed, joints)
    by_gltf = heads(world(node_pose_at(f32(1 / FPS), gltf_math.slerp)), joints)
    apart = max(math.dist(pose_heads[j], by_gltf[j]) for j in joints)
    ys = [p[1] for p in pose_heads.values()]

    def mesh_report(name, mesh_data, joints, inverse_binds, material):
        joint_matrices = [gltf_math.multiply(posed[j], inverse_bind)
                          for j, inverse_bind in zip(joints, inverse_binds)]
        return {"name": name, "vertices": len(mesh_data[0]), "skinned": True,
                "vertex_groups": len(joints), "materials": [material],
                "deformed_bounds": deformed_bounds(mesh_data[0], mesh_data[1], joint_matrices)}

    identity = gltf_math.trs_matrix()
    expected = {
        "schema": peer_json.SCHEMA,
        "axes": peer_json.AXES,
        "note": (f"Between keys, Blender mixes quaternions by their components, glTF by "
                 f"slerp: at frame 1 they put the joints up to {apart * 1000:.2f} mm apart; "
                 f"these positions are Blender's."),
        # The importer leaves frame 1, 1/30 s, with the animation active.
        "pose": {"frame": 1, "time": round(1 / FPS, 6), "action": ANIMATION_NAME,
                 "bones": pose_heads},
        "node_pose": {"bones": heads(world({n: (t, r) for n, (_, t, r) in NODES.items()}),
                                     joints)},
        "height": round(max(ys) - min(ys), 6),
        "meshes": [
            mesh_report("Skin Mesh", body, BODY_JOINTS, body_inverse_binds, "Hide"),
            mesh_report("Tail Mesh", tail, TAIL_JOINTS, [identity] * len(TAIL_JOINTS), "Scales"),
        ],
        "materials": ["Hide", "Scales"],
        "images": [{"name": "skin", "sha256": hashlib.sha256(png).hexdigest()}],
        "animations": [{"name": ANIMATION_NAME, "samples": [
            {"frame": frame, "time": round(frame / FPS, 6),
             "bones": heads(world(node_pose_at(f32(frame / FPS))), joints)}
            for frame in sample_frames]}],
    }
    with open(expected_path, "w") as f:
        f.write(peer_json.to_json(expected))
    print(f"wrote {out_path} (with {bin_name} and skin.png) and {expected_path}")


if __name__ == "__main__":
    args = sys.argv[1:]
    frames = SAMPLE_FRAMES
    if "--frames" in args:
        at = args.index("--frames")
        frames = [float(f) for f in args[at + 1].split(",")]
        frames = [int(f) if f.is_integer() else f for f in frames]
        del args[at:at + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    write(args[0], args[1], frames)
