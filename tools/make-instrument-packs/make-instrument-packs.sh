#!/usr/bin/env bash
# Renders the instrument sample packs the content server offers: for each instrument, MIDI keys 21
# to 108 of its General MIDI program in Debian's FluidR3_GM soundfont, made as the built-in piano is
# (tools/make-piano-samples: dry, trimmed to the attack, one loudness with the middle of the keyboard
# peaking at -7 dBFS, mono, lame VBR 6) but held at most 2 s with a fade, so a pack stays small.
# Each pack is "<Instrument name>.zip" holding 21.mp3 ... 108.mp3 at its root, less the keys its
# program is silent on (FluidR3's Strings stop at 96).
#
# Usage: tools/make-instrument-packs/make-instrument-packs.sh [OUTPUT_DIR] [KEY ...]
#   OUTPUT_DIR defaults to build/instrument-packs; a pack already there is kept (delete it to rebuild).
#   KEY ... renders only those keys (the small test pack in tests/data/instruments).
# Needs: fluidsynth fluid-soundfont-gm sox lame mpg123 python3 (scripts/setup installs them).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build/instrument-packs}"
shift || true
keys=("$@")
[ ${#keys[@]} -gt 0 ] || keys=($(seq 21 108))
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
keyboard=tools/make-piano-samples/keyboard.py
[ -f "$soundfont" ] || { echo "make-instrument-packs: $soundfont is missing (run scripts/setup)" >&2; exit 1; }
for tool in fluidsynth sox lame mpg123 python3; do
  command -v "$tool" >/dev/null || { echo "make-instrument-packs: $tool is missing (run scripts/setup)" >&2; exit 1; }
done
mkdir -p "$out"

# Name and General MIDI program (0-based: the 1-based programs 5, 11, 25 and 49).
instruments=("Electric Piano:4" "Music Box:10" "Nylon Guitar:24" "Strings:48")
max_seconds=2

for entry in "${instruments[@]}"; do
  name="${entry%%:*}"
  program="${entry##*:}"
  zip="$out/$name.zip"
  [ -f "$zip" ] && { echo "make-instrument-packs: keeping $zip"; continue; }
  work=$(mktemp -d)
  for key in "${keys[@]}"; do
    # The note held 2.5 s (2400 ticks at 120 bpm), rendered as the piano keys are.
    tools/make-piano-samples/render-key.sh "$key" "$program" 2400 "$work"
  done
  # Keys the program has no sound for are left out of the pack (the game plays those on the piano).
  mapfile -t heard < <(python3 "$keyboard" audible $(for key in "${keys[@]}"; do echo "$work/$key-mono.wav"; done))
  [ ${#heard[@]} -gt 0 ] || { echo "make-instrument-packs: $name sounds on none of the keys" >&2; exit 1; }
  pack_keys=($(for path in "${heard[@]}"; do basename "$path" -mono.wav; done))
  [ ${#pack_keys[@]} -lt ${#keys[@]} ] &&
    echo "make-instrument-packs: $name: silent at $(comm -23 <(printf '%s\n' "${keys[@]}" | sort) <(printf '%s\n' "${pack_keys[@]}" | sort) | sort -n | tr '\n' ' ')- left out"
  python3 "$keyboard" measure "${heard[@]}" > "$work/measures"
  # The piano's plan, every key cut to max_seconds and its fade kept within a quarter of its length.
  python3 "$keyboard" plan "$work/measures" |
    awk -v max="$max_seconds" '{ s = $3 > max ? max : $3; f = $4 > s / 4 ? s / 4 : $4; print $1, $2, s, f, $5 }' \
      > "$work/plan"
  mkdir -p "$work/pack"
  while read -r path gain seconds fade _; do
    key=$(basename "$path" -mono.wav)
    sox "$path" -b 16 -e signed-integer "$work/$key-final.wav" vol "$gain" dB trim 0 "$seconds" fade t 0 "$seconds" "$fade"
    lame --quiet -V 6 -m m "$work/$key-final.wav" "$work/pack/$key.mp3"
  done < "$work/plan"
  # Stored, not deflated (MP3 does not shrink), the keys in ascending order at the root.
  python3 - "$work/pack" "$zip.tmp" "${pack_keys[@]}" <<'PY'
import sys, zipfile
folder, path, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as pack:
    for key in keys:
        info = zipfile.ZipInfo(f"{key}.mp3", date_time=(2026, 1, 1, 0, 0, 0))
        info.external_attr = 0o100644 << 16
        pack.writestr(info, open(f"{folder}/{key}.mp3", "rb").read())
PY
  mv "$zip.tmp" "$zip"
  rm -rf "$work"
  echo "make-instrument-packs: wrote $zip ($(du -h "$zip" | cut -f1))"
done
