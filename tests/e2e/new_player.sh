#!/usr/bin/env bash
# A new player's start: the tutorial song right after loading, one lap (autoplay), the result screen
# crediting it, home; a restart with the same data folder goes home with the progress kept, and the
# screens that come later open as stand-ins that lead back home.
source "$(dirname "$0")/common.sh"
data="$work/data"

play tutorial "$data" new_player 114 --autoplay
python3 - "$work/tutorial.report.json" "$data" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
data = sys.argv[2]
assert r["scene"] == "Songlist", r["scene"]
[result] = r["result"]
assert result["songId"] == 31 and result["t"] < 112, result
assert result["best"] == "BEST: %d" % result["score"], result
record = json.load(open(os.path.join(data, "USERDATA_PROFILE")))["data"]
[song] = record["song_data"]
assert song["id"] == 31 and song["score"] == result["score"], record
assert record["diamond"] == 10 + int(result["diamonds"].lstrip("+")), (record["diamond"], result)
prefs = json.load(open(os.path.join(data, "prefs.json")))
assert prefs["first_time_tutorial"] == 1, prefs
PY

play restart "$data" menu_tour 3.5 --screenshot "$artefacts/home.png"
python3 - "$work/restart.report.json" "$data" "$work/tutorial.report.json" "$work/restart.log" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "Songlist", r["scene"]
assert "nothing to click" not in open(sys.argv[4]).read()
assert "loading" not in r, "no song starts: the tutorial is done"
record = json.load(open(os.path.join(sys.argv[2], "USERDATA_PROFILE")))["data"]
before = json.load(open(sys.argv[3]))["result"][0]
assert record["diamond"] == 10 + int(before["diamonds"].lstrip("+")), record
assert record["song_data"][0]["score"] == before["score"], record
PY
