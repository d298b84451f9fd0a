#!/usr/bin/env bash
# Run reports for listening: a catalogue run (--play) lists its taps like a file run, each tap's
# lateMs is its distance from the moment the tile's note was due (autoplay taps in the frame after,
# so 0 to one frame late), and an encrypted note file plays through --play-file.
# Usage: run_reports.sh LANESONG SOURCE_DIR
set -euo pipefail
game="$1"; src="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --assets "$src/assets" --data-dir "$dir/a" --set first_time_tutorial=1 --play 31 --autoplay \
  --seconds 12 --report "$dir/play.json" >"$dir/play.log" 2>&1 || { cat "$dir/play.log"; exit 1; }
# Turkish March is built in encrypted, as it is served.
cp "$src/assets/Embed/93TurkishMarchMozart.mid" "$dir/march.inc"
"$game" --headless --assets "$src/assets" --data-dir "$dir/b" --play-file "$dir/march.inc" --autoplay \
  --seconds 8 --report "$dir/file.json" >"$dir/file.log" 2>&1 || { cat "$dir/file.log"; exit 1; }
python3 - "$dir/play.json" "$dir/file.json" <<'PY'
import json, sys
frame_ms = 1000 / 60
for name in sys.argv[1:]:
    r = json.load(open(name))
    taps = r["taps"]
    assert len(taps) >= 10, (name, len(taps))
    assert r["misses"] == [], (name, r["misses"])
    late = [t["lateMs"] for t in taps]
    assert all(-0.01 <= v <= frame_ms + 0.01 for v in late), (name, min(late), max(late))
    assert all(t["perfect"] for t in taps), name
print("taps and lateMs as expected")
PY
