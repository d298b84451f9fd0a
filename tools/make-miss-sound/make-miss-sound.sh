#!/usr/bin/env bash
# Renders the sound of a missed tile: a short falling low thud under a dissonant minor second, so
# the miss is heard at once over a song and does not read as a note of it. 0.35 s, mono, 44.1 kHz:
# two sines (A2 falling to D2, and B-flat 2 falling to E-flat 2) with a 5 ms attack and an
# exponential decay, a touch of noise for the knock, peak normalised to -6 dBFS (below the piano's
# -7 dBFS per sample once two or three notes sound together). Synthesised from nothing by sox: no
# recording is involved, and the result is ours (CC0, see assets/LICENSES.md). -R -D: the same noise and no dither on
# every run, so the file is rebuilt byte for byte.
#
# Usage: tools/make-miss-sound/make-miss-sound.sh [OUTPUT.wav]   (default: assets/Sfx/MissTile.wav)
# Needs: sox (scripts/setup installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-assets/Sfx/MissTile.wav}"
command -v sox >/dev/null || { echo "make-miss-sound: sox is missing (run scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -R -D -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 0.35 sine 110-73.4 sine 116.5-77.8 remix 1,2
sox -R -D -n -r 44100 -c 1 -b 16 "$work/knock.wav" synth 0.35 brownnoise vol 0.25
sox -R -D -m "$work/tone.wav" "$work/knock.wav" "$work/mix.wav"
sox -R -D "$work/mix.wav" -r 44100 -c 1 -b 16 "$out" fade q 0.005 0.35 0.3 gain -n -6
echo "make-miss-sound: wrote $out ($(soxi -D "$out") s)"
