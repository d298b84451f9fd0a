#!/usr/bin/env bash
# Calibration as a player meets it: from the settings popup, two scripted passes tapped 30 ms and
# 60 ms late store an audio offset of about 30 ms and a visual offset (the display's lag beyond the
# sound's) of about 30 ms; the next run judges its taps against them (autoplay taps on the line, so
# its hit errors move early by the audio offset); the offer on a first start opens the screen once.
source "$(dirname "$0")/common.sh"

play calibrated "$work/data" calibration 26 --set first_time_tutorial=1 --screenshot "$artefacts/calibration.png@400"
python3 - "$work/calibrated.report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
passes = r["calibration"]
assert [p["pass"] for p in passes] == ["audio", "visual"], passes
assert 25 <= passes[0]["audioMs"] <= 40, passes        # 30 ms late, taken on the frame after: 33
assert 25 <= passes[1]["visualMs"] <= 40, passes       # 67 ms less the audio offset's 33
assert passes[1]["audioMs"] == passes[0]["audioMs"], passes
PY

# The same short run (autoplay from the start tile, a miss at 8 s, "No, thanks") without and with the
# offsets: autoplay taps as a tile's bottom edge passes the line, 0 to 17 ms after it is due.
python3 "$here/inputs.py" picture_run "$work/run.json"
for data in fresh data; do
  "$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$work/$data" --autoplay \
    --set first_time_tutorial=1 --input "$work/run.json" --seconds 16 --report "$work/run-$data.json" \
    2> "$work/run-$data.log"
done
python3 - "$work/run-fresh.json" "$work/run-data.json" "$work/calibrated.report.json" <<'PY'
import json, sys
fresh, calibrated = (json.load(open(f))["hitErrors"][0] for f in sys.argv[1:3])
audio = json.load(open(sys.argv[3]))["calibration"][-1]["audioMs"]
assert fresh["taps"] == calibrated["taps"] > 5, (fresh, calibrated)
# The middle bin (+-12.5 ms) holds most of the fresh run's taps; the calibrated run's sit an audio offset earlier.
assert fresh["bins"][5] >= fresh["taps"] // 2, fresh
assert abs((fresh["meanMs"] - calibrated["meanMs"]) - audio) < 0.5, (fresh, calibrated, audio)
PY

# Offered once: the first home of a start that asks for it opens the calibration screen; the next does not.
for n in 1 2; do
  "$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$work/offer" --set first_time_tutorial=1 \
    --offer-calibration --seconds 4 --list-ui 3.5 > "$work/offer$n.ui" 2> "$work/offer$n.log"
done
grep -qx "Calibration/Buttons/Start" "$work/offer1.ui" || { echo "the first start offered no calibration"; exit 1; }
grep -q "^Calibration/" "$work/offer2.ui" && { echo "the calibration was offered twice"; exit 1; }
grep -q "^Songlist/" "$work/offer2.ui" || { echo "the second start did not reach home"; exit 1; }
echo "calibration: ok"
