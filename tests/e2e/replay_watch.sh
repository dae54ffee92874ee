#!/usr/bin/env bash
# A finished flight is kept beside its hall-of-fame entry and can be watched: after a flight
# through both gates of a small course, kalven --replay FLAT:1 shows it in the window (Space
# pauses it, the picture then stands still), every checkpoint as recorded, and ends by
# itself with status 0; the tool verifies the entry's time from the same recording. Watching
# a longer flight, Page Down jumps 10 s on and Home back to the start, and what is shown
# keeps to the recording. The session recording of the same game (--record) is refused by
# --replay, saying what it is.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
tool="$build/kalven-tool"

# --- A flight: a second of thrust, through both gates, the name "Ace" ------------------------
launch --record "$work/session.rec"
fly_through_both_gates
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
keys shift+a c e Return
wait_for 10 test -f replays/FLAT-01.flight || fail "the entry's flight was not kept"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after the flight"

# --- The tool confirms the time of the entry -------------------------------------------------
"$tool" replay replays/FLAT-01.flight --verify >"$work/verify.log" || fail "verify failed: $(cat "$work/verify.log")"
recorded=$(sed -n 's/^player 1 finished in .* (\(.*\)), as recorded$/\1/p' "$work/verify.log")
[ -n "$recorded" ] || fail "no finish time verified: $(cat "$work/verify.log")"
# The tool prints the time's float to 9 digits, the hall of fame keeps the float rounded to
# 6 decimals: within half of the last one (rounding the 9 digits again can differ there).
awk -v t="$recorded" -v h="$(sed -n 1p FLAT.HI)" 'BEGIN { d = t - h; exit !(h != "" && d <= 5.1e-7 && d >= -5.1e-7) }' \
  || fail "verified time $recorded, the hall of fame holds $(sed -n 1p FLAT.HI)"

# --- Watching it: the flight screen, paused and resumed, then the end by itself --------------
launch --replay FLAT:1
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the replay shows no flight"
keys space
# Paused once two pictures a tenth of a second apart are alike; still so half a second on.
alike() {
  import -window "$wid" "$work/paused0.png" && sleep 0.1 && import -window "$wid" "$work/paused1.png" &&
    [ "$(compare -metric AE "$work/paused0.png" "$work/paused1.png" null: 2>&1 || true)" = "0" ]
}
wait_for 10 alike || fail "Space did not pause the replay"
sleep 0.5
import -window "$wid" "$work/paused2.png"
[ "$(compare -metric AE "$work/paused1.png" "$work/paused2.png" null: 2>&1 || true)" = "0" ] \
  || fail "the paused replay still moves"
cp "$work/paused1.png" "$build/e2e-replay-paused.png" 2>/dev/null || true
keys space Right
wait_exit 20
[ "$status" -eq 0 ] || fail "exit status $status after the replay"
grep -q "^Replay: .* checkpoints, all as recorded$" "$work/out.log" || fail "the replay differs from the flight"

# --- Jumps: a slow flight of 21 s; Page Down lands 10 s on, Home back at the start ------------
launch --replay "$source_dir/tests/data/recordings/flat_slow.flight"
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the replay shows no flight"
sleep 0.5
keys Next
wait_for 10 grep -q '^Replay: at ' "$work/out.log" || fail "Page Down did not jump"
landed=$(sed -n 's/^Replay: at \(.*\) s$/\1/p' "$work/out.log" | head -n 1)
awk -v t="$landed" 'BEGIN { exit !(t >= 10 && t < 12) }' || fail "Page Down landed at $landed s"
import -window "$wid" "$build/e2e-replay-jumped.png" 2>/dev/null || true
keys Home
wait_for 10 grep -q '^Replay: at 0.00 s$' "$work/out.log" || fail "Home did not go back to the start"
# Sixteen times as fast to the end: every checkpoint as recorded, the jumps' too.
keys Right Right Right Right
wait_exit 20
[ "$status" -eq 0 ] || fail "exit status $status after the replay with jumps"
grep -q "^Replay: .* checkpoints, all as recorded$" "$work/out.log" || fail "the replay with jumps differs: $(tail -n 3 "$work/out.log")"

# --- An entry without a recording is refused before any window opens ------------------------
status=0
"$game" --replay FLAT:2 >"$work/out.log" 2>"$work/err.log" || status=$?
[ "$status" -eq 1 ] || fail "a missing entry gave status $status"
grep -q "entry 2 of FLAT's hall of fame has no recording" "$work/err.log" || fail "$(cat "$work/err.log")"
# ... and so is an entry a hall of fame cannot have, naming the entries there are.
for bad in FLAT:0 FLAT:16 FLAT:abc; do
  status=0
  "$game" --replay "$bad" >"$work/out.log" 2>"$work/err.log" || status=$?
  [ "$status" -eq 1 ] || fail "--replay $bad gave status $status"
  grep -q "its entries are FLAT:1 to FLAT:15" "$work/err.log" || fail "--replay $bad: $(cat "$work/err.log")"
done

# --- The session the flight's game wrote (--record) is no flight to watch, and says so -------
status=0
"$game" --replay "$work/session.rec" >"$work/out.log" 2>"$work/err.log" || status=$?
[ "$status" -eq 1 ] || fail "watching a session recording gave status $status"
grep -q "a session recording (kalven --record), which only the tests play back" "$work/err.log" \
  || fail "$(cat "$work/err.log")"
echo "replay watch: all checks passed"
