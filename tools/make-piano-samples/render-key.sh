#!/usr/bin/env bash
# Renders one key of a General MIDI program from FluidR3_GM, dry (no reverb or chorus), to a mono
# float WAV that starts at the note's first sample above -60 dBFS. Used by make-piano-samples and
# make-instrument-packs, so both tools render their keys the same way.
# Usage: render-key.sh KEY PROGRAM HOLD_TICKS WORK_DIR   (writes WORK_DIR/KEY-mono.wav)
set -euo pipefail
key="$1"; program="$2"; hold="$3"; work="$4"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
# A one-note Standard MIDI File: 480 ticks a quarter at 120 bpm, the note held HOLD_TICKS at velocity
# 100, then a beat of room for the release.
python3 - "$key" "$program" "$hold" "$work/$key.mid" <<'PY'
import struct, sys
key, program, hold, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)
events = (vlq(0) + bytes([0xC0, program]) + vlq(0) + bytes([0x90, key, 100]) +
          vlq(hold) + bytes([0x80, key, 0]) + vlq(480) + bytes([0xFF, 0x2F, 0]))
track = b"MTrk" + struct.pack(">I", len(events)) + events
open(path, "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + track)
PY
fluidsynth -n -i -q -r 44100 -g 1.0 -O float -o synth.reverb.active=0 -o synth.chorus.active=0 \
  -F "$work/$key.wav" "$soundfont" "$work/$key.mid" >/dev/null
# silence 1 1s -60d: drop everything before the first sample above -60 dBFS.
sox -V1 "$work/$key.wav" -e floating-point "$work/$key-mono.wav" remix - silence 1 1s -60d
