#!/usr/bin/env bash
# Headless pictures of the play scene, kept next to the test binaries (looked at, not compared):
# the start tile with the pre-start panel, a run of short tiles, and a long tile filling.
# Usage: play_screenshots.sh LANESONG SOURCE_DIR OUT_DIR
set -euo pipefail
game="$1"; src="$2"; out="$3"
songs="$src/../shared/testdata/midi/songs"
if [ ! -d "$songs" ]; then echo "SKIP: no test data at $songs"; exit 0; fi
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # NAME SONG FRAME
  "$game" --headless --assets "$src/assets" --data-dir "$data" --play-file "$songs/$2" --autoplay \
    --frames $(($3 + 1)) --screenshot "$out/$1.png@$3" >"$out/$1.log" 2>&1 || { cat "$out/$1.log"; exit 1; }
  size=$(stat -c %s "$out/$1.png")
  [ "$size" -gt 10000 ] || { echo "FAIL: $1.png is only $size bytes"; exit 1; }
  echo "$out/$1.png ($size bytes)"
}
shot play_start HorrorPen/ItIs.mid 20
shot play_midrun HorrorPen/ItIs.mid 300
shot play_long_tile Yubatake/MainTheme.mid 330
