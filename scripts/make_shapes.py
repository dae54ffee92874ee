#!/usr/bin/env python3
"""Writes data/OBJECTS (the two gliders, the numbered gates, the finish gates and scenery)
and data/COLORS (their shade ramps, the font's colours and a default landscape).

Every solid is a union of convex pieces (boxes, prisms, lofts between two parallel outlines)
whose faces are turned so that the cross product (p2 - p1) x (p3 - p1) points out of the
piece: the game draws a polygon only from the side its normal points to, and fills it with
a column-wise outline walk that needs convex faces. Every face is checked here: at least
three points, flat, convex, first three points not on one line, normal pointing outward.

Model axes: X to the left, Y forward (the way one flies through a gate), Z up.

Shading: the game picks entry trunc(16 l + 16) of a polygon's 32-entry ramp, with l the
dot product of the face normal and the light (0.3, 0.3, -0.9). Faces toward the sky take
the first entries, faces toward the ground the last: ramps run from bright to dark.
"""
import math
import os
import sys

# Bases of the shade ramps in COLORS.
RED, BLUE, ORANGE, WHITE = 5, 128, 160, 196

# Seven-segment digits: segments a (top) b (top right) c (bottom right) d (bottom)
# e (bottom left) f (top left) g (middle).
DIGITS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}

# The gate opening (the gate rectangle the game tests): 8 wide, 6 high around the origin.
OPEN_X, OPEN_Z = 4.0, 3.0
POST_W, POST_D, POST_FOOT = 0.8, 0.8, -30.0
BANNER_TOP, BANNER_D = 5.8, 0.6


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    return math.sqrt(dot(a, a))


def check_face(points, inside):
    """Refuses a face the game could not draw right."""
    assert len(points) >= 3, points
    n = cross(sub(points[1], points[0]), sub(points[2], points[0]))
    assert norm(n) > 1e-6, ("first three points on one line", points)
    n = tuple(c / norm(n) for c in n)
    for p in points:
        assert abs(dot(n, sub(p, points[0]))) < 1e-3, ("face not flat", points)
    k = len(points)
    for i in range(k):  # convex: every corner turns the same way as the normal
        e1 = sub(points[(i + 1) % k], points[i])
        e2 = sub(points[(i + 2) % k], points[(i + 1) % k])
        assert dot(cross(e1, e2), n) > 1e-9, ("face not convex", points)
    assert dot(n, sub(points[0], inside)) > 1e-6, ("face points inward", points)


class Look:
    def __init__(self):
        self.verts = []
        self.polys = []   # (colour, [vertex indices], depth vertex or None)

    def vertex(self, p, shared=True):
        p = tuple(round(float(c), 5) + 0.0 for c in p)
        if shared and p in self.verts:
            return self.verts.index(p)
        self.verts.append(p)
        return len(self.verts) - 1

    def face(self, colour, points, inside, depth=None):
        """Adds a convex face turned so that its normal points away from `inside`; returns
        its first vertex, which stands for its depth unless `depth` is given."""
        points = [tuple(round(float(c), 5) + 0.0 for c in p) for p in points]
        n = cross(sub(points[1], points[0]), sub(points[2], points[0]))
        if dot(n, sub(points[0], inside)) < 0:
            points = [points[0]] + points[1:][::-1]
        check_face(points, inside)
        idx = [self.vertex(p) for p in points]
        self.polys.append((colour, idx, depth))
        return idx[0]

    def box(self, colour, lo, hi, colours=None):
        """An axis-aligned box; `colours` may give the six faces their own ramps in the
        order bottom, top, -Y, +Y, -X, +X."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        c = [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
        quads = ((0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5))
        firsts = []
        for k, quad in enumerate(quads):
            firsts.append(self.face(colours[k] if colours else colour, [c[i] for i in quad], centre))
        return firsts

    def loft(self, colour, ring0, ring1, caps=(True, True), colours=None):
        """The convex piece between two parallel outlines of equal corner count whose
        matching edges are parallel (a prism, a frustum, a tapered wing). A ring of one
        point makes a pyramid."""
        pts = ring0 + ring1
        centre = tuple(sum(p[i] for p in pts) / len(pts) for i in range(3))
        if len(ring0) >= 3 and caps[0]:
            self.face(colour, ring0, centre)
        if len(ring1) >= 3 and caps[1]:
            self.face(colour, ring1, centre)
        n = max(len(ring0), len(ring1))
        for i in range(n):
            j = (i + 1) % n
            a0, b0 = ring0[i % len(ring0)], ring0[j % len(ring0)]
            a1, b1 = ring1[i % len(ring1)], ring1[j % len(ring1)]
            quad = [a0, b0, b1, a1]
            quad = [p for k, p in enumerate(quad) if p not in quad[:k]]
            self.face(colours[i] if colours else colour, quad, centre)

    def prism_y(self, colour, outline, y0, y1):
        """A convex outline in the X-Z plane extruded along Y from y0 to y1."""
        self.loft(colour, [(x, y0, z) for x, z in outline], [(x, y1, z) for x, z in outline])

    def plate(self, colour, x0, z0, x1, z1, y, toward, depth):
        """A flat rectangle in the plane Y = y facing `toward` (-1 or +1 along Y)."""
        return self.face(colour, [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)],
                         (x0, y - toward, z0), depth=depth)


# ---------------------------------------------------------------- gliders

def glider(body, wing):
    look = Look()
    # Fuselage: a diamond section, tapering to the nose and to the tail.
    def ring(y, w):
        return [(0.0, y, 1.2 * w), (w, y, 0.0), (0.0, y, -w), (-w, y, 0.0)]
    look.loft(body, ring(0.3, 0.16), ring(1.3, 0.04), caps=(False, True))            # nose
    look.loft(body, ring(-0.6, 0.13), ring(0.3, 0.16), caps=(False, False))          # cockpit
    look.loft(body, ring(-2.2, 0.03), ring(-0.6, 0.13), caps=(True, False))          # tail boom
    # Wings: tapered plates, a little dihedral given by the tip height.
    for side in (1, -1):
        root_ = [(side * 0.1, 0.45, 0.12), (side * 0.1, -0.15, 0.12), (side * 0.1, -0.15, 0.07), (side * 0.1, 0.45, 0.07)]
        tip = [(side * 2.6, 0.25, 0.32), (side * 2.6, -0.05, 0.32), (side * 2.6, -0.05, 0.29), (side * 2.6, 0.25, 0.29)]
        look.loft(wing, root_, tip)
    # Tailplane and fin.
    look.box(wing, (-0.8, -2.2, 0.02), (0.8, -1.9, 0.06))
    look.loft(body, [(0.02, -1.6, 0.04), (0.02, -2.25, 0.04), (-0.02, -2.25, 0.04), (-0.02, -1.6, 0.04)],
              [(0.02, -2.0, 0.7), (0.02, -2.3, 0.7), (-0.02, -2.3, 0.7), (-0.02, -2.0, 0.7)])
    return look


# ---------------------------------------------------------------- gates

def digit_segments(ch, x_right, top, w, h, t):
    """Seven-segment rectangles (x0, z0, x1, z1) of one digit whose right edge, for a viewer
    looking along +Y (whose left is +X), is x_right; the digit reaches to x_right + w."""
    xl, xr = x_right + w, x_right
    zt, zm, zb = top, top - h / 2, top - h
    seg = {
        "a": (xr, zt - t, xl, zt), "g": (xr, zm - t / 2, xl, zm + t / 2), "d": (xr, zb, xl, zb + t),
        "f": (xl - t, zm, xl, zt), "b": (xr, zm, xr + t, zt),
        "e": (xl - t, zb, xl, zm), "c": (xr, zb, xr + t, zm),
    }
    return [seg[s] for s in DIGITS[ch]]


def gate_frame(look, post, banner):
    look.box(post, (OPEN_X, -POST_D / 2, POST_FOOT), (OPEN_X + POST_W, POST_D / 2, BANNER_TOP + 0.4))
    look.box(post, (-OPEN_X - POST_W, -POST_D / 2, POST_FOOT), (-OPEN_X, POST_D / 2, BANNER_TOP + 0.4))
    # Of the banner's faces, the third looks toward -Y and the fourth toward +Y.
    faces = look.box(banner, (-OPEN_X, -BANNER_D / 2, OPEN_Z), (OPEN_X, BANNER_D / 2, BANNER_TOP))
    return {-1: faces[2], 1: faces[3]}


def gate(number):
    """A numbered gate: the number stands on both faces of the banner, readable from each
    side. The digits lie just in front of the banner and take the depth of the banner
    face's own depth vertex: equally deep and drawn later, they win."""
    look = Look()
    top_left = look.vertex((OPEN_X, 0.0, OPEN_Z))   # the first vertex: top-left of the opening
    banner = gate_frame(look, ORANGE, RED)
    text = str(number)
    w, h, t, gap = 1.2, 2.0, 0.3, 0.4
    width = w * len(text) + gap * (len(text) - 1)
    top = OPEN_Z + (BANNER_TOP - OPEN_Z + h) / 2
    for side in (-1, 1):
        y = (BANNER_D / 2 + 0.02) * side
        for i, ch in enumerate(text):
            x_right = width / 2 - i * (w + gap) - w
            for (x0, z0, x1, z1) in digit_segments(ch, x_right, top, w, h, t):
                if side > 0:  # seen from +Y the viewer's left is -X: mirrored
                    x0, x1 = -x0, -x1
                look.plate(WHITE, x0, z0, x1, z1, y, side, banner[side])
    look.vertex((-OPEN_X, 0.0, -OPEN_Z), shared=False)  # the last vertex: bottom-right
    assert top_left == 0
    return look


def finish_gate():
    """The finish: a white banner chequered red on both faces."""
    look = Look()
    top_left = look.vertex((OPEN_X, 0.0, OPEN_Z))
    banner = gate_frame(look, ORANGE, WHITE)
    rows, cols = 2, 8
    sw, sh = 2 * OPEN_X / cols, (BANNER_TOP - OPEN_Z) / rows
    for side in (-1, 1):
        y = (BANNER_D / 2 + 0.02) * side
        for r in range(rows):
            for c in range(cols):
                if (r + c) % 2:
                    continue
                x0 = -OPEN_X + c * sw
                z0 = OPEN_Z + r * sh
                look.plate(RED, x0, z0, x0 + sw, z0 + sh, y, side, banner[side])
    look.vertex((-OPEN_X, 0.0, -OPEN_Z), shared=False)
    assert top_left == 0
    return look


# ---------------------------------------------------------------- scenery

def tower():
    """A lighthouse-like tower, white with a red band and a red lantern."""
    look = Look()
    def octagon(z, r):
        return [(r * math.cos(math.pi / 8 + k * math.pi / 4), r * math.sin(math.pi / 8 + k * math.pi / 4), z)
                for k in range(8)]
    look.loft(WHITE, octagon(-30.0, 1.6), octagon(2.0, 1.2), caps=(False, False))
    look.loft(RED, octagon(2.0, 1.2), octagon(4.0, 1.1), caps=(False, False))
    look.loft(WHITE, octagon(4.0, 1.1), octagon(7.0, 0.9), caps=(False, False))
    look.loft(RED, octagon(7.0, 1.5), octagon(7.5, 1.5))
    look.loft(ORANGE, octagon(7.5, 0.8), octagon(9.0, 0.8), caps=(False, False))
    look.loft(RED, octagon(9.0, 1.0), [(0.0, 0.0, 10.2)])
    return look


def pylon():
    """A slender mast with a red cross-bar, for marking a turn."""
    look = Look()
    look.loft(WHITE, [(1.2, -1.2, -20.0), (1.2, 1.2, -20.0), (-1.2, 1.2, -20.0), (-1.2, -1.2, -20.0)],
              [(0.25, -0.25, 10.0), (0.25, 0.25, 10.0), (-0.25, 0.25, 10.0), (-0.25, -0.25, 10.0)],
              caps=(False, False))
    look.box(RED, (-3.0, -0.3, 8.0), (3.0, 0.3, 8.6))
    look.loft(RED, [(0.4, -0.4, 10.0), (0.4, 0.4, 10.0), (-0.4, 0.4, 10.0), (-0.4, -0.4, 10.0)],
              [(0.0, 0.0, 11.5)])
    return look


def balloon():
    """A hot-air balloon: an eight-sided envelope striped orange, white and red, and a basket."""
    look = Look()
    sides = 8
    profile = [(-2.6, 0.7), (-1.0, 2.3), (0.8, 3.1), (2.4, 2.9), (3.6, 2.0), (4.3, 0.9)]
    stripes = [ORANGE, WHITE, RED, WHITE] * 2
    def ring(z, r):
        return [(r * math.cos(k * 2 * math.pi / sides), r * math.sin(k * 2 * math.pi / sides), z)
                for k in range(sides)]
    for k in range(len(profile) - 1):
        (z0, r0), (z1, r1) = profile[k], profile[k + 1]
        look.loft(ORANGE, ring(z0, r0), ring(z1, r1),
                  caps=(k == 0, k == len(profile) - 2), colours=stripes)
    look.box(ORANGE, (-0.6, -0.6, -4.2), (0.6, 0.6, -3.4))
    for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):   # four ropes
        look.box(WHITE, (sx * 0.5 - 0.04, sy * 0.5 - 0.04, -3.4), (sx * 0.5 + 0.04, sy * 0.5 + 0.04, -2.5))
    return look


# ---------------------------------------------------------------- colours

# Each shape ramp: (entry, colour) stops from the base (faces toward the sky) to base + 31
# (faces toward the ground). Upright faces take entries 9 to 23, so the middle stop keeps
# them bright and the ramps apart. 36, 170 and 196 also serve the flight screen's font:
# 196 (strokes) is pure white, 36 (stroke edges) nearly black, 170 (behind the arrow) a
# warm orange.
RAMPS = [
    [(RED, (255, 120, 100)), (RED + 16, (205, 45, 35)), (RED + 31, (40, 0, 0))],
    [(BLUE, (175, 210, 255)), (BLUE + 16, (60, 100, 205)), (BLUE + 31, (5, 15, 60))],
    [(ORANGE, (255, 220, 120)), (ORANGE + 16, (235, 140, 25)), (ORANGE + 31, (75, 30, 0))],
    [(WHITE, (255, 255, 255)), (WHITE + 16, (200, 202, 212)), (WHITE + 31, (62, 64, 80))],
]

# The default landscape (entries 64 + 8 v + light, light 0 darkest to 7 brightest); every
# course's own colour file replaces all of it.
LANDSCAPE = [
    ((16, 42, 96), (58, 104, 180)),     # 0 water
    ((22, 52, 12), (132, 200, 82)),     # 1 meadow
    ((42, 56, 12), (178, 192, 84)),     # 2 fields
    ((56, 40, 16), (192, 162, 102)),    # 3 heath
    ((6, 30, 10), (62, 134, 62)),       # 4 forest
    ((46, 38, 32), (172, 152, 132)),    # 5 brown rock
    ((42, 42, 48), (178, 178, 186)),    # 6 grey rock
    ((112, 122, 142), (255, 255, 255)), # 7 snow
]


def colour_lines():
    lines = ["0:0,0,0"]   # the crash screen
    for ramp in RAMPS:
        for k, (entry, (r, g, b)) in enumerate(ramp):
            lines.append("%s%d:%d,%d,%d" % (">" if k else "", entry, r, g, b))
    for v, (dark, bright) in enumerate(LANDSCAPE):
        lines.append("%d:%d,%d,%d" % ((64 + 8 * v,) + dark))
        lines.append(">%d:%d,%d,%d" % ((71 + 8 * v,) + bright))
    lines.append("255:30,65,110")  # the sky, as every flight sets it
    return lines


# ---------------------------------------------------------------- output

def number(c):
    """A coordinate in plain decimals, without exponent or trailing zeros."""
    text = ("%.5f" % c).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def write_shape(out, name, look, goal=None):
    out.append("BREP")
    out.append("NAME:" + name)
    if goal:
        out.append("GOAL")
        out.append("%d,%d" % goal)
    out.append("LOOKS:1")
    out.append("VERTICES:%d" % len(look.verts))
    out.extend(",".join(number(c) for c in v) for v in look.verts)
    out.append("POLYS:%d" % len(look.polys))
    for colour, idx, depth in look.polys:
        assert all(0 <= i < len(look.verts) for i in idx)
        if depth is not None:
            out.append("DEPTH:%d" % depth)
        out.append("COLOR:%d" % colour)
        out.append("POLYPOINTS:%d" % len(idx))
        out.extend(str(i) for i in idx)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = ["% Kalven shape library. Written by scripts/make_shapes.py; edit that, not this."]
    write_shape(out, "glider1", glider(RED, WHITE))
    write_shape(out, "glider2", glider(BLUE, WHITE))
    for n in range(1, 16):
        write_shape(out, "gate%d" % n, gate(n), (n, 0))
    for n in range(1, 16):
        write_shape(out, "finish%d" % n, finish_gate(), (n, 1))
    write_shape(out, "tower", tower())
    write_shape(out, "pylon", pylon())
    write_shape(out, "balloon", balloon())
    out.append("EOF")
    path = os.path.join(root, "data", "OBJECTS")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", path, file=sys.stderr)
    path = os.path.join(root, "data", "COLORS")
    with open(path, "w") as f:
        f.write("\n".join(colour_lines()) + "\n")
    print("wrote", path, file=sys.stderr)


if __name__ == "__main__":
    main()
