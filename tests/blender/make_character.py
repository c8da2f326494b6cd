"""Builds a small skinned, textured, posed and animated character in Blender
from nothing, exports it as GLB, and writes what a reader of that file must
find.

    blender -b --factory-startup --python make_character.py -- OUT.glb TRUTH.json

TRUTH.json is in the form report_gltf.py writes (see README.md beside this
file), in glTF's axes. Before it is written, the truth is checked
against the GLB itself, read without Blender: the joints' node transforms,
the vertex count, the names, the image's bytes and the animation's times.
"""

import hashlib
import math
import os
import sys
import tempfile

sys.path.append(os.path.dirname(os.path.abspath(__file__)))

import blender_run  # noqa: E402  (sets numpy.bool before glTF is touched)
import bpy  # noqa: E402
from mathutils import Euler, Quaternion, Vector  # noqa: E402

import gltf_file  # noqa: E402
import gltf_math  # noqa: E402
import peer_json  # noqa: E402
import png_image  # noqa: E402
import scene_measure  # noqa: E402
from scene_measure import FPS  # noqa: E402

# The skeleton in Blender's axes (Z up, the figure facing -Y), metres:
# name, parent, head, tail, roll in degrees. Heads sit at their parent's tail
# where a real rig has them, and no bone lies along an axis: the rest
# orientations are as odd as a modeller leaves them.
BONES = [
    ("hips", None, (0.00, 0.02, 0.98), (0.00, 0.00, 1.12), 0.0),
    ("spine", "hips", (0.00, 0.00, 1.12), (0.00, 0.03, 1.44), 4.0),
    ("neck", "spine", (0.00, 0.03, 1.44), (0.00, 0.01, 1.55), 0.0),
    ("head", "neck", (0.00, 0.01, 1.55), (0.00, -0.02, 1.78), -6.0),
    ("upper_arm.L", "spine", (0.17, 0.03, 1.41), (0.44, 0.06, 1.29), 18.0),
    ("lower_arm.L", "upper_arm.L", (0.44, 0.06, 1.29), (0.69, 0.01, 1.17), 35.0),
    ("upper_arm.R", "spine", (-0.17, 0.03, 1.41), (-0.44, 0.06, 1.29), -18.0),
    ("lower_arm.R", "upper_arm.R", (-0.44, 0.06, 1.29), (-0.69, 0.01, 1.17), -35.0),
    ("upper_leg.L", "hips", (0.10, 0.02, 0.96), (0.13, 0.00, 0.52), 7.0),
    ("lower_leg.L", "upper_leg.L", (0.13, 0.00, 0.52), (0.12, 0.05, 0.08), -12.0),
    ("upper_leg.R", "hips", (-0.10, 0.02, 0.96), (-0.13, 0.00, 0.52), -7.0),
    ("lower_leg.R", "upper_leg.R", (-0.13, 0.00, 0.52), (-0.12, 0.05, 0.08), 12.0),
]

# Where the armature object stands: not at the origin, and turned, so that a
# reader must apply the object's transform too.
ARMATURE_LOCATION = (0.25, -0.10, 0.0)
ARMATURE_TURN_DEGREES = 15.0  # about Blender's Z, glTF's Y

# Half the width of each bone's box.
HALF_WIDTH = {"hips": 0.12, "spine": 0.10, "head": 0.09}
DEFAULT_HALF_WIDTH = 0.05

# The pose: bones turned away from rest and left so (no keys on them).
# Axis-angle in the bone's own space (Blender's pose-bone convention), degrees.
POSE = {
    "hips": ((0.0, 1.0, 0.3), 12.0),
    "neck": ((1.0, 0.0, 0.0), 20.0),
    "head": ((0.0, 0.0, 1.0), -25.0),
    "upper_arm.R": ((1.0, 0.0, 0.5), 40.0),
    "upper_leg.L": ((1.0, 0.0, 0.0), -30.0),
    "lower_leg.R": ((1.0, 0.2, 0.0), 45.0),
}

# The action "Wave": rotation keys on other bones, frame -> axis-angle.
ACTION_NAME = "Wave"
ACTION = {
    "spine": {1: ((0, 0, 1), 0.0), 10: ((0, 0, 1), 15.0), 20: ((0, 1, 0), -10.0),
              30: ((0, 0, 1), 0.0)},
    "upper_arm.L": {1: ((1, 0, 0), 10.0), 10: ((1, 0, 0), 70.0), 20: ((1, 0, 1), 50.0),
                    30: ((1, 0, 0), 10.0)},
    "lower_arm.L": {1: ((0, 0, 1), 0.0), 10: ((0, 0, 1), 60.0), 20: ((0, 0, 1), 90.0),
                    30: ((0, 0, 1), 0.0)},
    "lower_leg.L": {1: ((1, 0, 0), 20.0), 20: ((1, 0, 0), 50.0), 30: ((1, 0, 0), 20.0)},
}
FIRST_FRAME, LAST_FRAME = 1, 30

IMAGE_NAME = "jolvent_checker"
MATERIAL_NAME = "Skin"
MESH_NAME = "Body"
ARMATURE_NAME = "Rig"


def empty_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.render.fps_base = 1.0
    scene.frame_start, scene.frame_end = FIRST_FRAME, LAST_FRAME
    scene.frame_set(FIRST_FRAME)
    return scene


def make_armature(scene):
    data = bpy.data.armatures.new(ARMATURE_NAME)
    arma = bpy.data.objects.new(ARMATURE_NAME, data)
    scene.collection.objects.link(arma)
    arma.location = ARMATURE_LOCATION
    arma.rotation_euler = Euler((0.0, 0.0, math.radians(ARMATURE_TURN_DEGREES)))
    bpy.context.view_layer.objects.active = arma
    bpy.ops.object.mode_set(mode='EDIT')
    for name, parent, head, tail, roll in BONES:
        bone = data.edit_bones.new(name)
        bone.head, bone.tail, bone.roll = head, tail, math.radians(roll)
        if parent:
            bone.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode='OBJECT')
    for bone in arma.pose.bones:
        bone.rotation_mode = 'QUATERNION'
    return arma


def make_image():
    """The PNG loaded from a file of that name and packed: Blender's
    exporter then writes the packed bytes unchanged, named after the file."""
    data = png_image.checker()
    folder = tempfile.mkdtemp(prefix="jolvent-blender-")
    path = os.path.join(folder, IMAGE_NAME + ".png")
    with open(path, "wb") as f:
        f.write(data)
    image = bpy.data.images.load(path)
    image.pack()
    os.remove(path)
    os.rmdir(folder)
    return image, data


def make_material(image):
    material = bpy.data.materials.new(MATERIAL_NAME)
    material.use_nodes = True
    nodes = material.node_tree.nodes
    texture = nodes.new("ShaderNodeTexImage")
    texture.image = image
    texture.interpolation = 'Closest'
    bsdf = nodes["Principled BSDF"]
    material.node_tree.links.new(texture.outputs["Color"], bsdf.inputs["Base Color"])
    return material


# A box's corners in the bone's own space (Y runs from head to tail), and its
# faces, outward.
CORNERS = [(-1, 0, -1), (1, 0, -1), (1, 0, 1), (-1, 0, 1),
           (-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)]
FACES = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
HEAD_END = {0, 1, 2, 3}


def make_body(arma, material):
    """One box per bone, merged into one mesh in the armature's space. A box
    follows its bone fully, except its corners at the bone's head, which are
    shared half and half with the parent bone."""
    positions, faces, uvs, groups = [], [], [], []
    for index, (name, parent, _head, _tail, _roll) in enumerate(BONES):
        bone = arma.data.bones[name]
        w = HALF_WIDTH.get(name, DEFAULT_HALF_WIDTH)
        base = len(positions)
        for corner_index, (cx, cy, cz) in enumerate(CORNERS):
            local = Vector((cx * w, cy * bone.length, cz * w))
            positions.append(bone.matrix_local @ local)
            if parent and corner_index in HEAD_END:
                groups.append({name: 0.5, parent: 0.5})
            else:
                groups.append({name: 1.0})
        tile_u, tile_v = (index % 4) / 4.0, (index // 4) / 4.0
        for face in FACES:
            faces.append(tuple(base + c for c in face))
            uvs.append([(tile_u + du / 4.0, tile_v + dv / 4.0)
                        for du, dv in ((0.1, 0.1), (0.9, 0.1), (0.9, 0.9), (0.1, 0.9))])

    mesh = bpy.data.meshes.new(MESH_NAME)
    mesh.from_pydata([tuple(p) for p in positions], [], faces)
    layer = mesh.uv_layers.new(name="UVMap")
    for polygon, face_uvs in zip(mesh.polygons, uvs):
        for loop_index, uv in zip(polygon.loop_indices, face_uvs):
            layer.data[loop_index].uv = uv
    mesh.materials.append(material)
    mesh.update()

    body = bpy.data.objects.new(MESH_NAME, mesh)
    bpy.context.scene.collection.objects.link(body)
    body.parent = arma  # its vertices are in the armature's space
    for name, *_ in BONES:
        body.vertex_groups.new(name=name)
    for vertex_index, weights in enumerate(groups):
        for name, weight in weights.items():
            body.vertex_groups[name].add([vertex_index], weight, 'REPLACE')
    modifier = body.modifiers.new("Armature", 'ARMATURE')
    modifier.object = arma
    return body


def exported_vertex_count(mesh):
    """What the exporter will write: one vertex for each distinct (corner,
    normal, UV), since glTF keeps one normal and one UV per vertex. Counted
    here on Blender's mesh and checked against the file."""
    mesh.calc_normals_split()
    uv = mesh.uv_layers.active.data
    seen = set()
    for loop in mesh.loops:
        normal = tuple(round(c, 4) for c in loop.normal)
        seen.add((loop.vertex_index, normal, tuple(round(c, 5) for c in uv[loop.index].uv)))
    return len(seen)


def rotation(axis, degrees):
    return Quaternion(Vector(axis).normalized(), math.radians(degrees))


def pose_and_animate(arma):
    for name, (axis, degrees) in POSE.items():
        arma.pose.bones[name].rotation_quaternion = rotation(axis, degrees)
    arma.animation_data_create()
    action = bpy.data.actions.new(ACTION_NAME)
    arma.animation_data.action = action
    for name, keys in ACTION.items():
        bone = arma.pose.bones[name]
        for frame, (axis, degrees) in keys.items():
            bone.rotation_quaternion = rotation(axis, degrees)
            bone.keyframe_insert("rotation_quaternion", frame=frame, group=name)
    return action


def key_frames():
    return sorted({frame for keys in ACTION.values() for frame in keys})


def measure(body):
    """The truth, measured on the scene as Blender evaluates it."""
    scene_measure.go_to_frame(FIRST_FRAME)
    heads = scene_measure.world_heads()
    pose = {"frame": FIRST_FRAME, "time": round(FIRST_FRAME / FPS, 6), "action": ACTION_NAME,
            "bones": heads}
    mesh = scene_measure.mesh_report(body, exported_vertex_count(body.data))
    samples = []
    for frame in key_frames():
        scene_measure.go_to_frame(frame)
        samples.append({"frame": frame, "time": round(frame / FPS, 6),
                        "bones": scene_measure.world_heads()})
    scene_measure.go_to_frame(FIRST_FRAME)
    return {
        "schema": peer_json.SCHEMA,
        "axes": peer_json.AXES,
        "pose": pose,
        # The exporter writes the current frame's pose into the nodes.
        "node_pose": {"bones": heads},
        "height": scene_measure.height(heads),
        "meshes": [mesh],
        "materials": [MATERIAL_NAME],
        "animations": [{"name": ACTION_NAME, "samples": samples}],
    }


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format='GLB',
        export_yup=True,
        export_skins=True,
        export_animations=True,
        export_materials='EXPORT',
        export_image_format='AUTO',
        # The nodes carry the pose at the current frame (the first key), not
        # the rest pose, so that a reader that ignores the animation finds it.
        export_current_frame=True,
        # The sampled animation keeps the pose of the bones without keys. The
        # exporter resets the pose only when it switches actions, and "Wave"
        # is already active; this keeps it so should that change.
        export_reset_pose_bones=False,
        export_frame_range=True,
        export_force_sampling=True,
    )


def close(a, b, tolerance=1e-4):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def check_against_file(truth, path):
    """The truth describes the file, read here without Blender's importer:
    a wrong axis conversion or a misunderstood exporter option shows here."""
    problems = []
    glb = gltf_file.GltfFile(path)
    nodes = glb.items("nodes")
    world = glb.node_world_matrices()
    by_name = {node.get("name"): i for i, node in enumerate(nodes)}

    def check_heads(where, world, heads):
        for name, head in heads.items():
            if name not in by_name:
                problems.append(f"no node named {name}")
            elif not close(gltf_math.origin(world[by_name[name]]), head):
                problems.append(f"{where}: node {name} is at "
                                f"{gltf_math.origin(world[by_name[name]])}, the truth says {head}")

    check_heads("the nodes", world, truth["node_pose"]["bones"])
    joints = [nodes[j].get("name") for skin in glb.items("skins") for j in skin["joints"]]
    if sorted(joints) != sorted(truth["pose"]["bones"]):
        problems.append(f"skin joints {joints}")
    mesh = truth["meshes"][0]
    positions = {p["attributes"]["POSITION"] for m in glb.items("meshes") for p in m["primitives"]}
    count = sum(glb.doc["accessors"][a]["count"] for a in positions)
    if count != mesh["vertices"]:
        problems.append(f"the file has {count} vertices, the truth {mesh['vertices']}")
    materials = [m.get("name") for m in glb.items("materials")]
    if materials != truth["materials"]:
        problems.append(f"materials {materials}")
    images = [{"name": image.get("name"),
               "sha256": hashlib.sha256(glb.image_bytes(i)).hexdigest()}
              for i, image in enumerate(glb.items("images"))]
    if images != truth["images"]:
        problems.append(f"images {images}")
    animations = glb.items("animations")
    if [a.get("name") for a in animations] != [ACTION_NAME]:
        problems.append(f"animations {[a.get('name') for a in animations]}")
    else:
        times = {round(t[0], 5) for s in animations[0]["samplers"] for t in glb.accessor(s["input"])}
        missing = [f for f in key_frames() if round(f / FPS, 5) not in times]
        if missing:
            problems.append(f"the animation has no time for frames {missing}: {sorted(times)}")
        for sample in truth["animations"][0]["samples"]:
            nodes = glb.nodes_at(animations[0], sample["frame"] / FPS)
            check_heads(f"frame {sample['frame']}", gltf_math.world_matrices(nodes),
                        sample["bones"])
    return problems


def main():
    out_path, truth_path = blender_run.script_arguments()[:2]
    for path in (out_path, truth_path):
        if os.path.exists(path):
            os.remove(path)
    scene = empty_scene()
    arma = make_armature(scene)
    image, png = make_image()
    body = make_body(arma, make_material(image))
    pose_and_animate(arma)

    truth = measure(body)
    truth["images"] = [{"name": IMAGE_NAME, "sha256": hashlib.sha256(png).hexdigest()}]
    export(out_path)
    problems = check_against_file(truth, out_path)
    if problems:
        blender_run.fail("the exported file does not match the truth:\n  " + "\n  ".join(problems))
    with open(truth_path, "w") as f:
        f.write(peer_json.to_json(truth))
    print(f"made {out_path} and {truth_path}: {len(BONES)} bones, "
          f"{truth['meshes'][0]['vertices']} vertices, height {truth['height']} m")


try:
    main()
except Exception:
    import traceback
    traceback.print_exc()
    blender_run.fail("make_character.py failed")
