#!/usr/bin/env bash
# A course made with the designer's tool alone (its gates placed by `gates` from two
# waypoints, checked, test-flown, packed) and installed with `install` into a player's
# game directory appears in the game's menu under a virtual X server and is flown to
# the finish into its own hall of fame.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
tool="$build/kalven-tool"

# --- The designer: a new course over the flat test landscape -------------------------------
designer="$work/designer"
mkdir "$designer"
cp "$source_dir"/tests/data/game/{OBJECTS,COLORS} "$designer/"
cp "$source_dir/tests/data/game/FLAT.TRN" "$designer/KIT.TRN"
cp "$source_dir/tests/data/game/FLAT.COL" "$designer/KIT.COL"
printf 'KIT\nMade With The Kit\n42\n' >"$designer/levels"
cd "$designer"
# The gliders start 10 units over the ground at the origin: the gates' centres there too.
start=$("$tool" ground KIT 0,0 | awk '{ print $3 + 10 }')
printf '0,-20 z=%s\n0,-40 z=%s\n' "$start" "$start" >route.txt
"$tool" gates KIT route.txt -o KIT.OBJ >"$work/tool.log" || fail "gates: $(cat "$work/tool.log")"
"$tool" check KIT --strict >"$work/tool.log" || fail "check: $(cat "$work/tool.log")"
"$tool" fly KIT >"$work/tool.log" || fail "fly: $(cat "$work/tool.log")"
"$tool" pack KIT -o "$work/kit.zip" >"$work/tool.log" || fail "pack: $(cat "$work/tool.log")"

# --- The player: the three test courses, and the pack installed after them ----------------
start_xvfb
enter_test_courses
"$tool" install "$work/kit.zip" >"$work/tool.log" || fail "install: $(cat "$work/tool.log")"
[ "$(sed -n 10p levels)" = KIT ] || fail "levels holds: $(cat levels)"

launch
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no highlighted course in the menu"

# The fourth course of the list: the installed one.
keys Down Down Down
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 17)" "$GREY" || fail "the menu lists no fourth course"
keys Right
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 17)" "#000000" || fail "cursor right did not leave the list"
keys Return Left Return
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
key_down x
sleep 1
key_up x
sleep 3
keys Escape

wait_for 20 name_prompt_shown || fail "no name prompt: the course was not finished"
keys shift+k i t Return
wait_for 10 test -f KIT.HI || fail "the installed course's hall of fame was not saved"
[ "$(sed -n 2p KIT.HI)" = "Kit" ] || fail "KIT.HI holds: $(cat KIT.HI)"
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 17)" "$GREY" || fail "the menu did not come back"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after Esc"

# --- A player over shipped data: the pack goes into the player's own list, and a course the
# shipped list gains later shows in the menu beside it --------------------------------------
data="$work/data"
mkdir "$data"
cp "$source_dir"/tests/data/game/* "$data/"
"$tool" install "$work/kit.zip" --dir "$work/player" --data-dir "$data" >"$work/tool.log" ||
  fail "install over shipped data: $(cat "$work/tool.log")"
[ ! -e "$work/player/levels" ] || fail "the shipped list was copied into the player's directory"
[ "$(head -n 1 "$work/player/levels.installed")" = KIT ] || fail "levels.installed: $(cat "$work/player/levels.installed")"
# From a directory without courses the designer's commands read the player's place as the
# game does: the installed course checks and packs again as it was made; a wrong directory
# is named.
cd "$work"
places=(--game-dir "$work/player" --data-dir "$data")
"$tool" check KIT --strict "${places[@]}" >"$work/tool.log" || fail "check over shipped data: $(cat "$work/tool.log")"
"$tool" pack KIT -o again.zip "${places[@]}" >"$work/tool.log" || fail "pack over shipped data: $(cat "$work/tool.log")"
grep -q "/again.zip: course KIT (\"Made With The Kit\", seed 42) with KIT.TRN KIT.COL KIT.OBJ$" "$work/tool.log" ||
  fail "pack over shipped data wrote: $(cat "$work/tool.log")"
[ -f "$work/again.zip" ] || fail "the pack is not where the tool was started"
if "$tool" gates KIT "$designer/route.txt" -o KIT.OBJ --data-dir "$work/nowhere" 2>"$work/tool.log"; then
  fail "gates ran on a data directory that is none"
fi
grep -qx "kalven-tool gates: the data directory $work/nowhere is not a directory" "$work/tool.log" ||
  fail "a wrong data directory: $(cat "$work/tool.log")"
cd "$work/game"
# A newer release: one course more.
for ext in TRN COL OBJ; do cp "$data/FLAT.$ext" "$data/NEWER.$ext"; done
printf 'NEWER\nA Newer Field\n43\n' >>"$data/levels"
# menu_row ROW TITLE: the course list's row ROW (from 0) shows TITLE, centred in its field.
menu_row() {
  local pad=$(( (35 - ${#2}) / 2 ))
  import -window "$wid" "$work/menu.png" 2>/dev/null || return 1
  [ "$(ink_map "$work/menu.png" | sed -n "$(( 15 + $1 ))p" | cut -c$(( 5 + pad ))-$(( 4 + pad + ${#2} )))" = "$(ink_of "$2")" ]
}
launch --game-dir "$work/player" --data-dir "$data"
wait_for 20 menu_row 3 "A Newer Field" || fail "the newer shipped course is not in the menu"
menu_row 4 "Made With The Kit" || fail "the installed course is not in the menu after it"
cp "$work/menu.png" "$build/e2e-shots/added_courses.png" 2>/dev/null || true
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "tool pack and install: all checks passed"
