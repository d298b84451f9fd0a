#!/usr/bin/env bash
# lanesong --headless --play-file on a shared song: three laps on autoplay without a miss once the
# first game is behind the player; one lap and the end with a fresh data folder; a tap on an empty
# lane is a miss that ends the run 1 s later (no continue screen in a file run).
set -euo pipefail
game="$1"
songs="$2"
assets="$3"
source "$(dirname "$0")/../support/testdata.sh"
song="$songs/Yubatake/WinBattle.mid"
require_testdata "$song"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$game" --headless --play-file "$song" --tick-per-tile 480 --autoplay --seed 3 --set first_time_tutorial=1 \
        --assets "$assets" --seconds 40 --data-dir "$dir/laps" --report "$dir/laps.json" 2>/dev/null
"$game" --headless --play-file "$song" --tick-per-tile 480 --autoplay --seed 3 \
        --assets "$assets" --seconds 40 --data-dir "$dir/fresh" --report "$dir/fresh.json" 2>/dev/null
# Press the start tile wherever it is (the other lanes are ignored before the start), then all four
# lane keys at once: at least three of them are empty lanes.
cat > "$dir/input.json" <<'JSON'
[{"t": 0.5, "type": "down", "pointer": 1, "x": 67.5, "y": 720}, {"t": 0.5, "type": "up", "pointer": 1, "x": 67.5, "y": 720},
 {"t": 0.5, "type": "down", "pointer": 2, "x": 202.5, "y": 720}, {"t": 0.5, "type": "up", "pointer": 2, "x": 202.5, "y": 720},
 {"t": 0.5, "type": "down", "pointer": 3, "x": 337.5, "y": 720}, {"t": 0.5, "type": "up", "pointer": 3, "x": 337.5, "y": 720},
 {"t": 0.5, "type": "down", "pointer": 4, "x": 472.5, "y": 720}, {"t": 0.5, "type": "up", "pointer": 4, "x": 472.5, "y": 720},
 {"t": 3.5, "type": "key", "key": "d", "down": true}, {"t": 3.5, "type": "key", "key": "f", "down": true},
 {"t": 3.5, "type": "key", "key": "j", "down": true}, {"t": 3.5, "type": "key", "key": "k", "down": true}]
JSON
"$game" --headless --play-file "$song" --tick-per-tile 480 --input "$dir/input.json" --seed 3 --set first_time_tutorial=1 \
        --assets "$assets" --seconds 40 --data-dir "$dir/keys" --report "$dir/keys.json" 2>/dev/null

python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
laps = json.load(open(d + "/laps.json"))
assert laps["laps"] >= 4, laps["laps"]            # three laps done, the fourth begun
assert laps["misses"] == [], laps["misses"]
assert len(laps["taps"]) >= 3 * laps["groups"], (len(laps["taps"]), laps["groups"])
assert abs(laps["speedAddToLoop"] - 1.6) < 1e-4 or laps["speedAddToLoop"] > 1.6, laps["speedAddToLoop"]
assert laps["session"]["totalTile"] == len(laps["taps"]), laps["session"]
assert laps["session"]["star"] >= 5, laps["session"]
assert all(t["perfect"] and abs(t["offset"]) < 2.4 for t in laps["taps"])

fresh = json.load(open(d + "/fresh.json"))
assert fresh["endReason"] == "finished", fresh["endReason"]
assert fresh["laps"] == 1 and fresh["misses"] == [], fresh
assert len(fresh["taps"]) == fresh["groups"], (len(fresh["taps"]), fresh["groups"])
assert fresh["time"] < 30, fresh["time"]

keys = json.load(open(d + "/keys.json"))
assert len(keys["misses"]) == 1, keys["misses"]
assert keys["gameState"] == "Pause", keys["gameState"]
assert keys["endReason"].startswith("missed"), keys["endReason"]
assert abs(keys["time"] - keys["misses"][0]["t"] - 1.0) < 0.05, (keys["time"], keys["misses"])
PY
