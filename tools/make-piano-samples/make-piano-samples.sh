#!/usr/bin/env bash
# Renders the built-in piano: MIDI keys 21 (A0) to 108 (C8) of the acoustic grand piano in the
# General MIDI soundfont of Debian's fluid-soundfont-gm (FluidR3_GM, MIT licence), one MP3 a key.
# Each key: one 2.5 s note at velocity 100, dry (no reverb or chorus), silence before the attack
# trimmed so the sample starts at its first sound, a 0.4 s fade at the end, peak normalised to
# -7 dBFS, mono, encoded by lame at VBR quality 3 (about 2 MB for the set). -7 dBFS, not full scale:
# a tap sounds up to a few notes at once at volumes up to 1.1, and samples at -1 dBFS summed far past
# full scale into the limiter; at -7 piano songs also play as loud as the backing-track songs.
#
# Usage: tools/make-piano-samples/make-piano-samples.sh [OUTPUT_DIR]   (default: assets/Piano)
# Needs: fluidsynth fluid-soundfont-gm sox lame python3 (scripts/setup installs them).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-assets/Piano}"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
[ -f "$soundfont" ] || { echo "make-piano-samples: $soundfont is missing (apt-get install fluid-soundfont-gm)" >&2; exit 1; }
for tool in fluidsynth sox lame python3; do
  command -v "$tool" >/dev/null || { echo "make-piano-samples: $tool is missing (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for key in $(seq 21 108); do
  # A one-note Standard MIDI File: 480 ticks a quarter at 120 bpm, the note held 2.5 s (2400 ticks).
  python3 - "$key" "$work/$key.mid" <<'PY'
import struct, sys
key, path = int(sys.argv[1]), sys.argv[2]
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)
events = (vlq(0) + bytes([0xC0, 0]) +                 # program 0: acoustic grand piano
          vlq(0) + bytes([0x90, key, 100]) +
          vlq(2400) + bytes([0x80, key, 0]) +
          vlq(480) + bytes([0xFF, 0x2F, 0]))          # a beat of room for the release, then the end
track = b"MTrk" + struct.pack(">I", len(events)) + events
open(path, "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + track)
PY
  fluidsynth -n -i -q -r 44100 -g 1.0 -o synth.reverb.active=0 -o synth.chorus.active=0 \
    -F "$work/$key.wav" "$soundfont" "$work/$key.mid" >/dev/null
  # silence 1 1s -60d: drop everything before the first sample above -60 dBFS.
  sox "$work/$key.wav" "$work/$key-trimmed.wav" remix - silence 1 1s -60d trim 0 2.5 fade t 0 2.5 0.4 norm -7
  lame --quiet -V 3 -m m "$work/$key-trimmed.wav" "$out/$key.mp3"
done
echo "make-piano-samples: wrote 88 keys to $out ($(du -sh "$out" | cut -f1))"
