"""Imports a glTF 2.0 file with Blender's importer and writes what Blender
then shows, in glTF's axes, in the form make_character.py writes its truth.

    blender -b --factory-startup --python report_gltf.py -- IN.gltf|IN.glb OUT.json [--frames 1,10,20.5]

--frames: the frames at which to sample each animation, at 30 frames a
second (frame = glTF seconds x 30); by default, every frame at which any of
the animation's channels has a key.

The importer runs with its default options in a scene at 30 frames a second
(it turns glTF seconds into frames with the scene's rate), at frame 1, which
it does not change: so "pose" is the first animation, which the importer
makes active, at 1/30 s. Where the file has no animation, it is the pose the
nodes give. "node_pose" is always the nodes' own pose: the file imported a
second time with the importer's animation step left out. The JSON is
described in README.md beside this file.

Not named inspect.py: that would hide Python's own inspect module from any
Python started in this folder.
"""

import hashlib
import os
import sys

sys.path.append(os.path.dirname(os.path.abspath(__file__)))

import blender_run  # noqa: E402  (sets numpy.bool before glTF is touched)
import bpy  # noqa: E402

import peer_json  # noqa: E402
import scene_measure  # noqa: E402
from scene_measure import FPS  # noqa: E402


def parse_arguments():
    args = blender_run.script_arguments()
    frames = None
    if "--frames" in args:
        at = args.index("--frames")
        frames = [float(f) for f in args[at + 1].split(",") if f.strip()]
        del args[at:at + 2]
    if len(args) != 2:
        blender_run.fail("usage: ... report_gltf.py -- IN.gltf|IN.glb OUT.json [--frames 1,10]")
    return args[0], args[1], frames


def clear_objects():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)


def import_file(path):
    """Imports with the importer's defaults and returns the names of the
    materials and images the import made (the factory scene has its own)."""
    materials, images = set(bpy.data.materials.keys()), set(bpy.data.images.keys())
    result = bpy.ops.import_scene.gltf(filepath=path)
    if result != {'FINISHED'}:
        blender_run.fail(f"Blender's importer did not finish {path}: {result}")
    return ([m for m in bpy.data.materials if m.name not in materials],
            [i for i in bpy.data.images if i.name not in images])


def import_without_animations(path):
    """The nodes' own pose: the importer sets each pose bone from its node,
    then makes the first animation active, which overwrites the animated
    bones at the current frame. Leaving out that one step keeps the nodes'."""
    from io_scene_gltf2.blender.imp import gltf2_blender_scene
    scene_class = gltf2_blender_scene.BlenderScene
    saved = scene_class.__dict__["create_animations"]
    scene_class.create_animations = staticmethod(lambda gltf: None)
    try:
        import_file(path)
    finally:
        scene_class.create_animations = saved


def image_report(image):
    data = None
    if image.packed_file is not None:
        data = image.packed_file.data
    else:
        path = bpy.path.abspath(image.filepath)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
    return {"name": image.name, "sha256": hashlib.sha256(data).hexdigest() if data else None}


def animations():
    """The importer puts each glTF animation on an NLA track named after it
    (a nameless one is "Anim_N"), on every object it moves, with that
    object's action in the track's strip. Returns name -> {object: action},
    in the file's order (the importer adds the tracks last first)."""
    found = {}
    for obj in bpy.data.objects:
        if obj.animation_data is None:
            continue
        for track in reversed(obj.animation_data.nla_tracks):
            if track.strips:
                found.setdefault(track.name, {})[obj] = track.strips[0].action
    return found


def key_frames(actions):
    frames = set()
    for action in actions.values():
        for curve in action.fcurves:
            frames.update(round(k.co[0], 4) for k in curve.keyframe_points)
    return sorted(frames)


def number(frame):
    return int(frame) if float(frame).is_integer() else frame


def sample_animations(frames):
    """Makes each animation active in turn and samples it; then leaves the
    actions as the importer left them."""
    found = animations()
    active = {obj: obj.animation_data.action for obj in bpy.data.objects
              if obj.animation_data is not None}
    reports = []
    for name, actions in found.items():
        for obj in active:
            obj.animation_data.action = actions.get(obj)
        samples = []
        for frame in (frames if frames is not None else key_frames(actions)):
            scene_measure.go_to_frame(frame)
            samples.append({"frame": number(frame), "time": round(frame / FPS, 6),
                            "bones": scene_measure.world_heads()})
        reports.append({"name": name, "samples": samples})
    for obj, action in active.items():
        obj.animation_data.action = action
    return reports


def active_animation():
    """The name of the animation whose actions are active, or None."""
    for name, actions in animations().items():
        if any(obj.animation_data.action == action for obj, action in actions.items()):
            return name
    return None


def main():
    in_path, out_path, frames = parse_arguments()
    if os.path.exists(out_path):
        os.remove(out_path)
    scene = bpy.context.scene
    clear_objects()
    scene.render.fps, scene.render.fps_base = FPS, 1.0
    materials, images = import_file(in_path)

    # As the importer leaves the scene: its frame, its active actions.
    frame = scene.frame_current
    scene_measure.go_to_frame(frame)
    heads = scene_measure.world_heads()
    pose = {"frame": frame, "time": round(frame / FPS, 6), "action": active_animation(),
            "bones": heads}
    meshes = [scene_measure.mesh_report(obj, len(obj.data.vertices))
              for obj in sorted(bpy.data.objects, key=lambda o: o.name) if obj.type == 'MESH']
    report = {
        "schema": peer_json.SCHEMA,
        "axes": peer_json.AXES,
        "source": os.path.basename(in_path),
        "pose": pose,
        "height": scene_measure.height(heads),
        "meshes": meshes,
        "materials": sorted(m.name for m in materials),
        "images": sorted((image_report(i) for i in images), key=lambda i: i["name"]),
        "animations": sample_animations(frames),
    }

    clear_objects()
    import_without_animations(in_path)
    scene_measure.go_to_frame(frame)
    report["node_pose"] = {"bones": scene_measure.world_heads()}

    with open(out_path, "w") as f:
        f.write(peer_json.to_json(report))
    print(f"inspected {in_path}: {len(heads)} bones, {len(meshes)} meshes, "
          f"{len(report['animations'])} animations, pose at frame {frame} "
          f"({pose['action'] or 'no animation'}) -> {out_path}")


try:
    main()
except Exception:
    import traceback
    traceback.print_exc()
    blender_run.fail("report_gltf.py failed")
