#!/usr/bin/env bash
# Replays and their videos at length: a 3-minute run of a song (148 unless named; 17, the
# Bumblebee, taps 8.6 tiles a second) with autoplay, then a miss at 180 s; the size of its replay,
# and of the replay of the same taps played by hand (every tile tapped by a scripted pointer at the
# autoplay's moments: a tap row a tile); then the video of the autoplay run rendered on 2 cores
# (taskset, the encoder's threads follow), timed against the video's length. Goals: at least 2x
# real time; a replay of a 3-minute run under 50 KB. Other work on the machine slows the video.
# Usage: bench/video/video-speed.sh LANESONG [SECONDS] [SONG]   (a Release build; default 180 s, song 148)
set -euo pipefail
game="$1"; seconds="${2:-180}"; song="${3:-148}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local data="$1"; shift
  "$game" --headless --offline --assets "$root/assets" --data-dir "$data" --set first_time_tutorial=1 "$@" \
    2>>"$work/log"
}
miss() {  # OUT T: every lane pressed near the top at T (one is empty: the run ends 1 s later)
  python3 -c '
import json, sys
out, t = sys.argv[1], float(sys.argv[2])
e = json.load(open(out)) if len(sys.argv) > 3 else []
for i, x in enumerate([67, 202, 337, 472]):
    e += [{"t": t, "type": "down", "pointer": 10 + i, "x": x, "y": 200},
          {"t": t + 0.05, "type": "up", "pointer": 10 + i, "x": x, "y": 200}]
json.dump(e, open(out, "w"))' "$@"
}
miss "$work/auto.json" "$seconds"
run "$work/auto" --play "$song" --autoplay --input "$work/auto.json" --seconds $((seconds + 30)) --report "$work/auto.report.json"
auto=$(ls "$work"/auto/replays/*.json)
# The same taps by hand: a press on each tapped tile's lane at the music line, at the autoplay's moment.
python3 - "$work/auto.report.json" "$work/hand.json" <<'PY'
import json, sys
lanes = [67, 202, 337, 472]
taps = json.load(open(sys.argv[1]))["taps"]
e = []
for n, tap in enumerate(taps):
    x = lanes[tap["lane"]]
    e += [{"t": tap["t"], "type": "down", "pointer": 1 + n % 2, "x": x, "y": 720},
          {"t": tap["t"] + 0.08, "type": "up", "pointer": 1 + n % 2, "x": x, "y": 720}]
json.dump(e, open(sys.argv[2], "w"))
PY
miss "$work/hand.json" "$seconds" append
run "$work/hand" --play "$song" --input "$work/hand.json" --seconds $((seconds + 30)) --report "$work/hand.report.json"
hand=$(ls "$work"/hand/replays/*.json)
python3 - "$auto" "$hand" <<'PY'
import json, os, sys
for name, path in (("autoplay", sys.argv[1]), ("by hand", sys.argv[2])):
    r = json.load(open(path))
    size = os.path.getsize(path)
    print(f"replay {name}: {r['length']:.1f} s, {len(r['events'])} rows, {size / 1024:.1f} KB"
          " (goal for a 3-minute run: under 50 KB)")
PY
start=$(date +%s.%N)
taskset -c 0,1 "$game" --headless --offline --assets "$root/assets" --data-dir "$work/video" \
  --set first_time_tutorial=1 --replay "$auto" --video "$work/run.mp4" 2>>"$work/log"
end=$(date +%s.%N)
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/run.mp4")
python3 -c "import sys; s, e, l = map(float, sys.argv[1:]); print(f'video: {l:.1f} s rendered in {e - s:.1f} s on 2 cores: {l / (e - s):.2f}x real time (goal at least 2x)')" \
  "$start" "$end" "$length"
