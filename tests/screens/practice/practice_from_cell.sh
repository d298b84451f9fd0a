#!/usr/bin/env bash
# The practice popup reached from a song cell in the game: 50 %, bars 3 to 5, wait mode, Start; the
# start tile pressed wherever it is and the run played by autoplay ends after bar 5 on the result
# screen, which says "Practice" and pays nothing. Also a picture of the popup with those choices.
set -euo pipefail
game="$1"
assets="$2"
export LSAN_OPTIONS="suppressions=$3${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
popup="Popups/Practice/Panel"
cat > "$dir/input.json" <<JSON
[{"t": 6, "type": "click", "path": "Songlist/Lists/hot/Content/Song49/Card/Unlock/Practice"},
 {"t": 7, "type": "click", "path": "$popup/Speed50"},
 {"t": 7.2, "type": "click", "path": "$popup/Strip/Bar3"},
 {"t": 7.4, "type": "click", "path": "$popup/Strip/Bar5"},
 {"t": 7.6, "type": "click", "path": "$popup/Wait"},
 {"t": 8.0, "type": "click", "path": "$popup/Start"},
 {"t": 10, "type": "down", "pointer": 1, "x": 67.5, "y": 720}, {"t": 10, "type": "up", "pointer": 1, "x": 67.5, "y": 720},
 {"t": 10, "type": "down", "pointer": 2, "x": 202.5, "y": 720}, {"t": 10, "type": "up", "pointer": 2, "x": 202.5, "y": 720},
 {"t": 10, "type": "down", "pointer": 3, "x": 337.5, "y": 720}, {"t": 10, "type": "up", "pointer": 3, "x": 337.5, "y": 720},
 {"t": 10, "type": "down", "pointer": 4, "x": 472.5, "y": 720}, {"t": 10, "type": "up", "pointer": 4, "x": 472.5, "y": 720}]
JSON
"$game" --headless --offline --autoplay --assets "$assets" --data-dir "$dir/data" --set first_time_tutorial=1 \
        --input "$dir/input.json" --seconds 7.9 --screenshot "$dir/popup.png" --report "$dir/popup.json" 2> "$dir/popup.log"
test -s "$dir/popup.png"
"$game" --headless --offline --autoplay --assets "$assets" --data-dir "$dir/data" --set first_time_tutorial=1 \
        --input "$dir/input.json" --seconds 60 --report "$dir/run.json" 2> "$dir/run.log"
# The same practice by the command line: the player record is the fresh one after it.
"$game" --headless --offline --autoplay --assets "$assets" --data-dir "$dir/flag" --set first_time_tutorial=1 \
        --play 49 --practice speed=50,bars=3-5,wait --seconds 60 --report "$dir/flag.json" 2> "$dir/flag.log"
python3 - "$dir/run.json" "$dir/flag.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert report["scene"] == "Result", report["scene"]
result = report["result"][-1]
assert result["practice"] is True, result
assert result["best"] == "Practice", result
assert result["diamonds"] == "+0", result
print("practice from a cell: result", result)
flag = json.load(open(sys.argv[2]))
assert flag["endReason"] == "finished" and flag["misses"] == [], (flag["endReason"], flag["misses"])
assert flag["session"]["practice"] == {"speedPercent": 50, "barA": 3, "barB": 5, "loop": False, "wait": True}, flag["session"]
assert flag["session"]["totalTile"] > 0, flag["session"]
assert flag["player"] == {"diamond": 10, "exp": 0, "total_tile": 0}, flag["player"]
print("--play --practice: %d tiles, player record %s" % (flag["session"]["totalTile"], flag["player"]))
PY
