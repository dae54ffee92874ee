#!/usr/bin/env bash
# Fuzzes the game's file readers: "fuzz.sh [SECONDS] [TARGETS...]" builds the libFuzzer
# targets into build-fuzz/ (clang, ASan + UBSan) and runs each for SECONDS (default 60),
# or until FUZZ_RUNS inputs if that comes first, up to FUZZ_JOBS targets at a time
# (default: the number of cores, at most 4). Targets
# are named as colors or fuzz_colors; without names every fuzz/fuzz_*.cpp runs. Inputs
# found so far are kept in build-fuzz/corpus/TARGET and grow from run to run; any crash,
# leak, hang or sanitizer report is saved in build-fuzz/findings/TARGET and makes the
# script exit 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=()
for t in "$@"; do targets+=("fuzz_${t#fuzz_}"); done
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
for t in "${targets[@]}"; do
  [ -f "fuzz/$t.cpp" ] || { echo "fuzz.sh: no fuzz target $t (fuzz/$t.cpp)" >&2; exit 2; }
done
jobs=${FUZZ_JOBS:-$(nproc)}
[ "$jobs" -gt 4 ] && [ -z "${FUZZ_JOBS:-}" ] && jobs=4

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKALVEN_FUZZ=ON -DKALVEN_SDL=OFF \
  -DKALVEN_TESTS=OFF -DKALVEN_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

# Seeds: the hand-written files of fuzz/corpus/TARGET, the shipped data and the test
# fixtures of the same kind.
seed_files() {
  case "$1" in
    fuzz_colors) find data tests/data -type f \( -name COLORS -o -iname '*.col' \) ;;
    fuzz_levels) find data tests/data -type f -name 'levels*' ;;
    fuzz_trn) find data tests/data -type f \( -iname '*.trn' -o -path '*/gen/*' \) ;;
    fuzz_world) find data tests/data -type f \( -name OBJECTS -o -iname '*.obj' -o -path '*/object/*' \) ;;
    fuzz_highscores) find data tests/data -type f -iname '*.hi' ;;
    fuzz_pack) find tests/data -type f -iname '*.zip' ;;
    fuzz_replay) find tests/data -type f -name '*.flight' ;;
  esac 2>/dev/null || true
}

run_target() {
  local t=$1 name=${1#fuzz_}
  local seeds="$build/seeds/$t" corpus="$build/corpus/$t" findings="$build/findings/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings"
  [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$seeds"/ 2>/dev/null || true
  local i=0
  while IFS= read -r f; do
    cp "$f" "$seeds/data-$i-$(basename "$f")"
    i=$((i + 1))
  done < <(seed_files "$t")
  # A course's objects name shapes of the library: each course file behind the library
  # (without its "EOF") is one seed in which they are found.
  if [ "$t" = fuzz_world ] && [ -f data/OBJECTS ]; then
    for f in data/*.OBJ; do
      [ -f "$f" ] || continue
      { sed '/^EOF\r\{0,1\}$/,$d' data/OBJECTS; cat "$f"; } >"$seeds/with-library-$(basename "$f")"
    done
  fi
  local extra=()
  [ -f "fuzz/$name.dict" ] && extra+=(-dict="fuzz/$name.dict")
  [ -n "${FUZZ_RUNS:-}" ] && extra+=(-runs="$FUZZ_RUNS")
  local start=$SECONDS rc=0
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${extra[@]}" "$corpus" "$seeds" >"$build/logs/$t.log" 2>&1 || rc=$?
  echo $((SECONDS - start)) >"$build/logs/$t.seconds"
  return $rc
}

mkdir -p "$build/logs"
pids=()
status=0
report() {
  local t=$1 rc=$2 log="$build/logs/$1.log"
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "$t: ok, ${runs:-0} runs in $(cat "$build/logs/$t.seconds")s"
  else
    echo "$t: FINDING (exit $rc), ${runs:-?} runs; log $log, inputs in $build/findings/$t" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 >&2 || true
    status=1
  fi
}
declare -A started
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_target "$t" &
  started[$!]=$t
  pids+=($!)
done
for pid in "${pids[@]}"; do
  rc=0
  wait "$pid" || rc=$?
  report "${started[$pid]}" "$rc"
done
exit $status
