#!/usr/bin/env bash
# Every MIDI file of the shared songs imported by `lanesong-tool import` (imported, or refused with a
# reason), then each imported song played headless from the catalogue with autoplay: it ends its lap
# ("finished") with every tile tapped and no miss, and its recording is not silence.
#   shared_songs_autoplay.sh LANESONG_TOOL LANESONG ASSETS SONGS_FOLDER
set -euo pipefail
tool=$1 game=$2 assets=$3 songs=$4
source "$(dirname "$0")/../../support/testdata.sh"
require_testdata "$songs"
command -v sox >/dev/null || { echo "SKIPPED: sox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

status=0
"$tool" import "$songs" --data-dir "$work/data" > "$work/import.txt" || true
cat "$work/import.txt"
[ -s "$work/import.txt" ] || { echo "FAIL: the import printed nothing"; exit 1; }
while read -r line; do
  case "$line" in
    "imported "*|"kept "*) ;;
    "refused "*": "?*) ;;
    *) echo "FAIL: neither imported nor refused with a reason: $line"; status=1 ;;
  esac
done < "$work/import.txt"
imported=$(grep -c '^imported ' "$work/import.txt" || true)
[ "$imported" -gt 0 ] || { echo "FAIL: no song imported"; exit 1; }

while read -r id tiles; do
  # A fresh copy of the data folder each time: a first-ever game, as a player would meet the song.
  rm -rf "$work/run" && cp -r "$work/data" "$work/run"
  if ! "$game" --headless --offline --assets "$assets" --data-dir "$work/run" --play "$id" --autoplay \
      --seconds 400 --report "$work/report.json" --record-audio "$work/run.wav" > "$work/log.txt" 2>&1; then
    echo "FAIL: song $id: lanesong failed: $(tail -3 "$work/log.txt")"; status=1; continue
  fi
  verdict=$(python3 - "$work/report.json" "$tiles" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
tapped = r["session"]["totalTile"]
if r.get("endReason") != "finished":
    print(f"did not finish its lap: {r.get('endReason')}")
elif r.get("misses"):
    print(f"{len(r['misses'])} misses")
elif tapped != int(sys.argv[2]):
    print(f"{tapped} tiles tapped of {sys.argv[2]}")
else:
    print("ok")
PY
)
  rms=$(sox "$work/run.wav" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
  if [ "$verdict" != ok ]; then
    echo "FAIL: song $id: $verdict"; status=1
  elif ! awk -v v="$rms" 'BEGIN { exit !(v > -40) }'; then
    echo "FAIL: song $id: its recording is silent (RMS $rms dB)"; status=1
  else
    echo "ok: song $id: one lap, $tiles tiles, no miss, music at $rms dB RMS"
  fi
done < <(grep '^imported ' "$work/import.txt" | sed -E 's/.*: song ([0-9]+) .*, ([0-9]+) tiles from .*/\1 \2/')
exit $status
