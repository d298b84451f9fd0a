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
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/content/data/Samples"
cp "$src/tests/data/instruments/Strings.zip" "$work/content/data/Samples/"
"$server" --db "sqlite:$work/server.db" --port 0 --content "$work/content" > "$work/server.out" 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q '^listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
address=$(sed -n 's|^listening on \(http://[^/]*\)/.*|\1|p' "$work/server.out")
[ -n "$address" ] || { echo "c4_taps: the server did not start"; cat "$work/server.log"; exit 1; }
export LANESONG_SETTING_contentServer="$address"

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
