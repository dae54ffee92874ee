#!/usr/bin/env bash
# The course script, run on the built tool into a scratch directory, writes the shipped
# courses and their list byte for byte: the shipped gates stand where the tool's rules
# put them.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$KALVEN_SOURCE/scripts/make_courses.py" --tool "$KALVEN_BUILD/kalven-tool" --out "$out" --levels 2>"$out/log" ||
  { cat "$out/log"; exit 1; }
rm "$out/log"
for f in "$out"/*; do
  cmp "$f" "$KALVEN_SOURCE/data/$(basename "$f")"
done
[ "$(ls "$out" | wc -l)" -eq 19 ] || { echo "expected 6 courses of 3 files and levels in: $(ls "$out")"; exit 1; }
