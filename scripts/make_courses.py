#!/usr/bin/env python3
"""Writes courses from their definitions in scripts/courses.py (the shipped six, easiest
first): for every course NAME.TRN (tunables and height curve), NAME.COL (landscape
colours) and NAME.OBJ (gates and scenery), into data/ or the directory given with --out.

The gates are placed by `kalven-tool gates` from each course's route of waypoints, with
the placement rules of docs/COURSES.md: each gate faces along the route, stands with its
opening a chosen clearance over the highest ground under it, and its posts reach into
the ground. The scenery stands on the ground that `kalven-tool ground` reads. Both run
on the real landscape, generated from the course's seed and height curve.

The course list `levels` of the output directory is left as it is unless --levels is
given: then it is rewritten to list exactly the courses written, in the order above.
The shape library OBJECTS of the output directory is used for the gates (data/OBJECTS
when it has none); COLORS and OBJECTS are never written.

Exit status 0 when every course was written; 1 when a gate cannot stand where its
waypoint puts it (that course's NAME.OBJ is then not written).
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from courses import COURSES  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DATA = os.path.join(ROOT, "data")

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


def waypoint_line(wp):
    """A route entry as a line of a waypoint file: X,Y[,CLEARANCE] [fit=R] [z=Z] [heading=H]."""
    line = "%r,%r" % (wp["x"], wp["y"])
    if "clear" in wp:
        line += ",%r" % wp["clear"]
    for key in ("fit", "z", "heading"):
        if key in wp:
            line += " %s=%r" % (key, wp[key])
    return line


class Workshop:
    """A scratch data directory holding one course, where the tool runs on it."""

    def __init__(self, tool, course, trn_path, library):
        self.tool = tool
        self.name = course["name"]
        self.dir = tempfile.mkdtemp(prefix="kalven-course-")
        shutil.copy(trn_path, os.path.join(self.dir, self.name + ".TRN"))
        shutil.copy(library, os.path.join(self.dir, "OBJECTS"))
        with open(os.path.join(self.dir, "levels"), "w") as f:
            f.write("%s\n%s\n%d\n" % (self.name, course["title"], course["seed"]))

    def close(self):
        shutil.rmtree(self.dir)

    def run(self, *args):
        return subprocess.run([self.tool] + list(args), cwd=self.dir, capture_output=True, text=True)

    def gates(self, route):
        """The gate blocks of the route as `kalven-tool gates` writes them (without EOF),
        or None after noting its problems."""
        with open(os.path.join(self.dir, "route.txt"), "w") as f:
            f.write("".join(waypoint_line(wp) + "\n" for wp in route))
        r = self.run("gates", self.name, "route.txt", "-o", "gates.OBJ")
        if VERBOSE:
            sys.stderr.write(r.stdout)
        if r.returncode != 0:
            # Its lines about the gates that could stand are no problem.
            PROBLEMS.extend("%s: %s" % (self.name, l) for l in (r.stdout + r.stderr).splitlines()
                            if not l.startswith("gate "))
            return None
        with open(os.path.join(self.dir, "gates.OBJ")) as f:
            text = f.read()
        assert text.endswith("EOF\n")
        return text[:-len("EOF\n")].splitlines()

    def ground(self, points):
        """The ground height at each (x, y), exactly as the flight model reads it."""
        if not points:
            return []
        r = self.run("ground", self.name, *("%r,%r" % p for p in points))
        if r.returncode != 0:
            raise SystemExit("kalven-tool ground failed: " + r.stderr.strip())
        heights = []
        for line in r.stdout.splitlines():
            m = re.search(r"final height (\d+), shade (\d+)", line)
            heights.append((int(m.group(1)) * 64 + int(m.group(2))) / 1024.0)
        return heights


def scenery(item, ground):
    x, y = item["x"], item["y"]
    z = ground + item.get("above", 0.0)
    a = item.get("turn", 0.0) * 2 * math.pi / 2560
    c1 = (-math.cos(a), -math.sin(a), 0.0)
    c2 = (math.sin(a), -math.cos(a), 0.0)
    return (x, y, z), c1, c2


def vec(v):
    return "%.6f,%.6f,%.6f" % v


def object_block(shape, pos, c1, c2):
    return ["OBJECT", "USE:" + shape, vec(pos), vec(c1), vec(c2), vec((0.0, 0.0, 1.0))]


def build_course(tool, course, out, library):
    name = course["name"]
    trn_path = os.path.join(out, name + ".TRN")
    write_trn(trn_path, course["trn"])
    write_col(os.path.join(out, name + ".COL"), course["palette"])
    shop = Workshop(tool, course, trn_path, library)
    try:
        gates = shop.gates(course["route"])
        items = course.get("scenery", [])
        heights = shop.ground([(0.0, 0.0)] + [(item["x"], item["y"]) for item in items])
    finally:
        shop.close()
    if gates is None:
        return
    lines = ["% " + course["title"] + ". Written by scripts/make_courses.py."] + gates
    for item, ground in zip(items, heights[1:]):
        lines += object_block(item["shape"], *scenery(item, ground))
    lines.append("EOF")
    with open(os.path.join(out, name + ".OBJ"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%-8s seed %-10d %2d gates, start at height %.1f" % (name, course["seed"], len(course["route"]),
                                                               heights[0] + 10.0), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "kalven-tool"),
                        help="the kalven-tool program to run (default: build/kalven-tool)")
    parser.add_argument("--out", default=DATA, metavar="DIR",
                        help="the directory to write the courses into (default: data/)")
    parser.add_argument("--course", action="append", metavar="NAME",
                        help="write only this course (may be given more than once)")
    parser.add_argument("--levels", action="store_true",
                        help="also rewrite DIR/levels to list exactly the courses written")
    parser.add_argument("--verbose", action="store_true", help="print where every gate went")
    args = parser.parse_args()
    global VERBOSE
    VERBOSE = args.verbose
    known = [c["name"] for c in COURSES]
    for name in args.course or []:
        if name not in known:
            parser.error("no course %s in scripts/courses.py (there are %s)" % (name, ", ".join(known)))
    if not os.path.isdir(args.out):
        parser.error("--out %s is no directory" % args.out)
    if not os.access(args.tool, os.X_OK):
        parser.error("no kalven-tool at %s (build it, or give --tool)" % args.tool)
    args.tool = os.path.abspath(args.tool)   # it runs in a scratch directory
    library = os.path.join(args.out, "OBJECTS")
    if not os.path.isfile(library):
        library = os.path.join(DATA, "OBJECTS")
    chosen = [c for c in COURSES if not args.course or c["name"] in args.course]
    for course in chosen:
        build_course(args.tool, course, args.out, library)
    if args.levels:
        levels = []
        for course in chosen:
            levels += [course["name"], course["title"], str(course["seed"])]
        with open(os.path.join(args.out, "levels"), "w") as f:
            f.write("\n".join(levels) + "\n")
    for p in PROBLEMS:
        print(p, file=sys.stderr)
    return 1 if PROBLEMS else 0


if __name__ == "__main__":
    sys.exit(main())
