#!/usr/bin/env bash
# build/bin/pexon started as it is, with nothing pointing it at the build's program folder,
# finds that folder.
set -euo pipefail
build="$1"
source "$(dirname "$0")/start-lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset PEXON_PROGRAM_DIR
export XDG_RUNTIME_DIR="$work/run" XDG_CURRENT_DESKTOP=
mkdir -m 700 "$work/run"
starts_and_reads_its_program_folder "$build/bin/pexon" || { echo "FAIL: build/bin/pexon did not find build/program" >&2; exit 1; }
echo "started from the build tree: $build/bin/pexon"
