#!/usr/bin/python3
"""Builds the animated models: the avatar, the dinosaur, the egg, the body parts of every pet
species, the title screen's critter "tovu", the organ and the shopkeeper "yelva", as MD2 files with their skins, and the character list that names them all.
Usage: models.py OUTPUT_DIR, or models.py --list to print the names it writes.

Each model is made of closed surfaces of revolution ("lathes") hung on a few bones. A pose gives
each bone a transform, and every key frame is the rest shape under the pose of that frame. The
shapes are built in the engine's axes (y up, facing +z, feet at y = 0); the file's axes follow
from the engine's map of a file point (x, y, z) to (-y, z, x) * scale, plus the floor on height.
That map is a mirror, so a triangle wound counter-clockwise seen from outside in the engine is
written as it stands, and the engine draws it as a front face."""

import functools
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import tovubmp  # noqa: E402

NORMALS_FILE = os.path.join(HERE, "..", "..", "src", "render", "models", "Md2Normals.inc")

# The built-in values of "pool_char_scale" and "pool_char_floor".
CHAR_SCALE = 0.03
CHAR_FLOOR = 0.7

MAX_FRAMES = 198
SKIN_NAME_SIZE = 64
FRAME_NAME_SIZE = 16

SPECIES = ("rabbit", "cat", "squirrel", "dog")
PARTS = ("arms", "body", "ears", "head", "legs", "tail")
PET_SKINS = (1, 2, 3)

# Frames of each animation, in file order; "stand" comes first and holds frames 8 and 15, on
# which a blinking head shows its closed eyes.
BASE_ANIMATIONS = (("stand", 20), ("walk", 8), ("run", 6), ("jump", 8), ("paina", 4), ("deatha", 8))
DINO_ANIMATIONS = BASE_ANIMATIONS + (("eat", 10),)
PET_ANIMATIONS = DINO_ANIMATIONS + (("eaten", 8), ("gotosleep", 8), ("sleep", 12), ("wakeup", 8))
REPEATING = ("stand", "walk", "run", "sleep")
FREEZING = ("deatha", "gotosleep", "eaten")


# --- Vectors and transforms. A transform is a 3x3 matrix (rows) and a translation. ---

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scaled(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalised(a):
    length = math.sqrt(dot(a, a))
    return scaled(a, 1.0 / length) if length > 1e-12 else (0.0, 1.0, 0.0)


IDENTITY = (((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)), (0.0, 0.0, 0.0))


def mat_vec(m, v):
    return tuple(dot(row, v) for row in m)


def apply(transform, p):
    return add(mat_vec(transform[0], p), transform[1])


def compose(a, b):
    """The transform that applies b first, then a."""
    ra, ta = a
    rb, tb = b
    columns = [mat_vec(ra, tuple(rb[r][c] for r in range(3))) for c in range(3)]
    rotation = tuple(tuple(columns[c][r] for c in range(3)) for r in range(3))
    return rotation, apply(a, tb)


def rotation(axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    if axis == "x":
        m = ((1, 0, 0), (0, c, -s), (0, s, c))
    elif axis == "y":
        m = ((c, 0, s), (0, 1, 0), (-s, 0, c))
    else:
        m = ((c, -s, 0), (s, c, 0), (0, 0, 1))
    return m, (0.0, 0.0, 0.0)


def translation(offset):
    return IDENTITY[0], tuple(offset)


def scaling(factors):
    x, y, z = factors
    return ((x, 0, 0), (0, y, 0), (0, 0, z)), (0.0, 0.0, 0.0)


def about(pivot, transform):
    """The transform applied about a pivot point instead of the origin."""
    return compose(translation(pivot), compose(transform, translation(scaled(pivot, -1))))


def chain(*transforms):
    """The transforms applied last to first, as written: chain(a, b) is a after b."""
    result = IDENTITY
    for transform in transforms:
        result = compose(result, transform)
    return result


# --- Shapes ---

class Lathe:
    """A closed surface of revolution about a local y axis: a profile of (radius, height) points
    from the bottom pole to the top pole, turned in `segments` steps, then stretched by the radii
    (x and z), turned by `turn` and moved to `centre`. Its texture is the rectangle `region` of
    the skin: around the shape left to right (the front, +z, in the middle), bottom to top from
    the rectangle's bottom up."""

    def __init__(self, bone, region, centre, profile, radii=(1.0, 1.0), turn=IDENTITY, segments=12):
        self.bone = bone
        self.region = region
        self.profile = profile
        self.segments = segments
        place = chain(translation(centre), turn)
        self.rings = []
        for radius, height in profile:
            ring = []
            for k in range(segments):
                angle = 2.0 * math.pi * (k / segments - 0.5)
                local = (radius * radii[0] * math.sin(angle), height, radius * radii[1] * math.cos(angle))
                ring.append(apply(place, local))
            self.rings.append(ring)


def ellipsoid(bone, region, centre, radii, turn=IDENTITY, segments=12, rings=8):
    profile = []
    for j in range(rings + 1):
        phi = math.pi * (j / rings - 0.5)
        profile.append((math.cos(phi) if 0 < j < rings else 0.0, radii[1] * math.sin(phi)))
    return Lathe(bone, region, centre, profile, (radii[0], radii[2]), turn, segments)


def capsule(bone, region, centre, radius, length, turn=IDENTITY, segments=10, cap_rings=3):
    """A cylinder of the given length between two half spheres, about the centre."""
    profile = [(0.0, -length / 2 - radius)]
    for j in range(1, cap_rings + 1):
        phi = math.pi / 2 * (j / cap_rings - 1.0)
        profile.append((radius * math.cos(phi), -length / 2 + radius * math.sin(phi)))
    for j in range(cap_rings):
        phi = math.pi / 2 * (j / cap_rings)
        profile.append((radius * math.cos(phi), length / 2 + radius * math.sin(phi)))
    profile.append((0.0, length / 2 + radius))
    return Lathe(bone, region, centre, profile, (1.0, 1.0), turn, segments)


def cone(bone, region, base, radius, height, turn=IDENTITY, segments=8):
    """A rounded cone standing on its base."""
    profile = [(0.0, 0.0), (radius, 0.0), (radius * 0.75, height * 0.4), (radius * 0.35, height * 0.8),
               (0.0, height)]
    return Lathe(bone, region, base, profile, (1.0, 1.0), turn, segments)


def egg_shape(bone, region, centre, radius, half_height, segments=16, rings=12):
    """An egg: wider below its middle than above."""
    profile = []
    for j in range(rings + 1):
        phi = math.pi * (j / rings - 0.5)
        width = math.cos(phi) * (1.0 - 0.18 * math.sin(phi)) * radius if 0 < j < rings else 0.0
        profile.append((width, half_height * math.sin(phi)))
    return Lathe(bone, region, centre, profile, (1.0, 1.0), IDENTITY, segments)


# --- Meshes: shared vertices, and GL command runs that draw them ---

class Mesh:
    """The vertices (each on one bone, at its rest position) and the runs that draw them. A run
    is (fan, [(vertex index, s, t)]) with s and t in skin pixels, t counted from the top."""

    def __init__(self, skin_size):
        self.skin_size = skin_size
        self.vertices = []
        self.runs = []

    def add(self, lathe):
        first_run = len(self.runs)
        last_ring = len(lathe.rings) - 1
        indices = []
        for j, ring in enumerate(lathe.rings):
            if j in (0, last_ring):
                indices.append([len(self.vertices)] * lathe.segments)
                self.vertices.append((lathe.bone, ring[0]))
            else:
                indices.append(list(range(len(self.vertices), len(self.vertices) + lathe.segments)))
                self.vertices.extend((lathe.bone, p) for p in ring)

        def corner(j, k):
            return indices[j][k % lathe.segments], self.texel(lathe.region, k / lathe.segments, j / last_ring)

        def pole(j):
            return indices[j][0], self.texel(lathe.region, 0.5, j / last_ring)

        ks = range(lathe.segments + 1)
        # Counter-clockwise from outside: the bottom fan runs against the turn, the top one with it;
        # a strip takes the upper ring first.
        self.runs.append((True, [pole(0)] + [corner(1, k) for k in reversed(ks)]))
        for j in range(1, last_ring - 1):
            strip = []
            for k in ks:
                strip += [corner(j + 1, k), corner(j, k)]
            self.runs.append((False, strip))
        self.runs.append((True, [pole(last_ring)] + [corner(last_ring - 1, k) for k in ks]))
        rest = [p for _, p in self.vertices]
        own = [tri for fan, run in self.runs[first_run:] for tri in run_triangles(fan, run)]
        if signed_volume(rest, own) <= 0.0:
            raise ValueError("a shape of the %s bone is wound inside out" % lathe.bone)

    def texel(self, region, u, v):
        """Skin pixel of a point of a region, kept a pixel inside it so that filtering never
        reaches the neighbouring region or wraps round the skin."""
        x0, y0, width, height = region
        return x0 + 1 + round(u * (width - 2)), y0 + 1 + round((1.0 - v) * (height - 2))

    def triangles(self):
        """The triangles the runs draw, as ((vertex, texel) x 3), one winding throughout."""
        return [tri for fan, run in self.runs for tri in run_triangles(fan, run)]


def run_triangles(fan, run):
    """The triangles of one run: a fan about its first vertex, or a strip whose every second
    triangle is turned round to keep the winding of the first."""
    out = []
    for i in range(len(run) - 2):
        if fan:
            out.append((run[0], run[i + 1], run[i + 2]))
        elif i % 2 == 0:
            out.append((run[i], run[i + 1], run[i + 2]))
        else:
            out.append((run[i + 1], run[i], run[i + 2]))
    return out


# --- Writing MD2 files ---

def load_normals():
    values = []
    with open(NORMALS_FILE) as table:
        for line in table:
            line = line.strip()
            if line and not line.startswith("//"):
                values.append(tuple(float(v) for v in line.rstrip(",").split(",")))
    assert len(values) == 162, "the normal table must hold 162 normals"
    return values


NORMALS = load_normals()


def to_file(p):
    """The file point the engine maps onto the engine point p."""
    x, y, z = p
    return (z / CHAR_SCALE, -x / CHAR_SCALE, (y - CHAR_FLOOR) / CHAR_SCALE)


def normal_index(n):
    """The table normal nearest to the engine-space normal n (to three decimals)."""
    return nearest_normal(round(n[2], 3), round(-n[0], 3), round(n[1], 3))


@functools.lru_cache(maxsize=None)
def nearest_normal(fx, fy, fz):
    return max(range(len(NORMALS)), key=lambda i: NORMALS[i][0] * fx + NORMALS[i][1] * fy + NORMALS[i][2] * fz)


def vertex_normals(positions, triangles):
    sums = [(0.0, 0.0, 0.0)] * len(positions)
    for tri in triangles:
        a, b, c = (positions[corner[0]] for corner in tri)
        face = cross(sub(b, a), sub(c, a))
        for corner in tri:
            sums[corner[0]] = add(sums[corner[0]], face)
    return [normalised(s) for s in sums]


def frame_bytes(name, positions, normals):
    points = [to_file(p) for p in positions]
    low = [min(p[a] for p in points) for a in range(3)]
    high = [max(p[a] for p in points) for a in range(3)]
    scale = [(high[a] - low[a]) / 255.0 or 1.0 for a in range(3)]
    out = struct.pack("<3f3f", *scale, *low) + name.encode("ascii").ljust(FRAME_NAME_SIZE, b"\0")
    for p, n in zip(points, normals):
        packed = [min(255, max(0, round((p[a] - low[a]) / scale[a]))) for a in range(3)]
        out += struct.pack("<4B", *packed, normal_index(n))
    return out


def md2_bytes(mesh, frames, skin_name):
    """frames: [(name, engine positions of every vertex)]."""
    width, height = mesh.skin_size
    triangles = mesh.triangles()
    texels = sorted({corner[1] for tri in triangles for corner in tri})
    texel_index = {texel: i for i, texel in enumerate(texels)}

    skins = skin_name.encode("ascii").ljust(SKIN_NAME_SIZE, b"\0")
    st = b"".join(struct.pack("<2h", s, t) for s, t in texels)
    tris = b"".join(struct.pack("<6H", *(c[0] for c in tri), *(texel_index[c[1]] for c in tri)) for tri in triangles)
    frame_block = b"".join(frame_bytes(name, positions, vertex_normals(positions, triangles))
                           for name, positions in frames)
    words = []
    for fan, run in mesh.runs:
        words.append(struct.pack("<i", -len(run) if fan else len(run)))
        for index, (s, t) in run:
            words.append(struct.pack("<ffi", s / width, t / height, index))
    words.append(struct.pack("<i", 0))
    commands = b"".join(words)

    vertex_count = len(mesh.vertices)
    offsets = []
    at = 68
    for block in (skins, st, tris, frame_block, commands):
        offsets.append(at)
        at += len(block)
    header = struct.pack("<4s16i", b"IDP2", 8, width, height, 40 + 4 * vertex_count, 1, vertex_count, len(texels),
                         len(triangles), len(commands) // 4, len(frames), *offsets, at)
    return header + skins + st + tris + frame_block + commands


def signed_volume(positions, triangles):
    total = 0.0
    for tri in triangles:
        a, b, c = (positions[corner[0]] for corner in tri)
        total += dot(a, cross(b, c)) / 6.0
    return total


# --- Rigs and poses ---

class Rig:
    """Bones by name with their parents (a parent comes before its children), and the points
    the poses turn them about."""

    def __init__(self, bones, pivots, height, half_width, depth):
        self.bones = bones
        self.pivots = pivots
        self.height = height
        self.half_width = half_width
        self.depth = depth

    def world(self, local):
        """Each bone's transform: its parent's after its own."""
        out = {}
        for bone, parent in self.bones:
            own = about(self.pivots.get(bone, (0.0, 0.0, 0.0)), local.get(bone, IDENTITY))
            out[bone] = compose(out[parent], own) if parent else own
        return out


def smooth(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3.0 - 2.0 * x)


def lying(e, rig):
    """On the side, turned by e (0 standing, 1 lying)."""
    return chain(translation((0.0, rig.half_width * 0.9 * e, 0.0)), rotation("z", 80.0 * e))


def body_pose(animation, p, frame, rig):
    """Local bone transforms of a standing creature with arms, legs and maybe a tail and a jaw."""
    h = rig.height
    swing = math.sin(2.0 * math.pi * p)
    breath = math.sin(2.0 * math.pi * p)
    local = {}
    if animation in ("stand", "sleep"):
        local["body"] = scaling((1.0 + 0.03 * breath, 1.0 + 0.05 * breath, 1.0 + 0.04 * breath))
        local["head"] = translation((0.0, 0.025 * h * breath, 0.0))
        local["arm_l"] = rotation("z", 5.0 + 4.0 * breath)
        local["arm_r"] = rotation("z", -5.0 - 4.0 * breath)
        local["tail"] = rotation("y", 12.0 * swing)
        if animation == "sleep":
            local["root"] = lying(1.0, rig)
            local["head"] = rotation("x", 20.0)
    elif animation in ("walk", "run"):
        reach = 30.0 if animation == "walk" else 48.0
        local["leg_l"] = rotation("x", reach * swing)
        local["leg_r"] = rotation("x", -reach * swing)
        local["arm_l"] = rotation("x", -0.8 * reach * swing)
        local["arm_r"] = rotation("x", 0.8 * reach * swing)
        bob = abs(math.cos(2.0 * math.pi * p)) * (0.02 if animation == "walk" else 0.04) * h
        lean = 0.0 if animation == "walk" else 12.0
        local["root"] = chain(translation((0.0, bob, 0.0)), rotation("x", lean))
        local["tail"] = rotation("y", 20.0 * swing)
    elif animation == "jump":
        crouch = math.sin(math.pi * min(1.0, p / 0.3)) if p < 0.3 else 0.0
        lift = math.sin(math.pi * (p - 0.3) / 0.7) if p >= 0.3 else 0.0
        local["root"] = translation((0.0, (0.25 * lift - 0.06 * crouch) * h, 0.0))
        local["leg_l"] = rotation("x", 35.0 * lift)
        local["leg_r"] = rotation("x", 35.0 * lift)
        local["arm_l"] = rotation("x", -110.0 * lift)
        local["arm_r"] = rotation("x", -110.0 * lift)
    elif animation == "paina":
        hurt = math.sin(math.pi * p)
        local["root"] = rotation("x", -15.0 * hurt)
        local["head"] = rotation("x", -25.0 * hurt)
        local["arm_l"] = rotation("z", 40.0 * hurt)
        local["arm_r"] = rotation("z", -40.0 * hurt)
    elif animation == "deatha":
        fall = smooth(frame)
        local["root"] = chain(translation((0.0, rig.depth * fall, 0.0)), rotation("x", -90.0 * fall))
        local["arm_l"] = rotation("z", 60.0 * fall)
        local["arm_r"] = rotation("z", -60.0 * fall)
    elif animation == "eat":
        nod = (1.0 - math.cos(4.0 * math.pi * p)) / 2.0
        local["head"] = rotation("x", 30.0 * nod)
        local["jaw"] = rotation("x", 25.0 * nod)
        local["body"] = rotation("x", 8.0 * nod)
    elif animation == "eaten":
        shrink = smooth(frame)
        local["root"] = chain(translation((0.0, -0.05 * h * shrink, 0.0)), scaling((1.0 - 0.8 * shrink,) * 3))
    elif animation in ("gotosleep", "wakeup"):
        e = smooth(frame) if animation == "gotosleep" else 1.0 - smooth(frame)
        local["root"] = lying(e, rig)
        local["head"] = rotation("x", 20.0 * e)
    return local


def egg_pose(animation, p, frame, rig):
    h = rig.height
    swing = math.sin(2.0 * math.pi * p)
    if animation == "stand":
        return {"root": chain(rotation("z", 4.0 * swing), scaling((1.0, 1.0 + 0.03 * swing, 1.0)))}
    if animation in ("walk", "run"):
        hop = abs(math.sin(2.0 * math.pi * p)) * (0.05 if animation == "walk" else 0.1) * h
        return {"root": chain(translation((0.0, hop, 0.0)), rotation("z", 14.0 * swing))}
    if animation == "jump":
        return {"root": translation((0.0, 0.4 * h * math.sin(math.pi * p), 0.0))}
    if animation == "paina":
        squash = math.sin(math.pi * p)
        return {"root": scaling((1.0 + 0.15 * squash, 1.0 - 0.2 * squash, 1.0 + 0.15 * squash))}
    if animation == "deatha":
        fall = smooth(frame)
        return {"root": chain(translation((0.0, rig.half_width * fall, 0.0)), rotation("z", 90.0 * fall))}
    return {}


def key_frames(mesh, rig, pose, animations):
    frames = []
    for animation, count in animations:
        for i in range(count):
            # p runs round a loop; frame reaches 1 on the last frame of a one-way animation.
            p = i / count
            frame = (i + 1) / count
            bones = rig.world(pose(animation, p, frame, rig))
            positions = [apply(bones[bone], rest) for bone, rest in mesh.vertices]
            frames.append(("%s%02d" % (animation, i + 1), positions))
    assert len(frames) <= MAX_FRAMES
    return frames


# --- Skins: every region is painted point by point from its (u, v), lit from above in front ---

LIGHT = normalised((0.35, 0.8, 0.5))


def shade(u, v):
    """Light on a round shape at (u, v) of its region: the surface lighting the engine leaves out
    (characters are drawn unlit) painted into the skin."""
    angle = 2.0 * math.pi * (u - 0.5)
    phi = math.pi * (v - 0.5)
    n = (math.cos(phi) * math.sin(angle), math.sin(phi), math.cos(phi) * math.cos(angle))
    return 0.5 + 0.5 * max(0.0, dot(n, LIGHT))


def region_point(region, x, y):
    """(u, v) of the pixel (x, y) of a region: the inverse of Mesh.texel."""
    x0, y0, width, height = region
    return (x + 0.5 - x0 - 1) / (width - 2), 1.0 - (y + 0.5 - y0 - 1) / (height - 2)


def paint(image, region, colour_at):
    pixels = image.load()
    x0, y0, width, height = region
    for y in range(y0, y0 + height):
        for x in range(x0, x0 + width):
            u, v = region_point(region, x, y)
            u, v = min(1.0, max(0.0, u)), min(1.0, max(0.0, v))
            light = shade(u, v)
            pixels[x, y] = tuple(min(255, round(c * light)) for c in colour_at(u, v))


def region_xy(region, u, v):
    x0, y0, width, height = region
    return x0 + 1 + u * (width - 2), y0 + 1 + (1.0 - v) * (height - 2)


def near(u, v, cu, cv, ru, rv):
    return ((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2 <= 1.0


def draw_eyes(image, region, centres, size, open_eyes, iris):
    draw = ImageDraw.Draw(image)
    x0, y0, width, height = region
    rx, ry = size * (width - 2), size * 2.0 * (height - 2)
    for u, v in centres:
        x, y = region_xy(region, u, v)
        if open_eyes:
            draw.ellipse([x - rx, y - ry, x + rx, y + ry], fill=(250, 250, 245))
            draw.ellipse([x - rx * 0.62, y - ry * 0.7, x + rx * 0.62, y + ry * 0.7], fill=iris)
            draw.ellipse([x - rx * 0.32, y - ry * 0.38, x + rx * 0.32, y + ry * 0.38], fill=(20, 16, 24))
            draw.ellipse([x - rx * 0.45, y - ry * 0.6, x - rx * 0.05, y - ry * 0.15], fill=(255, 255, 255))
        else:
            draw.arc([x - rx, y - ry * 0.8, x + rx, y + ry * 0.8], 10, 170, fill=(40, 28, 30),
                     width=max(2, round(ry * 0.35)))


def draw_smile(image, region, centre, half_width, colour):
    x, y = region_xy(region, *centre)
    ImageDraw.Draw(image).arc([x - half_width, y - half_width * 0.6, x + half_width, y + half_width * 0.75], 20, 160,
                              fill=colour, width=2)


# --- The pets: six parts of one layout, over one skin atlas ---

PET_SKIN_SIZE = (256, 256)
PET_REGIONS = {
    "head": (0, 0, 256, 128),
    "body": (0, 128, 128, 64),
    "ears": (128, 128, 64, 64),
    "arms": (192, 128, 64, 64),
    "legs": (0, 192, 64, 64),
    "tail": (64, 192, 64, 64),
    "nose": (128, 192, 32, 32),
    "muzzle": (160, 192, 64, 32),
    "inner": (224, 192, 32, 32),
}
PET_EYES = ((0.43, 0.6), (0.57, 0.6))
PET_COATS = {
    1: {"fur": (226, 150, 82), "light": (255, 232, 196), "nose": (120, 60, 70), "iris": (90, 60, 30)},
    2: {"fur": (150, 160, 184), "light": (236, 238, 246), "nose": (80, 70, 90), "iris": (40, 90, 140)},
    3: {"fur": (128, 84, 56), "light": (238, 210, 170), "nose": (50, 34, 30), "iris": (60, 120, 50)},
}

PET_RIG = Rig(
    bones=(("root", None), ("body", "root"), ("head", "body"), ("ears", "head"), ("jaw", "head"),
           ("arm_l", "body"), ("arm_r", "body"), ("leg_l", "root"), ("leg_r", "root"), ("tail", "body")),
    pivots={"body": (0.0, 0.12, 0.0), "head": (0.0, 0.52, 0.0), "ears": (0.0, 0.8, 0.0),
            "arm_l": (0.19, 0.44, 0.03), "arm_r": (-0.19, 0.44, 0.03), "leg_l": (0.1, 0.17, 0.0),
            "leg_r": (-0.1, 0.17, 0.0), "tail": (0.0, 0.22, -0.17)},
    height=0.85, half_width=0.22, depth=0.2)


def pet_shapes(species, part):
    r = PET_REGIONS
    if part == "body":
        return [ellipsoid("body", r["body"], (0.0, 0.33, 0.0), (0.21, 0.24, 0.19), segments=10, rings=6)]
    if part == "head":
        shapes = [ellipsoid("head", r["head"], (0.0, 0.66, 0.03), (0.19, 0.18, 0.18), segments=12, rings=7),
                  ellipsoid("head", r["nose"], (0.0, 0.645, 0.215), (0.035, 0.028, 0.03), segments=6, rings=3)]
        if species in ("cat", "dog"):
            length = 0.085 if species == "dog" else 0.06
            shapes.append(ellipsoid("head", r["muzzle"], (0.0, 0.61, 0.16), (0.085, 0.06, length), segments=8,
                                    rings=4))
        return shapes
    if part == "arms":
        return [ellipsoid("arm_" + side, r["arms"], (x, 0.35, 0.04), (0.055, 0.11, 0.055),
                          rotation("z", angle), segments=8, rings=4)
                for side, x, angle in (("l", 0.21, 18.0), ("r", -0.21, -18.0))]
    if part == "legs":
        return [ellipsoid("leg_" + side, r["legs"], (x, 0.095, 0.03), (0.075, 0.095, 0.1), segments=8, rings=4)
                for side, x in (("l", 0.1), ("r", -0.1))]
    if part == "ears":
        return [ear for side in (1.0, -1.0) for ear in pet_ear(species, side)]
    return pet_tail(species)


def pet_ear(species, side):
    r = PET_REGIONS
    if species == "rabbit":
        return [ellipsoid("ears", r["ears"], (0.07 * side, 0.93, -0.01), (0.045, 0.16, 0.025),
                          rotation("z", -10.0 * side), segments=8, rings=4)]
    if species == "cat":
        return [cone("ears", r["ears"], (0.1 * side, 0.76, 0.0), 0.065, 0.13, rotation("z", -18.0 * side))]
    if species == "squirrel":
        return [ellipsoid("ears", r["ears"], (0.09 * side, 0.84, -0.01), (0.04, 0.065, 0.02),
                          rotation("z", -15.0 * side), segments=8, rings=4)]
    return [ellipsoid("ears", r["ears"], (0.185 * side, 0.64, 0.0), (0.035, 0.12, 0.08),
                      rotation("z", 15.0 * side), segments=8, rings=4)]


def pet_tail(species):
    region = PET_REGIONS["tail"]
    if species == "rabbit":
        return [ellipsoid("tail", region, (0.0, 0.2, -0.2), (0.07, 0.07, 0.07), segments=8, rings=4)]
    if species == "cat":
        return [ellipsoid("tail", region, (0.0, 0.3, -0.32), (0.03, 0.2, 0.03), rotation("x", -35.0),
                          segments=8, rings=6)]
    if species == "squirrel":
        return [ellipsoid("tail", region, (0.0, 0.45, -0.3), (0.11, 0.3, 0.1), rotation("x", -15.0),
                          segments=8, rings=6)]
    return [ellipsoid("tail", region, (0.0, 0.28, -0.22), (0.035, 0.1, 0.035), rotation("x", -40.0),
                      segments=8, rings=4)]


def pet_skin(coat, open_eyes):
    image = Image.new("RGB", PET_SKIN_SIZE, coat["fur"])
    r = PET_REGIONS
    fur, light = coat["fur"], coat["light"]

    def head(u, v):
        if near(u, v, 0.5, 0.42, 0.09, 0.14):
            return light
        for cheek in (0.39, 0.61):
            if near(u, v, cheek, 0.47, 0.03, 0.05):
                return (250, 160, 170)
        return fur

    paint(image, r["head"], head)
    paint(image, r["body"], lambda u, v: light if near(u, v, 0.5, 0.45, 0.13, 0.3) else fur)
    paint(image, r["ears"], lambda u, v: (250, 176, 186) if near(u, v, 0.5, 0.5, 0.14, 0.3) else fur)
    paint(image, r["arms"], lambda u, v: light if v < 0.28 else fur)
    paint(image, r["legs"], lambda u, v: light if v < 0.35 else fur)
    paint(image, r["tail"], lambda u, v: light if v > 0.78 else fur)
    paint(image, r["nose"], lambda u, v: coat["nose"])
    paint(image, r["muzzle"], lambda u, v: light)
    paint(image, r["inner"], lambda u, v: light)
    draw_eyes(image, r["head"], PET_EYES, 0.045, open_eyes, coat["iris"])
    draw_smile(image, r["head"], (0.5, 0.47), 9, (70, 40, 40))
    return image


# --- The avatar, the dinosaur and the egg ---

# The skeleton of the upright characters: the avatar, the mascot and the shopkeeper.
BIPED_BONES = (("root", None), ("body", "root"), ("head", "body"), ("arm_l", "body"), ("arm_r", "body"),
               ("leg_l", "root"), ("leg_r", "root"))
PLAYER_SKIN_SIZE = (256, 256)
PLAYER_REGIONS = {
    "face": (0, 0, 128, 64), "hair": (128, 0, 128, 64), "shirt": (0, 64, 128, 64), "trousers": (128, 64, 128, 64),
    "arms": (0, 128, 64, 64), "legs": (64, 128, 64, 64), "shoes": (128, 128, 64, 64), "nose": (192, 128, 32, 32),
}
PLAYER_RIG = Rig(
    bones=BIPED_BONES,
    pivots={"body": (0.0, 0.8, 0.0), "head": (0.0, 1.32, 0.0), "arm_l": (0.22, 1.3, 0.0),
            "arm_r": (-0.22, 1.3, 0.0), "leg_l": (0.1, 0.86, 0.0), "leg_r": (-0.1, 0.86, 0.0)},
    height=1.6, half_width=0.3, depth=0.14)


def player_shapes():
    r = PLAYER_REGIONS
    shapes = [
        ellipsoid("head", r["face"], (0.0, 1.45, 0.01), (0.125, 0.14, 0.13), segments=12, rings=6),
        ellipsoid("head", r["hair"], (0.0, 1.5, -0.015), (0.135, 0.1, 0.135), segments=10, rings=5),
        ellipsoid("head", r["nose"], (0.0, 1.44, 0.14), (0.022, 0.03, 0.02), segments=6, rings=3),
        ellipsoid("body", r["shirt"], (0.0, 1.12, 0.0), (0.2, 0.24, 0.13), segments=12, rings=7),
        ellipsoid("body", r["trousers"], (0.0, 0.86, 0.0), (0.18, 0.12, 0.12), segments=8, rings=5),
    ]
    for side, x in (("l", 1.0), ("r", -1.0)):
        shapes.append(capsule("arm_" + side, r["arms"], (0.245 * x, 1.05, 0.0), 0.05, 0.44,
                              rotation("z", 7.0 * x), segments=8, cap_rings=2))
        shapes.append(capsule("leg_" + side, r["legs"], (0.1 * x, 0.47, 0.0), 0.075, 0.66, segments=8, cap_rings=2))
        shapes.append(ellipsoid("leg_" + side, r["shoes"], (0.1 * x, 0.05, 0.05), (0.075, 0.05, 0.12),
                                segments=6, rings=4))
    return shapes


def player_skin():
    image = Image.new("RGB", PLAYER_SKIN_SIZE, (230, 190, 150))
    r = PLAYER_REGIONS
    skin, hair = (240, 196, 160), (92, 58, 36)
    paint(image, r["face"], lambda u, v: (250, 170, 160) if near(u, v, 0.5, 0.36, 0.05, 0.05) else skin)
    paint(image, r["hair"], lambda u, v: hair if v > 0.35 or abs(u - 0.5) > 0.14 else skin)
    paint(image, r["shirt"], lambda u, v: (255, 210, 60) if 0.44 < v < 0.56 else (70, 150, 220))
    paint(image, r["trousers"], lambda u, v: (60, 70, 120))
    paint(image, r["arms"], lambda u, v: skin if v < 0.3 else (70, 150, 220))
    paint(image, r["legs"], lambda u, v: (60, 70, 120))
    paint(image, r["shoes"], lambda u, v: (240, 240, 240) if v < 0.3 else (200, 60, 50))
    paint(image, r["nose"], lambda u, v: (232, 176, 140))
    draw_eyes(image, r["face"], ((0.45, 0.56), (0.55, 0.56)), 0.03, True, (70, 110, 60))
    draw_smile(image, r["face"], (0.5, 0.4), 7, (150, 60, 60))
    return image


DINO_SKIN_SIZE = (256, 256)
DINO_REGIONS = {
    "head": (0, 0, 128, 64), "jaw": (128, 0, 128, 64), "body": (0, 64, 128, 64), "tail": (128, 64, 128, 64),
    "legs": (0, 128, 64, 64), "feet": (64, 128, 64, 64), "arms": (128, 128, 64, 64),
}
DINO_RIG = Rig(
    bones=(("root", None), ("body", "root"), ("head", "body"), ("jaw", "head"), ("arm_l", "body"),
           ("arm_r", "body"), ("leg_l", "root"), ("leg_r", "root"), ("tail", "body")),
    pivots={"body": (0.0, 0.7, 0.0), "head": (0.0, 1.45, 0.25), "jaw": (0.0, 1.6, 0.3),
            "arm_l": (0.3, 1.15, 0.35), "arm_r": (-0.3, 1.15, 0.35), "leg_l": (0.22, 0.85, -0.05),
            "leg_r": (-0.22, 0.85, -0.05), "tail": (0.0, 0.85, -0.45)},
    height=2.0, half_width=0.45, depth=0.5)


def dino_shapes():
    r = DINO_REGIONS
    shapes = [
        ellipsoid("body", r["body"], (0.0, 1.08, 0.0), (0.36, 0.48, 0.5), rotation("x", 30.0), segments=10, rings=7),
        ellipsoid("body", r["body"], (0.0, 1.45, 0.3), (0.17, 0.3, 0.17), rotation("x", 35.0), segments=8, rings=5),
        ellipsoid("head", r["head"], (0.0, 1.74, 0.52), (0.25, 0.22, 0.42), segments=12, rings=7),
        ellipsoid("jaw", r["jaw"], (0.0, 1.56, 0.6), (0.19, 0.08, 0.36), segments=10, rings=4),
        ellipsoid("tail", r["tail"], (0.0, 0.8, -0.75), (0.22, 0.2, 0.6), rotation("x", -12.0), segments=10, rings=6),
        ellipsoid("tail", r["tail"], (0.0, 0.58, -1.35), (0.1, 0.1, 0.36), rotation("x", -10.0), segments=8, rings=5),
    ]
    for side, x in (("l", 1.0), ("r", -1.0)):
        shapes.append(ellipsoid("leg_" + side, r["legs"], (0.22 * x, 0.45, -0.05), (0.15, 0.38, 0.18),
                                segments=8, rings=5))
        shapes.append(ellipsoid("leg_" + side, r["feet"], (0.22 * x, 0.06, 0.1), (0.11, 0.06, 0.2),
                                segments=8, rings=4))
        shapes.append(ellipsoid("arm_" + side, r["arms"], (0.3 * x, 1.08, 0.45), (0.05, 0.05, 0.15),
                                rotation("x", 30.0), segments=6, rings=4))
    return shapes


def dino_skin():
    image = Image.new("RGB", DINO_SKIN_SIZE, (90, 170, 80))
    r = DINO_REGIONS
    green, belly, spots = (92, 172, 78), (210, 224, 140), (60, 120, 54)

    def spotted(u, v):
        if near(u, v, 0.5, 0.45, 0.12, 0.35):
            return belly
        if (math.sin(u * 40.0) * math.sin(v * 25.0)) > 0.85:
            return spots
        return green

    paint(image, r["head"], lambda u, v: green)
    paint(image, r["jaw"], lambda u, v: belly if v < 0.5 else green)
    paint(image, r["body"], spotted)
    paint(image, r["tail"], lambda u, v: spots if (math.sin(u * 40.0) * math.sin(v * 25.0)) > 0.75 else green)
    paint(image, r["legs"], lambda u, v: green)
    paint(image, r["feet"], lambda u, v: (240, 236, 220) if v < 0.25 and abs(u - 0.5) < 0.12 else green)
    paint(image, r["arms"], lambda u, v: green)
    draw_eyes(image, r["head"], ((0.4, 0.64), (0.6, 0.64)), 0.03, True, (220, 160, 30))
    return image


EGG_SKIN_SIZE = (128, 128)
EGG_REGION = (0, 0, 128, 128)
EGG_RIG = Rig(bones=(("root", None),), pivots={}, height=0.56, half_width=0.2, depth=0.2)


def egg_shapes():
    return [egg_shape("root", EGG_REGION, (0.0, 0.28, 0.0), 0.2, 0.28)]


def egg_skin():
    image = Image.new("RGB", EGG_SKIN_SIZE, (250, 244, 226))
    spots = [(0.2, 0.3), (0.45, 0.62), (0.7, 0.4), (0.9, 0.7), (0.33, 0.78), (0.6, 0.2), (0.05, 0.6)]

    def spotted(u, v):
        for su, sv in spots:
            if near(u, v, su, sv, 0.05, 0.07):
                return (150, 200, 120)
        return (250, 244, 226)

    paint(image, EGG_REGION, spotted)
    return image


# --- The title screen's critter: the game's mascot, a round orange ball with ears and big eyes ---

TOVU_SKIN_SIZE = (256, 256)
TOVU_REGIONS = {
    "fur": (0, 0, 256, 128), "belly": (0, 128, 128, 64), "ears": (128, 128, 64, 64),
    "limbs": (192, 128, 64, 64), "feet": (0, 192, 64, 64),
}
TOVU_FUR, TOVU_DARK, TOVU_CREAM, TOVU_PINK = (250, 160, 62), (196, 106, 34), (255, 240, 200), (255, 170, 186)
TOVU_RIG = Rig(
    bones=BIPED_BONES,
    pivots={"body": (0.0, 0.2, 0.0), "head": (0.0, 1.0, 0.0), "arm_l": (0.44, 0.72, 0.0),
            "arm_r": (-0.44, 0.72, 0.0), "leg_l": (0.2, 0.22, 0.0), "leg_r": (-0.2, 0.22, 0.0)},
    height=1.3, half_width=0.5, depth=0.45)


def tovu_shapes():
    r = TOVU_REGIONS
    shapes = [
        ellipsoid("body", r["fur"], (0.0, 0.68, 0.0), (0.5, 0.48, 0.45), segments=16, rings=10),
        ellipsoid("body", r["belly"], (0.0, 0.5, 0.2), (0.3, 0.26, 0.26), segments=10, rings=6),
    ]
    for side, x in (("l", 1.0), ("r", -1.0)):
        shapes.append(ellipsoid("head", r["ears"], (0.3 * x, 1.2, -0.02), (0.13, 0.2, 0.08),
                                rotation("z", -22.0 * x), segments=8, rings=5))
        shapes.append(capsule("arm_" + side, r["limbs"], (0.5 * x, 0.55, 0.06), 0.07, 0.24,
                              rotation("z", 25.0 * x), segments=8, cap_rings=2))
        shapes.append(ellipsoid("leg_" + side, r["feet"], (0.2 * x, 0.08, 0.08), (0.14, 0.09, 0.19),
                                segments=8, rings=4))
    return shapes


def tovu_skin():
    image = Image.new("RGB", TOVU_SKIN_SIZE, TOVU_FUR)
    r = TOVU_REGIONS

    def fur(u, v):
        # Pink cheeks either side of the smile.
        if near(u, v, 0.37, 0.5, 0.035, 0.06) or near(u, v, 0.63, 0.5, 0.035, 0.06):
            return TOVU_PINK
        return TOVU_FUR

    paint(image, r["fur"], fur)
    paint(image, r["belly"], lambda u, v: TOVU_CREAM)
    paint(image, r["ears"], lambda u, v: TOVU_PINK if near(u, v, 0.5, 0.55, 0.12, 0.3) else TOVU_DARK)
    paint(image, r["limbs"], lambda u, v: TOVU_FUR)
    paint(image, r["feet"], lambda u, v: TOVU_DARK)
    draw_eyes(image, r["fur"], ((0.43, 0.62), (0.57, 0.62)), 0.05, True, (48, 40, 56))
    draw_smile(image, r["fur"], (0.5, 0.5), 16, (48, 40, 56))
    return image


# --- The organ: a wooden cabinet with a keyboard ledge and three pipes that bounce as it plays ---

ORGAN_SKIN_SIZE = (128, 128)
ORGAN_REGIONS = {"wood": (0, 0, 128, 64), "pipes": (0, 64, 64, 64), "keys": (64, 64, 64, 64)}
ORGAN_ANIMATIONS = BASE_ANIMATIONS + (("play", 10),)
ORGAN_RIG = Rig(bones=(("root", None), ("pipes", "root")), pivots={"pipes": (0.0, 1.1, -0.1)},
                height=1.9, half_width=0.6, depth=0.4)


def organ_shapes():
    r = ORGAN_REGIONS
    shapes = [
        ellipsoid("root", r["wood"], (0.0, 0.55, 0.0), (0.6, 0.55, 0.35), segments=12, rings=6),
        ellipsoid("root", r["keys"], (0.0, 0.85, 0.3), (0.5, 0.06, 0.14), segments=10, rings=3),
    ]
    for x, length in ((-0.3, 0.5), (0.0, 0.7), (0.3, 0.5)):
        shapes.append(capsule("pipes", r["pipes"], (x, 1.1 + length / 2, -0.1), 0.09, length, segments=8,
                              cap_rings=2))
    return shapes


def organ_pose(animation, p, frame, rig):
    if animation == "play":
        bounce = abs(math.sin(2.0 * math.pi * p))
        return {"pipes": scaling((1.0, 1.0 + 0.25 * bounce, 1.0))}
    if animation == "stand":
        return {"pipes": scaling((1.0, 1.0 + 0.02 * math.sin(2.0 * math.pi * p), 1.0))}
    return {}


def organ_skin():
    image = Image.new("RGB", ORGAN_SKIN_SIZE, (150, 92, 52))
    r = ORGAN_REGIONS
    paint(image, r["wood"], lambda u, v: (120, 70, 38) if int(v * 12) % 3 == 0 else (160, 100, 56))
    paint(image, r["pipes"], lambda u, v: (228, 196, 90))
    paint(image, r["keys"], lambda u, v: (30, 30, 30) if int(u * 14) % 2 and v > 0.5 else (246, 244, 236))
    return image


# --- The shopkeeper Yelva: a tall round-bodied critter in a green apron ---

YELVA_SKIN_SIZE = (256, 256)
YELVA_REGIONS = {
    "fur": (0, 0, 128, 64), "face": (128, 0, 128, 64), "apron": (0, 64, 128, 64), "limbs": (128, 64, 64, 64),
    "ears": (192, 64, 64, 64),
}
YELVA_RIG = Rig(
    bones=BIPED_BONES,
    pivots={"body": (0.0, 0.3, 0.0), "head": (0.0, 1.2, 0.0), "arm_l": (0.38, 1.0, 0.0),
            "arm_r": (-0.38, 1.0, 0.0), "leg_l": (0.16, 0.3, 0.0), "leg_r": (-0.16, 0.3, 0.0)},
    height=1.8, half_width=0.45, depth=0.4)


def yelva_shapes():
    r = YELVA_REGIONS
    shapes = [
        ellipsoid("body", r["fur"], (0.0, 0.8, 0.0), (0.4, 0.5, 0.36), segments=14, rings=8),
        ellipsoid("body", r["apron"], (0.0, 0.72, 0.12), (0.34, 0.36, 0.26), segments=12, rings=6),
        ellipsoid("head", r["face"], (0.0, 1.45, 0.02), (0.3, 0.28, 0.28), segments=14, rings=8),
    ]
    for side, x in (("l", 1.0), ("r", -1.0)):
        shapes.append(ellipsoid("head", r["ears"], (0.18 * x, 1.78, 0.0), (0.08, 0.16, 0.06),
                                rotation("z", -15.0 * x), segments=8, rings=5))
        shapes.append(capsule("arm_" + side, r["limbs"], (0.42 * x, 0.82, 0.05), 0.07, 0.34,
                              rotation("z", 18.0 * x), segments=8, cap_rings=2))
        shapes.append(ellipsoid("leg_" + side, r["limbs"], (0.16 * x, 0.12, 0.06), (0.12, 0.12, 0.17),
                                segments=8, rings=4))
    return shapes


def yelva_skin():
    image = Image.new("RGB", YELVA_SKIN_SIZE, (170, 140, 220))
    r = YELVA_REGIONS
    fur = (170, 140, 220)
    paint(image, r["fur"], lambda u, v: fur)
    paint(image, r["face"], lambda u, v: (250, 220, 200) if near(u, v, 0.5, 0.45, 0.2, 0.25) else fur)
    paint(image, r["apron"], lambda u, v: (80, 170, 90) if v < 0.9 else (240, 240, 240))
    paint(image, r["limbs"], lambda u, v: fur)
    paint(image, r["ears"], lambda u, v: (255, 180, 200) if near(u, v, 0.5, 0.5, 0.15, 0.3) else fur)
    draw_eyes(image, r["face"], ((0.44, 0.56), (0.56, 0.56)), 0.04, True, (40, 30, 60))
    draw_smile(image, r["face"], (0.5, 0.42), 10, (120, 40, 60))
    return image


# --- The set of models and the character list ---

def models():
    """(model name, mesh, rig, pose, animations, skin name) for every model written."""
    out = []
    for name, shapes, rig, pose, animations, size in (
            ("player", player_shapes(), PLAYER_RIG, body_pose, BASE_ANIMATIONS, PLAYER_SKIN_SIZE),
            ("dino", dino_shapes(), DINO_RIG, body_pose, DINO_ANIMATIONS, DINO_SKIN_SIZE),
            ("egg", egg_shapes(), EGG_RIG, egg_pose, BASE_ANIMATIONS, EGG_SKIN_SIZE),
            ("tovu", tovu_shapes(), TOVU_RIG, body_pose, BASE_ANIMATIONS, TOVU_SKIN_SIZE),
            ("organ", organ_shapes(), ORGAN_RIG, organ_pose, ORGAN_ANIMATIONS, ORGAN_SKIN_SIZE),
            ("yelva", yelva_shapes(), YELVA_RIG, body_pose, BASE_ANIMATIONS, YELVA_SKIN_SIZE)):
        mesh = Mesh(size)
        for shape in shapes:
            mesh.add(shape)
        out.append((name, mesh, rig, pose, animations, name + ".bmp"))
    for species in SPECIES:
        for part in PARTS:
            mesh = Mesh(PET_SKIN_SIZE)
            for shape in pet_shapes(species, part):
                mesh.add(shape)
            out.append(("%s-%s" % (species, part), mesh, PET_RIG, body_pose, PET_ANIMATIONS, "wq-pet1.bmp"))
    return out


def skins():
    out = [("player.bmp", player_skin), ("dino.bmp", dino_skin), ("egg.bmp", egg_skin), ("tovu.bmp", tovu_skin),
           ("organ.bmp", organ_skin), ("yelva.bmp", yelva_skin)]
    for s in PET_SKINS:
        out.append(("wq-pet%d.bmp" % s, lambda s=s: pet_skin(PET_COATS[s], False)))
        out.append(("wq-pet%da.bmp" % s, lambda s=s: pet_skin(PET_COATS[s], True)))
    return out


def character_list(entries):
    """entries: (model name, animation names) in list order."""
    lines = ["// File version", "3", "", "// The animated models: meshes with their animation flags, then the characters.",
             "// Number of MD2 meshes", str(len(entries))]
    for name, animations in entries:
        repeat = [a for a in REPEATING if a in animations]
        freeze = [a for a in FREEZING if a in animations]
        lines += ["", "// Mesh", name + ".md2", "// Extra info flag", "1", "// Number of repeat flags", str(len(repeat))]
        lines += repeat + ["// Number of freeze flags", str(len(freeze))] + freeze
    lines += ["", "// Number of characters", str(len(entries))]
    for name, _ in entries:
        if "-" not in name:
            kind, textures = "md2", [name + ".bmp"]
        elif name.endswith("-head"):
            kind, textures = "md2blinkeyes", ["wq-pet1.bmp", "wq-pet1a.bmp"]
        else:
            kind, textures = "md2", ["wq-pet1.bmp"]
        lines += ["", "// Character", name, "// Type", kind, "// Mesh", name + ".md2", "// Number of skins",
                  str(len(textures))]
        for texture in textures:
            lines += ["// Skin", texture, "// Alpha flag", "0"]
    return "\n".join(lines) + "\n"


def outputs():
    names = [name + ".md2" for name, *_ in models()] + [name for name, _ in skins()] + ["charlist.txt"]
    return sorted(names)


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print(";".join(outputs()))
        return 0
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    directory = argv[1]
    os.makedirs(directory, exist_ok=True)
    entries = []
    for name, mesh, rig, pose, animations, skin in models():
        frames = key_frames(mesh, rig, pose, animations)
        volume = signed_volume(frames[0][1], mesh.triangles())
        if volume <= 0.0:
            raise ValueError("%s: its first frame is wound inside out (volume %f)" % (name, volume))
        with open(os.path.join(directory, name + ".md2"), "wb") as out:
            out.write(md2_bytes(mesh, frames, skin))
        entries.append((name, [a for a, _ in animations]))
    for name, make in skins():
        tovubmp.write_bmp(os.path.join(directory, name), make())
    with open(os.path.join(directory, "charlist.txt"), "w", newline="\n") as out:
        out.write(character_list(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
