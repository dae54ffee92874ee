#!/usr/bin/env bash
# The course guide's walk-through "From nothing to an installed course", run as written on
# the built tool in a scratch copy of the shipped courses: every command succeeds, every
# line the guide shows a command printing is printed (in order; "..." stands for lines
# left out), and the player's game directory ends up listing the new course last.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$KALVEN_SOURCE/data" "$scratch/data"
mkdir "$scratch/home"
PATH="$KALVEN_BUILD:$PATH" HOME="$scratch/home" XDG_DATA_HOME="" python3 - "$KALVEN_SOURCE/docs/COURSES.md" "$scratch" <<'EOF'
import os, re, subprocess, sys

guide, scratch = sys.argv[1], sys.argv[2]
text = open(guide, encoding="utf-8").read()
start = text.index("### From nothing to an installed course")
section = text[start:]
end = re.search(r"\n#{2,3} ", section[4:])
section = section[: end.start() + 4] if end else section
blocks = re.findall(r"```(\w*)\n(.*?)```", section, re.S)
if len(blocks) < 5:
    sys.exit(f"the walk-through has {len(blocks)} code blocks, expected the land, ground, route, flights, pack and install")

failures = []
cwd = scratch


def run(command):
    """Runs one line of the guide in a shell in the walk-through's current directory."""
    global cwd
    done = subprocess.run(["bash", "-c", command + '\nstatus=$?; echo "__cwd=$PWD"; exit $status'], cwd=cwd, capture_output=True, text=True)
    lines = done.stdout.splitlines()
    if lines and lines[-1].startswith("__cwd="):
        cwd = lines.pop()[len("__cwd="):]
    if done.returncode != 0:
        failures.append(f"'{command}' exited {done.returncode}: {done.stderr.strip()}")
    return lines


def expect(command, shown, printed):
    """Every line the guide shows is printed, in order."""
    at = 0
    for want in shown:
        if want == "...":
            continue
        while at < len(printed) and printed[at] != want:
            at += 1
        if at == len(printed):
            failures.append(f"'{command}' does not print, where the guide shows it:\n  {want}\n"
                            "printed:\n  " + "\n  ".join(printed))
            return
        at += 1


installed = False
for kind, body in blocks:
    lines = body.rstrip("\n").split("\n")
    if kind == "sh":
        if any(l.startswith("kalven-tool install") for l in lines):
            # The player: the pack they were given, in a checkout of their own.
            run(f"cp {cwd}/RIDGE.zip {scratch}/")
            cwd = scratch
            installed = True
        for line in lines:
            run(line)
    elif any(l.startswith("$ ") for l in lines):
        command, shown = None, []
        for line in lines + ["$ "]:
            if line.startswith("$ "):
                if command:
                    expect(command, shown, run(command))
                command, shown = line[2:], []
            else:
                shown.append(line)
    else:
        # The waypoint file the guide writes next.
        name = re.findall(r"into `([^`]+)`:", section[: section.index(body)])[-1]
        with open(os.path.join(cwd, name), "w") as f:
            f.write(body)

if not installed:
    failures.append("the walk-through installs no pack")
game = os.path.join(scratch, "home/.local/share/kalven")
added = os.path.join(game, "levels.installed")
listed = open(added).read() if os.path.exists(added) else ""
if listed != "RIDGE\nThe Ridge\n21\n":
    failures.append(f"the player's list of added courses holds:\n{listed}")
if os.path.exists(os.path.join(game, "levels")):
    failures.append("the shipped course list was copied into the player's game directory")
for f in ("RIDGE.TRN", "RIDGE.COL", "RIDGE.OBJ"):
    if not os.path.isfile(os.path.join(game, f)):
        failures.append(f"the player's game directory lacks {f}")
if failures:
    sys.exit("\n".join(failures))
print("the course guide's walk-through holds")
EOF
