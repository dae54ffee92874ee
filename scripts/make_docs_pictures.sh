#!/usr/bin/env bash
# Makes the pictures of docs/ with the course designer's tool, from the shipped data:
#   docs/alps_terrain.png    the terrain tool's top view of the alpine course
#   docs/canyon_preview.png  the preview of the canyon course, gates and start drawn in
#   docs/canyon_shot.png     the cockpit view before the canyon's second gate
#   docs/flight_shot.png     a flight over the islands, gates ahead (the README's picture)
#   docs/flat_flight.gif     the recorded flight of the replay tests, through the small
#                            test course (the README's animated picture)
# usage: scripts/make_docs_pictures.sh [path/to/kalven-tool]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$(realpath "${1:-$root/build/kalven-tool}")"
docs="$root/docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root"/data/* "$work"/
cd "$work"

seed_of() { awk -v n="$1" 'NR % 3 == 1 && $0 == n { getline; getline; print; exit }' levels; }

# Where to stand to see gate N of COURSE: BACK units before it, UP above its centre, looking
# the way one flies through it. Prints "X,Y,Z HEADING".
view_of_gate() {
  python3 - "$1.OBJ" "$2" "$3" "$4" <<'EOF'
import math, re, sys
path, number, back, up = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
lines = open(path).read().split("\n")
for i, l in enumerate(lines):
    m = re.fullmatch(r"USE:(gate|finish)(\d+)", lines[i + 1]) if l == "OBJECT" else None
    if m and m.group(2) == number:
        p = [float(v) for v in lines[i + 2].split(",")]
        d = [float(v) for v in lines[i + 4].split(",")]
        heading = math.atan2(d[0], -d[1]) * 2560 / (2 * math.pi) % 2560
        print("%.2f,%.2f,%.2f %d" % (p[0] - back * d[0], p[1] - back * d[1], p[2] + up, heading))
        break
EOF
}

"$tool" terrain ALPS.TRN "$(seed_of ALPS)" -o alps.bin --png "$docs/alps_terrain.png" \
  --colors COLORS,ALPS.COL >/dev/null
"$tool" preview CANYON -o "$docs/canyon_preview.png"

read -r at heading <<<"$(view_of_gate CANYON 2 40 3)"
"$tool" shot CANYON --at "$at" --heading "$heading" -o "$docs/canyon_shot.png"

# Just behind the start of the islands, the bay and the first gates ahead.
"$tool" shot ISLANDS --at 0,15,12 --heading 0 -o "$docs/flight_shot.png"
# A flight recorded in the real game, flown again on the course files it was flown on.
mkdir "$work/game"
cp "$root"/tests/data/game/* "$work/game/"
(cd "$work/game" && "$tool" replay "$root/tests/data/recordings/flat_finish.flight" \
  --gif "$docs/flat_flight.gif" --fps 15 >/dev/null)
echo "pictures written to $docs"
