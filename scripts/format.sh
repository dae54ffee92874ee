#!/usr/bin/env bash
# Formats the lines a change touches (.clang-format), never whole files, so that history
# stays readable: "format.sh" formats what is not committed yet, "format.sh BASE" every
# line changed since BASE (a commit or branch, e.g. main), "format.sh --check [BASE]"
# changes nothing and fails, showing the difference, where those lines are not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
base=${1:-HEAD}
command -v git-clang-format >/dev/null || { echo "format.sh: git-clang-format is missing (apt-get install clang-format)" >&2; exit 2; }
if $check; then
  out=$(git clang-format --binary clang-format --extensions cpp,h --diff "$base" --)
  case "$out" in
    "" | "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
  esac
  echo "$out"
  echo "format.sh: these changed lines are not formatted (scripts/format.sh $base formats them)" >&2
  exit 1
fi
git clang-format --force --binary clang-format --extensions cpp,h "$base" --
