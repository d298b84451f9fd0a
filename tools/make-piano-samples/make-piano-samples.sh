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
  # Program 0 (acoustic grand piano), the note held 8 s (7680 ticks at 120 bpm).
  tools/make-piano-samples/render-key.sh "$key" 0 7680 "$work"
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
