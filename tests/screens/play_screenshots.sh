#!/usr/bin/env bash
# Headless pictures of the play scene, kept next to the test binaries (looked at, not compared):
# the start tile with the pre-start panel, short tiles over four lanes, and a run with a long tile
# filling (from a small song written here: short notes with every fifth one twice as long).
# Usage: play_screenshots.sh LANESONG SOURCE_DIR OUT_DIR
set -euo pipefail
game="$1"; src="$2"; out="$3"
songs="$src/../shared/testdata/midi/songs"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # NAME SONG FRAME
  "$game" --headless --assets "$src/assets" --data-dir "$data" --play-file "$2" --autoplay \
    --frames $(($3 + 1)) --screenshot "$out/$1.png@$3" >"$out/$1.log" 2>&1 || { cat "$out/$1.log"; exit 1; }
  size=$(stat -c %s "$out/$1.png")
  [ "$size" -gt 10000 ] || { echo "FAIL: $1.png is only $size bytes"; exit 1; }
  echo "$out/$1.png ($size bytes)"
}
python3 - "$data/demo.mid" <<'PY'
import struct, sys
def vlq(n):
    out = [n & 0x7F]; n >>= 7
    while n: out.insert(0, (n & 0x7F) | 0x80); n >>= 7
    return bytes(out)
track = b"\x00\xff\x51\x03" + (600000).to_bytes(3, "big")  # 100 beats a minute
notes = [60, 64, 67, 72, 67, 64, 62, 65, 69, 74, 71, 67]
for i in range(60):
    length = 96 if i % 5 == 4 else 48  # 96 ticks to the beat: a long tile every fifth
    track += vlq(0) + bytes([0x90, notes[i % 12], 90]) + vlq(length) + bytes([0x80, notes[i % 12], 0])
track += b"\x00\xff\x2f\x00"
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track)
PY
shot play_midrun "$data/demo.mid" 260
if [ ! -d "$songs" ]; then echo "SKIP: no test data at $songs for the other pictures"; exit 0; fi
shot play_start "$songs/HorrorPen/ItIs.mid" 20
shot play_lanes "$songs/HorrorPen/ItIs.mid" 300
