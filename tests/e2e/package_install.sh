#!/usr/bin/env bash
# The Debian package as a player gets it: built by scripts/package.sh, checked by lintian
# and appstreamcli, unpacked into a throw-away root, and its game started there once by
# an ordinary user from a directory without courses. The game must find the installed
# courses, play in the player's game directory and write nothing anywhere else.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

for tool in lintian appstreamcli dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

deb=$("$source_dir/scripts/package.sh" "$build" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package.sh made no package: $deb"
case "$(basename "$deb")" in
  kalven_*_amd64.deb) ;;
  *) fail "the package is named $(basename "$deb")" ;;
esac

lintian --fail-on error,warning --info "$deb" >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }
# Built as Debian builds its packages: hardened, stripped of what a program does not need.
! grep -E 'hardening-no|binary-has-unneeded-section' "$work/lintian.log" >&2 \
  || fail "the programs are not built with Debian's hardening flags and stripped as its packages are"

root="$work/root"
# The unpacked root is made read-only below; cleaning up needs it writable again.
trap 'chmod -R u+w "$root" 2>/dev/null; e2e_cleanup' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/games/kalven usr/games/kalven-tool usr/share/games/kalven/levels \
  usr/share/applications/org.kalven.Kalven.desktop usr/share/metainfo/org.kalven.Kalven.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/org.kalven.Kalven.png usr/share/icons/hicolor/256x256/apps/org.kalven.Kalven.png \
  usr/share/man/man6/kalven.6.gz usr/share/man/man6/kalven-tool.6.gz usr/share/doc/kalven/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
# Licensed: the code under MIT, the text screen's glyphs under the SIL Open Font License 1.1.
grep -qx 'License: MIT and OFL-1.1' "$root/usr/share/doc/kalven/copyright" \
  && grep -qx 'License: OFL-1.1' "$root/usr/share/doc/kalven/copyright" \
  || fail "the copyright file does not give the code's and the glyphs' licences"
grep -q '<project_license>MIT AND OFL-1.1</project_license>' "$root"/usr/share/metainfo/org.kalven.Kalven.metainfo.xml \
  || fail "the metainfo's project_license is not MIT AND OFL-1.1"
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.kalven.Kalven.metainfo.xml >"$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "appstreamcli rejects the metainfo"; }
appstreamcli validate-tree --no-net "$root" >"$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "appstreamcli rejects the installed tree"; }

# The manual pages name every option and every command the programs know.
# (Each page is read whole first: grep -q stopping early must not break the pipe under pipefail.)
page_words() { zcat "$1" | sed 's/\\-/-/g'; }
game_page=$(page_words "$root/usr/share/man/man6/kalven.6.gz")
tool_page=$(page_words "$root/usr/share/man/man6/kalven-tool.6.gz")
for opt in $("$root/usr/games/kalven" --help | grep -o '^  --[a-z-]*'); do
  grep -q -- "$opt" <<<"$game_page" || fail "kalven(6) lacks $opt: describe it in docs/man/kalven.6.in"
done
for cmd in $("$root/usr/games/kalven-tool" --help | sed -n 's/^  \([a-z-]*\) .*/\1/p'); do
  grep -q "^\.BI \"$cmd" <<<"$tool_page" || fail "kalven-tool(6) lacks $cmd: describe it in docs/man/kalven-tool.6.in"
done

# An ordinary user: nobody, when the test runs as root; the unpacked root stays read-only.
start_xvfb
player=()
if [ "$(id -u)" -eq 0 ]; then
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 755 "$work"
mkdir -m 700 "$work/home" "$work/elsewhere" "$work/runtime-player"
[ ${#player[@]} -eq 0 ] || chown 65534:65534 "$work/home" "$work/elsewhere" "$work/runtime-player"
chmod -R a-w "$root"
touch "$work/stamp"
cd "$work/elsewhere"
env -u XDG_DATA_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime-player" \
  "${player[@]}" "$root/usr/games/kalven" >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
wid=$(window)
game_dir="$work/home/.local/share/kalven"
logged "Game directory: $game_dir" || fail "the game did not say where its game directory is"

# The title screen lists the installed courses, the first one highlighted.
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no highlighted course on the title screen"

# A screenshot lands in the game directory; Esc leaves with status 0.
keys F12
wait_for 10 test -f "$game_dir/kalven-0001.png" || fail "F12 wrote no screenshot into the game directory"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
written=$(find "$root" "$work/elsewhere" -newer "$work/stamp" | sed -n 1,5p)
[ -z "$written" ] || fail "the game wrote outside its game directory: $written"
