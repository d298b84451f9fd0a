#!/usr/bin/env bash
# Headless pictures of the play scene, held against the reference pictures in pictures/ (a
# difference picture is written beside a picture that does not match).
#   own:    a run with a long tile filling, from a small song written here (short notes with every
#           fifth one twice as long)
#   shared: the start tile with the pre-start panel, and short tiles over four lanes, from a song of
#           the shared test data
# Usage: play_screenshots.sh own|shared LANESONG PICTURE-COMPARE SOURCE_DIR OUT_DIR TESTDATA_DIR
set -euo pipefail
which="$1" game="$2" compare="$3" src="$4" out="$5" testdata="$6"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../support/testdata.sh"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
shot() {  # NAME SONG FRAME
  "$game" --headless --assets "$src/assets" --data-dir "$data/$1" --seed 3 --play-file "$2" --autoplay \
    --frames $(($3 + 1)) --screenshot "$out/$1.png@$3" >"$out/$1.log" 2>&1 || { cat "$out/$1.log"; exit 1; }
  "$compare" "$out/$1.png" "$here/pictures/$1.png" || failed=1
}
case "$which" in
  own)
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
    ;;
  shared)
    song="$testdata/midi/songs/HorrorPen/ItIs.mid"
    require_testdata "$song"
    shot play_start "$song" 20
    shot play_lanes "$song" 300
    ;;
  *) echo "usage: play_screenshots.sh own|shared ..." >&2; exit 2 ;;
esac
exit "$failed"
