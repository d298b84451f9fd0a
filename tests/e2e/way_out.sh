#!/usr/bin/env bash
# A way out of every screen: a run paused by the back key and the pause button, resumed after its
# count-in, restarted and left for home without a miss; the back key on home asks to quit, closes
# the question, and "Yes" ends the game. Then the back key gives up on the continue screen and goes
# home from the result screen.
source "$(dirname "$0")/common.sh"

play pause "$work/pause" pause_and_quit 40 --autoplay --set first_time_tutorial=1
python3 - "$work/pause.report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
actions = [p["action"] for p in r["pause"]]
assert actions == ["pause", "resume", "playing", "pause", "resume", "playing", "pause", "restart",
                   "pause", "home"], actions
times = [p["t"] for p in r["pause"]]
assert 1.7 < times[2] - times[1] < 1.9, "the count-in takes 1.8 s: %s" % times
assert "continueScreen" not in r, "pausing never costs a miss"
assert r["time"] < 25, "Yes on the quit question ends the game: %s" % r["time"]
assert r["scene"] == "Songlist", r["scene"]
PY

play back "$work/back" back_from_continue_and_result 17 --autoplay --set first_time_tutorial=1
python3 - "$work/back.report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert len(r["continueScreen"]) == 1 and len(r["result"]) == 1, r.keys()
assert r["scene"] == "Songlist", r["scene"]
PY
echo "way out: ok"
