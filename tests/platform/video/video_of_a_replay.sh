#!/usr/bin/env bash
# A replay rendered into a video: a 5-second run of song 49 (autoplay, then a miss) played back with
# --video. ffprobe must find H.264 at 540 x 960 and 60 fps and stereo AAC at 48 kHz, both as long as
# the run's frames from the play scene's load; and the sound must start with the first tap, within
# 5 ms (the first sample above -40 dB against that tap's time in the video).
# Usage: video_of_a_replay.sh LANESONG ASSETS
set -euo pipefail
game="$1"; assets="$2"
command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null || { echo "no ffprobe/ffmpeg: skipped"; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$here/../../e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run() {
  local data="$1"; shift
  "$game" --headless --offline --assets "$assets" --data-dir "$data" --set first_time_tutorial=1 "$@"
}
# Every lane pressed near the top at 3.6 s: one is empty, a miss, and the run ends 1 s later.
python3 -c '
import json, sys
e = []
for i, x in enumerate([67, 202, 337, 472]):
    e += [{"t": 3.6, "type": "down", "pointer": 10 + i, "x": x, "y": 200},
          {"t": 3.65, "type": "up", "pointer": 10 + i, "x": x, "y": 200}]
json.dump(e, open(sys.argv[1], "w"))' "$work/miss.json"
run "$work/played" --play 49 --autoplay --input "$work/miss.json" --seconds 30 2>"$work/played.log"
replay=$(ls "$work"/played/replays/*.json)
start=$(date +%s.%N)
run "$work/video" --replay "$replay" --video "$work/run.mp4" --report "$work/video.json" 2>"$work/video.log" ||
  { tail -5 "$work/video.log"; exit 1; }
echo "rendered in $(python3 -c "import sys; print(round(float(sys.argv[2]) - float(sys.argv[1]), 2))" "$start" "$(date +%s.%N)") s"
[ ! -e "$work/run.mp4.sound.wav" ] || { echo "the sound's recording was left beside the video"; exit 1; }
ffprobe -v error -show_streams -show_format -of json "$work/run.mp4" >"$work/probe.json"
ffmpeg -v error -i "$work/run.mp4" -map 0:a -f f32le -ac 1 -ar 48000 "$work/sound.f32"
python3 - "$work/probe.json" "$work/video.json" "$work/sound.f32" <<'PY'
import json, struct, sys
probe, report = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
video = next(s for s in probe["streams"] if s["codec_type"] == "video")
audio = next(s for s in probe["streams"] if s["codec_type"] == "audio")
assert video["codec_name"] == "h264" and (video["width"], video["height"]) == (540, 960), video
assert video["r_frame_rate"] == "60/1" and video["avg_frame_rate"] == "60/1", video
assert audio["codec_name"] == "aac" and audio["channels"] == 2 and audio["sample_rate"] == "48000", audio
# The run from the frame after the play scene's load (video time 0) to its last frame.
frames = round((report["time"] - report["video"]["startTime"]) * 60) + 1
assert int(video["nb_frames"]) == frames, (video["nb_frames"], frames)
assert 4.5 < frames / 60 < 6.5, frames
for stream in (video, audio):
    assert abs(float(stream["duration"]) - frames / 60) < 0.05, (stream["duration"], frames / 60)
samples = open(sys.argv[3], "rb").read()
level = [abs(v) for (v,) in struct.iter_unpack("<f", samples)]
onset = next(i for i, v in enumerate(level) if v > 0.01) / 48000
tap = report["taps"][0]["t"] - report["video"]["startTime"]
print(f"first onset {onset:.3f} s, first tap {tap:.3f} s into the video")
assert abs(onset - tap) < 0.005, (onset, tap)
PY
