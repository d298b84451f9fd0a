#!/usr/bin/env bash
# The developer tools' audio test scenes, opened with --scene: one key tapped with the note bus's
# reverb at "hall" rings at least a second longer (RT60) than with "none", measured as a room's is,
# on the decay once the source has stopped (here: once the key's 7.3 s sample has ended; while it
# sounds, its own slow decay rules the curve either way); the backing track at
# tempo 1.5 plays 1.5 times as fast as at 1.0, its pitch within 1 %. Screenshots of both scenes.
source "$(dirname "$0")/common.sh"
measure="$here/audio_measure.py"
# The scene is up once start-up is done (about 2 s offline); the scripts act from 3 s on.
key_at=4.0
track_at=4.0
# Middle C in the 540 x 960 window: the keyboard opens with it third from the left, below the black keys.
c4=("$key_at" 150 675)

script() {  # script NAME EVENTS...: a --input file of clicks "TIME PATH" and taps "TIME X Y"
  local out="$work/$1.json"
  shift
  python3 - "$out" "$@" <<'PY'
import json, sys
events = []
for item in sys.argv[2:]:
    t, rest = item.split(" ", 1)
    if rest[0].isdigit():
        x, y = map(float, rest.split())
        events.append({"t": float(t), "type": "down", "pointer": 1, "x": x, "y": y})
        events.append({"t": float(t) + 0.05, "type": "up", "pointer": 1, "x": x, "y": y})
    else:
        events.append({"t": float(t), "type": "click", "path": rest})
json.dump(events, open(sys.argv[1], "w"))
PY
  echo "$out"
}

run() {  # run NAME SCENE SECONDS INPUT [args]; the run must end in $ends_in (default: SCENE)
  local name="$1" scene="$2" seconds="$3" input="$4" ends="${ends_in:-$2}"
  shift 4
  rm -rf "$work/data"
  "$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$work/data" --seconds "$seconds" \
    --set first_time_tutorial=1 --scene "$scene" --input "$input" --record-audio "$work/$name.wav" \
    --report "$work/$name.report.json" "$@" 2> "$work/$name.log" || { cat "$work/$name.log"; exit 1; }
  python3 - "$work/$name.report.json" "$ends" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == sys.argv[2], r["scene"]
PY
}

key() {  # key TIME NAME true|false: a key going down or up, as a --input event
  echo "{\"t\": $1, \"type\": \"key\", \"key\": \"$2\", \"down\": $3}"
}

# Escape and the Back button leave either scene for the screen it came from: home, when it was the first.
for scene in TapSounds TempoPitch; do
  echo "[$(key 3.0 escape true), $(key 3.05 escape false)]" > "$work/escape-$scene.json"
  ends_in=Songlist run "escape-$scene" "$scene" 5 "$work/escape-$scene.json"
  ends_in=Songlist run "back-$scene" "$scene" 5 "$(script "back-$scene" "3.0 $scene/Back")"
done

# Tap sounds: one key, dry, then through the hall.
run dry TapSounds 17 "$(script dry "3.0 TapSounds/Presets/none" "${c4[*]}")"
run hall TapSounds 17 "$(script hall "3.0 TapSounds/Presets/hall" "${c4[*]}")" \
  --screenshot "$artefacts/tap-sounds.png@250"
ended=$(python3 "$measure" end "$work/dry.wav")
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > $key_at else 1)" "$ended" || { echo "the key made no sound"; exit 1; }
dry=$(python3 "$measure" rt60 "$work/dry.wav" "$ended")
hall=$(python3 "$measure" rt60 "$work/hall.wav" "$ended")
echo "RT60: none $dry s, hall $hall s"
python3 -c "import sys; d, h = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if h >= d + 1.0 else 1)" "$dry" "$hall" \
  || { echo "hall ($hall s) does not ring 1 s longer than none ($dry s)"; exit 1; }

# Tempo and pitch: the first built-in track restarted at 1.0 and, after ten "+" presses, at 1.5.
ups=()
for i in $(seq 0 9); do ups+=("3.$i TempoPitch/Tempo/Up"); done
run plain TempoPitch 18 "$(script plain "$track_at TempoPitch/Tracks/148")"
run fast TempoPitch 12 "$(script fast "${ups[@]}" "$track_at TempoPitch/Tracks/148")" \
  --screenshot "$artefacts/tempo-pitch.png@400"
read -r ratio fit < <(python3 "$measure" speed "$work/plain.wav" "$work/fast.wav" "$track_at")
echo "speed: $ratio x (envelope correlation $fit)"
python3 -c "import sys; r = float(sys.argv[1]); sys.exit(0 if abs(r - 1.5) <= 0.015 else 1)" "$ratio" \
  || { echo "the track at tempo 1.5 plays $ratio times as fast"; exit 1; }
read -r pitch fit < <(python3 "$measure" pitch "$work/plain.wav" "$work/fast.wav" "$track_at" 6.0 1.5)
echo "pitch: $pitch times the plain one's (spectrum correlation $fit)"
python3 -c "import sys; p = float(sys.argv[1]); sys.exit(0 if abs(p - 1.0) <= 0.01 else 1)" "$pitch" \
  || { echo "the pitch at tempo 1.5 moved by a factor $pitch"; exit 1; }
