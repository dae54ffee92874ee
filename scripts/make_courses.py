#!/usr/bin/env python3
"""Writes the shipped courses into data/: the course list `levels` and, for every course,
NAME.TRN (tunables and height curve), NAME.COL (landscape colours) and NAME.OBJ (gates
and scenery).

Gates are placed from a route of waypoints: each gate faces along the route (the bisector
of the legs before and after it), stands with its opening a chosen clearance above the
highest ground under it, and its posts reach into the ground. The ground comes from the
real landscape: the script runs `kalven-tool terrain` on each course.

usage: scripts/make_courses.py [--tool build/kalven-tool] [--verbose]
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from courses import COURSES  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DATA = os.path.join(ROOT, "data")

# The gate shapes of OBJECTS: the opening reaches 4 to each side and 3 up and down from
# the origin, the posts 4.8 to each side and 30 down.
OPEN_HALF_W, OPEN_HALF_H, POST_OUT, POST_FOOT = 4.0, 3.0, 4.8, 30.0
CEILING = 70.0
HIGHEST_GATE = CEILING - OPEN_HALF_H - 1.0   # the glider must fit in below the ceiling

LEAD, LINE_CLEAR = 15.0, 4.5   # the way in and out of a gate, and its room over the ground

PROBLEMS = []   # gates that cannot stand where their waypoints put them
VERBOSE = False


def write_trn(path, trn):
    lines = ["%d %d" % (trn["light"], trn["shadow"]),
             " ".join(str(v) for v in trn["maxsteep"]),
             " ".join(str(v) for v in trn["steepveg"])]
    lines += ["%d %d" % p for p in trn["points"]]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_col(path, palette):
    """palette: for each vegetation class 0 to 7, colours of light levels 0, (4,) 7."""
    lines = []
    for v, stops in enumerate(palette):
        base = 64 + 8 * v
        levels = [0, 7] if len(stops) == 2 else [0, 4, 7]
        for k, (level, rgb) in enumerate(zip(levels, stops)):
            lines.append("%s%d:%d,%d,%d" % ((">" if k else "", base + level) + tuple(rgb)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


class Terrain:
    """The packed map of a course, looked up as the game does."""

    def __init__(self, tool, trn_path, seed):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "map.bin")
            subprocess.run([tool, "terrain", trn_path, str(seed), "-o", out], check=True,
                           stdout=subprocess.DEVNULL)
            with open(out, "rb") as f:
                self.cells = struct.unpack("<262144H", f.read())

    def ground(self, x, y):
        mx, my = int(x * 64.0), int(y * 64.0)  # toward zero, as the game converts
        return self.cells[((my >> 6) * 512 + (mx >> 6)) & 0x3FFFF] / 1024.0

    def highest(self, points):
        return max(self.ground(x, y) for x, y in points)

    def lowest(self, points):
        return min(self.ground(x, y) for x, y in points)


def frange(a, b, step):
    n = int(round((b - a) / step))
    return [a + (b - a) * k / n for k in range(n + 1)]


def unit(dx, dy):
    n = math.hypot(dx, dy)
    return (dx / n, dy / n)


def gate_frame(route, i):
    """The flight direction through waypoint i: along the bisector of its two legs (the
    first gate looks back to the start at the origin)."""
    here = route[i]
    if "heading" in here:   # angle units: 0 flies toward -Y, 640 toward +X
        a = here["heading"] * 2 * math.pi / 2560
        return (math.sin(a), -math.cos(a))
    prev = route[i - 1] if i > 0 else {"x": 0.0, "y": 0.0}
    d_in = unit(here["x"] - prev["x"], here["y"] - prev["y"])
    if i + 1 < len(route):
        nxt = route[i + 1]
        d_out = unit(nxt["x"] - here["x"], nxt["y"] - here["y"])
        return unit(d_in[0] + d_out[0], d_in[1] + d_out[1])
    return d_in


def span_points(x, y, d):
    """Ground samples under the opening of a gate at (x, y) flown along d; the posts may
    stand in rising ground."""
    c1 = (d[1], -d[0])
    w = OPEN_HALF_W + 0.2
    return [(x + s * c1[0] + t * d[0], y + s * c1[1] + t * d[1])
            for s in frange(-w, w, 0.2) for t in (-0.5, 0.0, 0.5)]


def line_points(x, y, d):
    """Ground samples along the way into and out of a gate: LEAD units before and after
    it, a unit to each side."""
    c1 = (d[1], -d[0])
    return [(x + t * d[0] + s * c1[0], y + t * d[1] + s * c1[1])
            for t in frange(-LEAD, LEAD, 1.0) for s in (-1.0, 0.0, 1.0)]


def needed_height(terrain, wp, x, y, d):
    """The lowest centre height for a gate: its opening `clear` over the ground under it,
    and room to fly in and out level (a glider must not meet rising ground right before or
    behind a gate)."""
    return max(terrain.highest(span_points(x, y, d)) + OPEN_HALF_H + wp.get("clear", 2.0),
               terrain.highest(line_points(x, y, d)) + LINE_CLEAR,
               wp.get("z", 0.0))


def fit_gate(terrain, wp, d):
    """With "fit": r, the gate may move up to r units and turn up to 30 degrees to where
    it can stand lowest (down into a valley floor, across a canyon)."""
    r = wp.get("fit", 0)
    best = (needed_height(terrain, wp, wp["x"], wp["y"], d), 0.0, wp["x"], wp["y"], d)
    if not r:
        return best[2:]
    base = math.atan2(d[1], d[0])
    for dx in frange(-r, r, 1.0):
        for dy in frange(-r, r, 1.0):
            if math.hypot(dx, dy) > r:
                continue
            for turn in range(-30, 31, 5):
                a = base + math.radians(turn)
                dd = (math.cos(a), math.sin(a))
                x, y = wp["x"] + dx, wp["y"] + dy
                cand = (needed_height(terrain, wp, x, y, dd), math.hypot(dx, dy) + abs(turn) / 10, x, y, dd)
                if cand[:2] < best[:2]:
                    best = cand
    return best[2:]


def place_gate(terrain, wp, d, name):
    x, y, d = fit_gate(terrain, wp, d)
    c2 = (d[0], d[1], 0.0)
    c1 = (d[1], -d[0], 0.0)        # the model's X axis: to the left of the flight
    posts = [(x + s * c1[0], y + s * c1[1]) for s in (-POST_OUT, -OPEN_HALF_W, OPEN_HALF_W, POST_OUT)]
    z = needed_height(terrain, wp, x, y, d)
    if z > HIGHEST_GATE:
        PROBLEMS.append("%s at (%g, %g): needs height %.1f, above the ceiling" % (name, x, y, z))
    if z - POST_FOOT > terrain.lowest(posts):
        PROBLEMS.append("%s at (%g, %g): posts end %.1f above the ground"
                        % (name, x, y, z - POST_FOOT - terrain.lowest(posts)))
    return (x, y, z), c1, c2


def scenery(terrain, item):
    x, y = item["x"], item["y"]
    z = terrain.ground(x, y) + item.get("above", 0.0)
    a = item.get("turn", 0.0) * 2 * math.pi / 2560
    c1 = (-math.cos(a), -math.sin(a), 0.0)
    c2 = (math.sin(a), -math.cos(a), 0.0)
    return (x, y, z), c1, c2


def vec(v):
    return "%.6f,%.6f,%.6f" % v


def object_block(shape, pos, c1, c2):
    return ["OBJECT", "USE:" + shape, vec(pos), vec(c1), vec(c2), vec((0.0, 0.0, 1.0))]


def build_course(tool, course):
    name = course["name"]
    trn_path = os.path.join(DATA, name + ".TRN")
    write_trn(trn_path, course["trn"])
    write_col(os.path.join(DATA, name + ".COL"), course["palette"])
    terrain = Terrain(tool, trn_path, course["seed"])
    route = course["route"]
    lines = ["% " + course["title"] + ". Written by scripts/make_courses.py."]
    for i, wp in enumerate(route):
        number = i + 1
        last = number == len(route)
        shape = ("finish%d" if last else "gate%d") % number
        pos, c1, c2 = place_gate(terrain, wp, gate_frame(route, i), "%s gate %d" % (name, number))
        lines.append("%% gate %d" % number)
        if VERBOSE:
            print("  gate %2d at %7.1f %7.1f %5.1f" % ((number,) + pos), file=sys.stderr)
        lines += object_block(shape, pos, c1, c2)
    for item in course.get("scenery", []):
        lines += object_block(item["shape"], *scenery(terrain, item))
    lines.append("EOF")
    with open(os.path.join(DATA, name + ".OBJ"), "w") as f:
        f.write("\n".join(lines) + "\n")
    start = terrain.ground(0.0, 0.0) + 10.0
    print("%-8s seed %-10d %2d gates, start at height %.1f" % (name, course["seed"], len(route), start),
          file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "kalven-tool"))
    parser.add_argument("--verbose", action="store_true", help="print where every gate went")
    args = parser.parse_args()
    global VERBOSE
    VERBOSE = args.verbose
    levels = []
    for course in COURSES:
        build_course(args.tool, course)
        levels += [course["name"], course["title"], str(course["seed"])]
    with open(os.path.join(DATA, "levels"), "w") as f:
        f.write("\n".join(levels) + "\n")
    for p in PROBLEMS:
        print(p, file=sys.stderr)
    return 1 if PROBLEMS else 0


if __name__ == "__main__":
    sys.exit(main())
