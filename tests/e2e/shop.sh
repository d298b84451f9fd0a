#!/usr/bin/env bash
# A "diamond" song bought from its cell with enough diamonds (it shows unlocked), and one refused
# for too few, which asks for the "WatchAds" popup; then a song started from the "New songs" popup.
source "$(dirname "$0")/common.sh"
data="$work/data"
mkdir -p "$data"
python3 - "$data/USERDATA_PROFILE" <<'PY'
import json, sys
record = {"diamond": 110, "song_data": [{"id": 31, "score": 50, "star": 1, "total_tile": 50, "lastTimePlayed": 1}]}
json.dump({"type": "UserDataModel", "data": record}, open(sys.argv[1], "w"))
PY

play shop "$data" shop 7 --screenshot "$artefacts/songlist.png@150"
python3 - "$work/shop.report.json" "$data" "$work/shop.log" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "GamePlay", r["scene"]
assert [s["name"] for s in r["loading"] if s.get("file") == "midi" and s["step"] == "request"] == ["49FrEliseBeethoven.mid"]
record = json.load(open(os.path.join(sys.argv[2], "USERDATA_PROFILE")))["data"]
assert record["song_buy"] == [93] and record["diamond"] == 10, record
log = open(sys.argv[3]).read()
assert "Popups/WatchAds" in log, "the refused purchase asks for the WatchAds popup"
assert "nothing to click" not in log, log
PY
