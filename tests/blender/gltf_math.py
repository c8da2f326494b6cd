"""glTF's transform arithmetic in plain Python, as the format defines it:
column vectors, matrices as row-major 4x4 lists here, quaternions (x, y, z, w),
rotation channels interpolated by slerp. Used to work out what a reader must
find in a file, without Blender."""

import math


def quaternion(axis, degrees):
    """The rotation by `degrees` about `axis` (need not be unit length)."""
    x, y, z = axis
    length = math.sqrt(x * x + y * y + z * z)
    half = math.radians(degrees) / 2
    s = math.sin(half) / length
    return [x * s, y * s, z * s, math.cos(half)]


def quaternion_multiply(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def slerp(a, b, t):
    dot = sum(p * q for p, q in zip(a, b))
    if dot < 0:  # the shorter way round
        b, dot = [-q for q in b], -dot
    if dot > 0.9995:
        mixed = [p + (q - p) * t for p, q in zip(a, b)]
    else:
        angle = math.acos(dot)
        wa, wb = math.sin((1 - t) * angle) / math.sin(angle), math.sin(t * angle) / math.sin(angle)
        mixed = [wa * p + wb * q for p, q in zip(a, b)]
    norm = math.sqrt(sum(c * c for c in mixed))
    return [c / norm for c in mixed]


def nlerp(a, b, t):
    """The components mixed linearly, then normalised: what an interpolator
    of each component on its own gives (Blender's f-curves)."""
    if sum(p * q for p, q in zip(a, b)) < 0:
        b = [-q for q in b]
    mixed = [p + (q - p) * t for p, q in zip(a, b)]
    norm = math.sqrt(sum(c * c for c in mixed))
    return [c / norm for c in mixed]


def trs_matrix(translation=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0)):
    x, y, z, w = rotation
    norm = math.sqrt(x * x + y * y + z * z + w * w) or 1.0
    x, y, z, w = x / norm, y / norm, z / norm, w / norm
    r = [
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
    ]
    t, s = translation, scale
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], t[i]] for i in range(3)] + [
        [0.0, 0.0, 0.0, 1.0]
    ]


def local_matrix(node):
    """A node's own transform: its matrix (column-major in the file), or its
    translation, rotation and scale."""
    if "matrix" in node:
        m = node["matrix"]
        return [[m[c * 4 + r] for c in range(4)] for r in range(4)]
    return trs_matrix(node.get("translation", (0.0, 0.0, 0.0)),
                      node.get("rotation", (0.0, 0.0, 0.0, 1.0)),
                      node.get("scale", (1.0, 1.0, 1.0)))


def world_matrices(nodes):
    """Each node's world matrix, by index."""
    parent = {child: i for i, node in enumerate(nodes) for child in node.get("children", [])}
    world = {}

    def compute(i):
        if i not in world:
            local = local_matrix(nodes[i])
            world[i] = multiply(compute(parent[i]), local) if i in parent else local
        return world[i]

    for i in range(len(nodes)):
        compute(i)
    return world


def multiply(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def inverse_rigid(m):
    """The inverse of a rotation and translation (no scale)."""
    r = [[m[j][i] for j in range(3)] for i in range(3)]
    t = [-sum(r[i][k] * m[k][3] for k in range(3)) for i in range(3)]
    return [r[i] + [t[i]] for i in range(3)] + [[0.0, 0.0, 0.0, 1.0]]


def transform(m, point):
    return [sum(m[i][k] * point[k] for k in range(3)) + m[i][3] for i in range(3)]


def origin(matrix):
    return [matrix[0][3], matrix[1][3], matrix[2][3]]
