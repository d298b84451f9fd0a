#!/usr/bin/env bash
# The import status in the game itself, over screens other than home: files dropped on the discover
# screen show their song with "Play" and their refusal, which stays past the card's 6 s; over a
# popup the card is on top and takes the tap; "Play" starts the new song, whose run hides the card
# while a file dropped during it is refused, and the result screen then shows that refusal.
# Pictures of the card over discover, the settings popup and the result go to PICTURES.
#   import_status.sh LANESONG ASSETS LSAN_SUPPRESSIONS SONGS_FOLDER PICTURES
set -euo pipefail
game=$1 assets=$2 songs=$4 pictures=$5
export LSAN_OPTIONS="suppressions=$3${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
source "$(dirname "$0")/../../support/testdata.sh"
require_testdata "$songs"
song="$songs/Yubatake/WinBattleBig.mid"  # 17 tiles with an accompaniment
short="$songs/Yubatake/WinBattle.mid"    # too few notes: refused
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures"
fail() { echo "FAIL: $*"; exit 1; }
run() {  # NAME SCRIPT ARGS...: a headless run of that input script in a fresh data folder
  local name=$1 script=$2
  shift 2
  printf '%s' "$script" > "$work/$name.json"
  "$game" --headless --offline --assets "$assets" --data-dir "$work/$name" --set first_time_tutorial=1 \
    --input "$work/$name.json" --report "$work/$name.report.json" "$@" > "$work/$name.out" 2> "$work/$name.log" ||
    fail "$name: lanesong failed: $(tail -3 "$work/$name.log")"
}
listed() { grep -qx "$2" "$work/$1.out"; }

# On the discover screen: a refused file, then a song; 10 s later the refusal is still there.
run discover "[{\"t\": 1, \"type\": \"drop\", \"path\": \"$short\"}, {\"t\": 1.5, \"type\": \"drop\", \"path\": \"$song\"}]" \
  --open Discover --list-ui 10 --screenshot "$pictures/over-discover.png"
listed discover "ImportStatus/Card" || fail "no import status over the discover screen 10 s after a refusal"
listed discover "ImportStatus/Card/Play" || fail "the new song has no Play on the status"
python3 - "$work/discover.report.json" "$song" "$short" <<'PY' || fail "the report's imports are wrong"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "Discover", r["scene"]
by = {i["path"]: i for i in r["imports"]}
assert "song" in by[sys.argv[2]], by
assert by[sys.argv[3]]["refused"] == "no track has enough notes to play", by
PY
echo "ok: over discover, a song with Play and a refusal that stays"

# Over the settings popup: the card is above it and a tap on it closes the card, not the popup.
run popup "[{\"t\": 2, \"type\": \"click\", \"path\": \"Menu/Top/Settings\"}, {\"t\": 3, \"type\": \"drop\", \"path\": \"$short\"}]" \
  --seconds 4 --screenshot "$pictures/over-popup.png"
run popup-tapped "[{\"t\": 2, \"type\": \"click\", \"path\": \"Menu/Top/Settings\"}, {\"t\": 3, \"type\": \"drop\", \"path\": \"$short\"},
 {\"t\": 4, \"type\": \"click\", \"path\": \"ImportStatus/Card\"}]" --list-ui 5
! listed popup-tapped "ImportStatus/Card" || fail "a tap on the card over a popup did not close it"
grep -q "^Popups/Setting" "$work/popup-tapped.out" || fail "the tap on the card closed the popup under it"
echo "ok: over a popup, the card takes the tap"

# Play from the card; the start tile pressed, the first tile missed, "No, thanks" (twice: the free
# revive's offer, then the continue screen's). A file dropped during the run waits for the result.
press_start='{"t": 3, "type": "down", "pointer": 1, "x": 67.5, "y": 720}, {"t": 3, "type": "up", "pointer": 1, "x": 67.5, "y": 720},
 {"t": 3, "type": "down", "pointer": 2, "x": 202.5, "y": 720}, {"t": 3, "type": "up", "pointer": 2, "x": 202.5, "y": 720},
 {"t": 3, "type": "down", "pointer": 3, "x": 337.5, "y": 720}, {"t": 3, "type": "up", "pointer": 3, "x": 337.5, "y": 720},
 {"t": 3, "type": "down", "pointer": 4, "x": 472.5, "y": 720}, {"t": 3, "type": "up", "pointer": 4, "x": 472.5, "y": 720}'
play="[{\"t\": 1, \"type\": \"drop\", \"path\": \"$song\"}, {\"t\": 2, \"type\": \"click\", \"path\": \"ImportStatus/Card/Play\"},
 $press_start, {\"t\": 4, \"type\": \"drop\", \"path\": \"$short\"},
 {\"t\": 10, \"type\": \"click\", \"path\": \"ContinueCanvas/Skip\"}, {\"t\": 13, \"type\": \"click\", \"path\": \"ContinueCanvas/Skip\"}]"
run playing "$play" --list-ui 5
! listed playing "ImportStatus/Card" || fail "the status covers the play scene"
run result "$play" --list-ui 18 --screenshot "$pictures/over-result.png"
python3 - "$work/result.report.json" <<'PY' || fail "Play on the status did not lead to the result"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "Result", r["scene"]
PY
listed result "ImportStatus/Card" || fail "the refusal from the run is not shown on the result screen"
! listed result "ImportStatus/Card/Play" || fail "the refusal offers Play"
echo "ok: Play starts the song, the card waits out the run and shows on the result"
