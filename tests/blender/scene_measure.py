"""Measurements of a Blender scene, in glTF's axes, for the peer's JSON.

Used by make_character.py on the scene it builds and by report_gltf.py on
the scene Blender's importer made: both describe what they see the same way.
make_character.py checks its numbers against the exported file itself, so a
mistake here cannot hide by being made on both sides.
"""

import bpy

from gltf_axes import blender_to_gltf

# Blender frames are glTF seconds times this: the scene runs at 30 frames a
# second on both sides, as the workbench does.
FPS = 30


def rounded(values, digits=6):
    return [round(float(v), digits) + 0.0 for v in values]  # + 0.0: no -0.0


def armatures():
    return sorted((o for o in bpy.data.objects if o.type == 'ARMATURE'),
                  key=lambda o: o.name)


def bone_keys():
    """A JSON key for each (armature, pose bone): the bone's name, or
    "armature/bone" when two armatures have a bone of that name."""
    seen = {}
    for arma in armatures():
        for bone in arma.pose.bones:
            seen.setdefault(bone.name, []).append(arma)
    keys = []
    for arma in armatures():
        for bone in arma.pose.bones:
            key = bone.name if len(seen[bone.name]) == 1 else f"{arma.name}/{bone.name}"
            keys.append((key, arma, bone.name))
    return keys


def world_heads():
    """Every bone's head in world space as the scene is evaluated now
    (pose and active actions applied), in glTF's axes."""
    heads = {}
    for key, arma, name in bone_keys():
        head = arma.matrix_world @ arma.pose.bones[name].head
        heads[key] = rounded(blender_to_gltf(head))
    return heads


def height(heads):
    """The figure's height: the extent of the heads along glTF's up, Y."""
    ys = [p[1] for p in heads.values()]
    return round(max(ys) - min(ys), 6) if ys else 0.0


def deformed_bounds(obj):
    """The box around a mesh object's vertices as shown now (its armature
    modifier applied), in world space and glTF's axes. Duplicated vertices,
    which a glTF file has at every seam, do not change it."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    evaluated = obj.evaluated_get(depsgraph)
    mesh = evaluated.to_mesh()
    try:
        points = [blender_to_gltf(evaluated.matrix_world @ v.co) for v in mesh.vertices]
    finally:
        evaluated.to_mesh_clear()
    if not points:
        return None
    return {
        "min": rounded(min(p[i] for p in points) for i in range(3)),
        "max": rounded(max(p[i] for p in points) for i in range(3)),
    }


def armature_of(obj):
    for modifier in obj.modifiers:
        if modifier.type == 'ARMATURE' and modifier.object is not None:
            return modifier.object
    return None


def mesh_report(obj, vertices):
    """One mesh object: `vertices` is counted by the caller, who knows how
    the file splits them."""
    arma = armature_of(obj)
    return {
        "name": obj.name,
        "vertices": vertices,
        "skinned": arma is not None and len(obj.vertex_groups) > 0,
        "vertex_groups": len(obj.vertex_groups),
        "materials": [slot.material.name for slot in obj.material_slots if slot.material],
        "deformed_bounds": deformed_bounds(obj),
    }


def go_to_frame(frame):
    """Evaluates the scene at a frame, which may fall between whole frames."""
    whole = int(frame // 1)
    bpy.context.scene.frame_set(whole, subframe=frame - whole)
