#!/usr/bin/env bash
# Renders the built-in piano: MIDI keys 21 (A0) to 108 (C8) of the acoustic grand piano in the
# General MIDI soundfont of Debian's fluid-soundfont-gm (FluidR3_GM, MIT licence), one MP3 a key.
# Each key: one note at velocity 100 held 8 s, dry (no reverb or chorus), silence before the attack
# trimmed so the sample starts at its first sound. keyboard.py then measures every key and plans it:
# it rings until 50 dB below its attack or 8 s (a low key rings long, a high one dies in a second or
# two) and fades out over its last 0.25 s; all keys get one loudness over their first 0.5 s, the
# middle of the keyboard peaking at -7 dBFS (a tap sounds up to a few notes at once at volumes up to
# 1.1, and louder samples would sum far past full scale into the limiter), no key above -3 dBFS and
# no two neighbours more than 1 dB apart. Mono, encoded by lame at VBR quality 6 (the long bass tails
# cost little, and the set stays under 5 MB), then encoded again with each gain corrected by what the
# encoder made of the key's loudness.
#
# Usage: tools/make-piano-samples/make-piano-samples.sh [OUTPUT_DIR]   (default: assets/Piano)
# Needs: fluidsynth fluid-soundfont-gm sox lame mpg123 python3 (scripts/setup installs them).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-assets/Piano}"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
keyboard=tools/make-piano-samples/keyboard.py
[ -f "$soundfont" ] || { echo "make-piano-samples: $soundfont is missing (apt-get install fluid-soundfont-gm)" >&2; exit 1; }
for tool in fluidsynth sox lame mpg123 python3; do
  command -v "$tool" >/dev/null || { echo "make-piano-samples: $tool is missing (run scripts/setup)" >&2; exit 1; }
done

work=${PIANO_WORK:-$(mktemp -d)}
[ -n "${PIANO_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for key in $(seq 21 108); do
  # A one-note Standard MIDI File: 480 ticks a quarter at 120 bpm, the note held 8 s (7680 ticks).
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
          vlq(7680) + bytes([0x80, key, 0]) +
          vlq(480) + bytes([0xFF, 0x2F, 0]))          # a beat of room for the release, then the end
track = b"MTrk" + struct.pack(">I", len(events)) + events
open(path, "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + track)
PY
  fluidsynth -n -i -q -r 44100 -g 1.0 -O float -o synth.reverb.active=0 -o synth.chorus.active=0 \
    -F "$work/$key.wav" "$soundfont" "$work/$key.mid" >/dev/null
  # silence 1 1s -60d: drop everything before the first sample above -60 dBFS.
  sox -V1 "$work/$key.wav" -e floating-point "$work/$key-mono.wav" remix - silence 1 1s -60d
done

python3 "$keyboard" measure $(for key in $(seq 21 108); do echo "$work/$key-mono.wav"; done) > "$work/measures"
python3 "$keyboard" plan "$work/measures" > "$work/plan"
encode() {
  while read -r path gain seconds fade _; do
    key=$(basename "$path" -mono.wav)
    sox "$path" -b 16 -e signed-integer "$work/$key-final.wav" vol "$gain" dB trim 0 "$seconds" fade t 0 "$seconds" "$fade"
    lame --quiet -V 6 -m m "$work/$key-final.wav" "$out/$key.mp3"
    mpg123 -q -w "$work/$key-encoded.wav" "$out/$key.mp3"
  done < "$1"
}
# Encode, hear what the encoder made of each key, and encode once more aimed by that.
encode "$work/plan"
python3 "$keyboard" measure $(for key in $(seq 21 108); do echo "$work/$key-encoded.wav"; done) > "$work/encoded"
python3 "$keyboard" correct "$work/plan" "$work/encoded" > "$work/corrected"
encode "$work/corrected"
echo "make-piano-samples: wrote 88 keys to $out ($(du -sh "$out" | cut -f1))"
