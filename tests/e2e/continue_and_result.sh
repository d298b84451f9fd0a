#!/usr/bin/env bash
# A free song played with scripted taps (autoplay taps the tiles; a press on an empty lane misses):
# two diamond continues at 2 and 4, a third miss with too few diamonds for 6, given up by skip; the
# result screen; a better replay that uses the free revive and shows "NEW BEST: "; the next song.
# Then a restart keeps the diamonds and the best.
source "$(dirname "$0")/common.sh"
data="$work/data"

play first_miss "$work/first" first_miss 9.6 --autoplay --set first_time_tutorial=1 --screenshot "$artefacts/continue.png"
python3 -c "
import json, sys
[shown] = json.load(open(sys.argv[1]))['continueScreen']
assert shown['price'] == 2 and shown['diamondButton'] and not shown['adButton'], shown
" "$work/first_miss.report.json"

play run "$data" continue_and_result 67 --autoplay --set first_time_tutorial=1 --screenshot "$artefacts/result.png@3720"
python3 - "$work/run.report.json" "$data" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
shown = r["continueScreen"]
assert [s["price"] for s in shown] == [2, 4, 6, 2], shown
assert [s["diamondButton"] for s in shown] == [True, True, False, True], shown
assert not any(s["adButton"] for s in shown), "no rewarded ad is ever ready"
first, second = r["result"]
assert first["songId"] == 49 and first["best"] == "BEST: %d" % first["score"], first
assert first["continueCount"] == 2 and first["replayShown"], first
assert second["score"] > first["score"] and second["best"] == "NEW BEST: %d" % second["score"], second
assert r["scene"] == "GamePlay", r["scene"]
started = [s["name"] for s in r["loading"] if s.get("step") == "request" and s["file"] == "midi"]
assert started == ["49FrEliseBeethoven.mid", "49FrEliseBeethoven.mid", "148CanoninDPachelbel.mid"], started
record = json.load(open(os.path.join(sys.argv[2], "USERDATA_PROFILE")))["data"]
earned = sum(int(x["diamonds"].lstrip("+")) for x in (first, second))
assert record["diamond"] == 10 - 2 - 4 + earned, (record["diamond"], earned)
assert record["total_free_revive"] == 0, record
[song] = record["song_data"]
assert song["id"] == 49 and song["score"] == second["score"], song
PY

play restart "$data" none 3
python3 - "$work/restart.report.json" "$data" "$work/run.report.json" <<'PY'
import json, os, sys
assert json.load(open(sys.argv[1]))["scene"] == "Songlist"
record = json.load(open(os.path.join(sys.argv[2], "USERDATA_PROFILE")))["data"]
first, second = json.load(open(sys.argv[3]))["result"]
assert record["diamond"] == 4 + sum(int(x["diamonds"].lstrip("+")) for x in (first, second)), record
assert record["song_data"][0]["score"] == second["score"], record
PY
