"""Blender's axes to glTF's, as Blender's glTF exporter converts them.

Blender is Z up and right-handed; glTF is Y up and right-handed, with +Z
towards the viewer. The exporter (with its default "+Y Up") turns a point
(x, y, z) in Blender into (x, z, -y) in glTF: Blender's up (Z) becomes glTF's
up (Y), and Blender's forward (-Y, the way a character made in Blender faces
when seen from the front view) becomes glTF's +Z. The importer applies the
inverse, (x, y, z) in glTF -> (x, -z, y) in Blender.

Everything the peer's scripts write is in glTF's axes, so that a number in a
JSON file can be compared with a node's translation in the file itself.
"""


def blender_to_gltf(point):
    """A point or direction in Blender's axes, in glTF's axes."""
    x, y, z = point[0], point[1], point[2]
    return [x, z, -y]


def gltf_to_blender(point):
    """The inverse of blender_to_gltf."""
    x, y, z = point[0], point[1], point[2]
    return [x, -z, y]
