#!/usr/bin/env bash
# Twelve middle Cs tapped by autoplay, recorded on the piano and with --instrument strings fetched
# from a content server (lanesong-server --content): each run's spectrum is nearer its own 60.mp3
# than the other instrument's, the two differ, both peak at middle C. A rerun on the same data
# folder reads the pack from the device, and the server sees no request for it.
# Usage: c4_taps.sh GAME SERVER SOURCE_DIR
set -euo pipefail
game="$1"
server="$2"
src="$3"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in sox mpg123 unzip python3; do
  command -v "$tool" >/dev/null || { echo "c4_taps: $tool is missing (scripts/setup)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/content_server.sh"
serve_packs "$server" "$work"

taps="$src/tests/data/instruments/c4-taps.mid"
run() {  # NAME DATA [args]: a recorded autoplay run of the taps, its recording at 24 kHz mono
  local name="$1" data="$2"
  shift 2
  "$game" --headless --data-dir "$data" --play-file "$taps" --autoplay --seconds 15 \
    --record-audio "$work/$name.wav" --report "$work/$name.json" "$@" 2> "$work/$name.log" ||
    { echo "c4_taps: the $name run failed"; cat "$work/$name.log"; exit 1; }
  sox "$work/$name.wav" -t f32 -r 24000 -c 1 "$work/$name.raw"
}
sample() {  # NAME MP3: the sample at 24 kHz mono
  mpg123 -q -w "$work/$1.wav" "$2"
  sox "$work/$1.wav" -t f32 -r 24000 -c 1 "$work/$1.raw"
}
source_of() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["instrument"]["source"])' "$1"; }

run piano "$work/piano"
run strings "$work/strings" --instrument strings
[ "$(source_of "$work/strings.json")" = download ] || { echo "c4_taps: the first strings run did not download"; exit 1; }
requests=$(grep -c '/data/Samples/' "$work/server.log" || true)
run again "$work/strings" --instrument strings
[ "$(source_of "$work/again.json")" = device ] || { echo "c4_taps: the rerun did not read the device"; exit 1; }
[ "$(grep -c '/data/Samples/' "$work/server.log" || true)" = "$requests" ] ||
  { echo "c4_taps: the rerun asked the server"; cat "$work/server.log"; exit 1; }

sample piano60 "$src/assets/Piano/60.mp3"
unzip -q -o "$src/tests/data/instruments/Strings.zip" 60.mp3 -d "$work/pack"
sample strings60 "$work/pack/60.mp3"
python3 "$here/spectra.py" "$work/piano60.raw" "$work/piano.raw" "$work/piano.json" \
  "$work/strings60.raw" "$work/strings.raw" "$work/strings.json"
