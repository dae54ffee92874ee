#!/usr/bin/env bash
# kalven-tool online against the real server: a player registers from a game directory
# (the token kept readable by the player alone), submits a flight of the desktop game by
# file and by its hall-of-fame entry, reads the table, downloads the record as a ghost;
# a faked flight is refused with its frame and a status that says so.
set -euo pipefail
# shellcheck source=lib/server.bash
. "$(dirname "$0")/lib/server.bash"

start_server
game="$work/game"
mkdir -p "$game/replays"
cp "$source_dir"/tests/data/game/* "$game/"
flight="$source_dir/tests/data/recordings/flat_finish.flight"

out=$("$tool" online register Ann --server "$url/" --game-dir "$game") || fail "register: $out"
grep -q "^registered Ann on $url\$" <<<"$out" || fail "register said: $out"
[ "$(stat -c %a "$game/online.token")" = 600 ] || fail "the token file is $(stat -c %a "$game/online.token")"
token=$(sed -n 's/^token //p' "$game/online.token")
grep -q "$token" <<<"$out" || fail "the token was not shown"

# The server from kalven.cfg from here on.
echo "server = $url" >"$game/kalven.cfg"
cd "$work"
cp "$flight" mine.flight
out=$("$tool" online submit mine.flight --game-dir "$game") || fail "submit: $out"
[ "$out" = "listed: rank 1 on FLAT, 5.46 s" ] || fail "submit said: $out"
cp "$flight" "$game/replays/FLAT-01.flight"
out=$("$tool" online submit FLAT:1 --game-dir "$game") || fail "submit FLAT:1: $out"
grep -q "your best there stays 5.46 s" <<<"$out" || fail "submit FLAT:1 said: $out"

out=$("$tool" online table FLAT --game-dir "$game")
[ "$(awk '{ print $1, $2, $3 }' <<<"$out")" = "1 Ann 5.46" ] || fail "table: $out"
"$tool" online ghost FLAT -o ghost.flight --game-dir "$game" >/dev/null || fail "ghost"
cmp -s ghost.flight "$flight" || fail "the ghost is not the record's recording"

# A checkpoint's gliders changed: refused, naming the frame; exit status 1.
sed 's/^check 930 \(0x[0-9a-f]*\) 0x[0-9a-f]*$/check 930 \1 0x00000000/' "$flight" >faked.flight
cmp -s faked.flight "$flight" && fail "the test did not change the recording"
if out=$("$tool" online submit faked.flight --game-dir "$game"); then fail "a faked flight was listed: $out"; fi
grep -q "^refused: .*the first at frame 930 (its gliders)" <<<"$out" || fail "faked flight: $out"

# A designer publishes a new course with a flight that finishes it; others find it.
designer="$work/designer"
mkdir "$designer"
cp "$source_dir"/tests/data/game/{OBJECTS,COLORS} "$designer/"
for ext in TRN COL OBJ; do cp "$source_dir/tests/data/game/FLAT.$ext" "$designer/RIDGE.$ext"; done
printf 'RIDGE\nRidge Run\n42\n' >"$designer/levels"
(cd "$designer" && "$tool" pack RIDGE -o "$work/ridge.zip" >/dev/null) || fail "pack"
"$build/kalven-test-flights" "$designer" "$work/ridge" 1 >/dev/null || fail "no flight of RIDGE"
out=$("$tool" online publish ridge.zip ridge/flight-000.flight --game-dir "$game") || fail "publish: $out"
grep -q "^published RIDGE (\"Ridge Run\") as version [0-9a-f]*, author's time [0-9.]* s: $url/courses/" <<<"$out" \
  || fail "publish said: $out"
curl -s "$url/courses" | grep -q '>RIDGE</a></td><td>Ridge Run</td><td>Ann</td>' || fail "RIDGE is not on the courses page"
out=$("$tool" online table RIDGE --game-dir "$game")
[ "$(awk '{ print $1, $2 }' <<<"$out")" = "1 Ann" ] || fail "RIDGE's table: $out"
if out=$("$tool" online publish ridge.zip ridge/flight-000.flight --game-dir "$game"); then fail "published twice"; fi
grep -q "^refused: this course version is here already" <<<"$out" || fail "the second publishing said: $out"

# Without a server anywhere: a usage error.
rm "$game/kalven.cfg"
set +e
"$tool" online table FLAT --game-dir "$game" 2>/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || fail "no server gave status $status"
echo "tool online: all checks passed"
