#!/usr/bin/env bash
# The developer panel, driven as a developer would. Seven quick taps on the level badge open it;
# "Ads off" makes the "WatchAds" flow pay at once (its "TEST" toast, no ad network asked);
# "Automatic play", kept in the settings store, plays the next song by itself, and the report
# names the switches (a normal start has none and plays nothing by itself). F12 opens it too: a
# catalogue file that reads replaces the home list, a damaged or missing one is refused with the
# reader's message and the old list stays. The actions, the two audio test scenes by name, and
# screenshots of the panel and of the log viewer.
source "$(dirname "$0")/common.sh"

run() {  # NAME DATA SCRIPT.json|none [args]
  local name="$1" data="$2" script="$3"
  shift 3
  local input=()
  [ "$script" != none ] && input=(--input "$script")
  "$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$data" --set first_time_tutorial=1 \
    --report "$work/$name.report.json" "${input[@]}" "$@" 2> "$work/$name.log"
}

# 1. Seven taps 0.25 s apart (1.5 s in all), ads off, automatic play on; a song too dear asks for
#    "WatchAds", whose video pays in the next frame; then a free song starts.
python3 - "$work/switches.json" <<'PY'
import json, sys
events = [{"t": 1.0 + 0.25 * i, "type": "click", "path": "Menu/Top/Level"} for i in range(7)]
for t, path in [(3.0, "Popups/DevPanel/Panel/AdsOff"), (3.2, "Popups/DevPanel/Panel/AutoPlay"),
                (3.5, "Popups/DevPanel/Panel/Close"), (4.5, "Songlist/Lists/hot/Content/Song93/Card/Lock/Buy"),
                (6.0, "Popups/WatchAds/Panel/Watch"), (8.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")]:
    events.append({"t": t, "type": "click", "path": path})
json.dump(events, open(sys.argv[1], "w"))
PY
run switches "$work/data" "$work/switches.json" --seconds 10 --screenshot "$artefacts/developer-panel.png@185"
python3 - "$work/switches.report.json" "$work/data" "$work/switches.log" <<'PY'
import json, os, sys
r, data, log = json.load(open(sys.argv[1])), sys.argv[2], open(sys.argv[3]).read()
assert "nothing to click" not in log, log
assert "new popup: Popups/DevPanel" in log, "seven taps open the panel"
prefs = json.load(open(os.path.join(data, "prefs.json")))
assert prefs.get("dev.adsOff") == 1 and prefs.get("dev.autoPlay") == 1, prefs
assert "Rewarded_Show granted without an ad (adsOff): WATCH_ADS_REWARD_POPUP" in log, log
shows = [(s["serial"], s["id"], s["outcome"]) for s in r["adShows"]]
assert shows == [(1, "WATCH_ADS_REWARD_POPUP", "rewarded"), (1, "WATCH_ADS_REWARD_POPUP", "closed")], shows
assert abs(r["adShows"][0]["t"] - 6.0) < 0.1, r["adShows"]                # paid at once
assert r["watchAdsPopup"][-1]["shown"] is False, r["watchAdsPopup"]
assert json.load(open(os.path.join(data, "USERDATA_PROFILE")))["data"]["diamond"] == 15
assert r["devSwitches"] == ["autoPlay", "adsOff"], r["devSwitches"]
assert r["scene"] == "GamePlay", r["scene"]
PY

# 2. The next start plays a song by itself from the stored switch (no --autoplay); a fresh folder
#    has no switch on, and the same song then misses.
run next "$work/data" none --play 49 --seconds 20
run normal "$work/fresh" none --play 49 --seconds 12
python3 - "$work/next.report.json" "$work/normal.report.json" <<'PY'
import json, sys
auto, normal = (json.load(open(p)) for p in sys.argv[1:3])
assert auto["devSwitches"] == ["autoPlay", "adsOff"], auto["devSwitches"]
assert auto["session"]["totalTile"] > 50 and not auto["misses"], (auto["session"], auto["misses"])
assert normal["devSwitches"] == [], normal["devSwitches"]
assert normal["misses"], "without the switch nobody taps"
PY

# 3. F12, a catalogue address typed into the field, "Reload catalogue"; the home list then.
head -1 "$assets/Embed/songlist_global_v2.txt" > "$work/good.tsv"
grep -P '^(31|14)\t' "$assets/Embed/songlist_global_v2.txt" >> "$work/good.tsv"
printf '<html><body>502 Bad Gateway</body></html>\n' > "$work/damaged.tsv"
for which in good damaged missing; do
  python3 - "$work/$which.json" "$work/$which.tsv" <<'PY'
import json, sys
json.dump([{"t": 1.0, "type": "key", "key": "f12", "down": True}, {"t": 1.03, "type": "key", "key": "f12", "down": False},
           {"t": 1.5, "type": "click", "path": "Popups/DevPanel/Panel/CatalogueAddress"},
           {"t": 1.7, "type": "text", "text": sys.argv[2]},
           {"t": 2.0, "type": "click", "path": "Popups/DevPanel/Panel/ReloadCatalogue"}], open(sys.argv[1], "w"))
PY
  run "$which" "$work/catalogue-$which" "$work/$which.json" --list-ui 3 > "$work/$which.paths"
done
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def songs(which):
    return sorted({p.split("/")[4] for p in open(os.path.join(work, which + ".paths")) if "/Content/Song" in p})
def log(which):
    return open(os.path.join(work, which + ".log")).read()
assert songs("good") == ["Song14", "Song31"], songs("good")
assert "Developer panel: Catalogue reloaded: 2 songs." in log("good"), log("good")
assert json.load(open(os.path.join(work, "good.report.json")))["devSwitches"] == ["catalogueAddress"]
for which, reason in [("damaged", "the catalogue holds no song"), ("missing", "No such file: ")]:
    assert "[warning] Developer panel: The catalogue was not changed: " + reason in log(which), log(which)
    assert "Song93" in songs(which) and len(songs(which)) > 2, songs(which)   # the built-in list stays
    assert json.load(open(os.path.join(work, which + ".report.json")))["devSwitches"] == []
prefs = json.load(open(os.path.join(work, "catalogue-good", "prefs.json")))
assert prefs["dev.catalogueAddress"] == os.path.join(work, "good.tsv"), prefs   # shown next time
for which in ("good", "damaged", "missing"):
    assert "nothing to click" not in log(which), log(which)
PY

# 4. The log viewer over the panel: its lines, and "copy all" into the report headless.
python3 - "$work/viewer.json" <<'PY'
import json, sys
json.dump([{"t": 1.0, "type": "key", "key": "f12", "down": True}, {"t": 1.03, "type": "key", "key": "f12", "down": False},
           {"t": 1.5, "type": "click", "path": "Popups/DevPanel/Panel/LogViewer"},
           {"t": 2.0, "type": "click", "path": "Popups/LogViewer/Panel/LevelInfo"},
           {"t": 2.5, "type": "click", "path": "Popups/LogViewer/Panel/CopyAll"}], open(sys.argv[1], "w"))
PY
run viewer "$work/viewer" "$work/viewer.json" --seconds 3 --screenshot "$artefacts/log-viewer.png"
python3 - "$work/viewer.report.json" "$work/viewer.log" <<'PY'
import json, sys
r, log = json.load(open(sys.argv[1])), open(sys.argv[2]).read()
assert "nothing to click" not in log, log
copied = r["clipboard"]
assert len(copied) == 1 and "[info] new popup: Popups/LogViewer\n" in copied[0], copied
PY

# 5. The actions: diamonds, every song unlocked, the tutorial again, the data folder's path copied.
python3 - "$work/actions.json" <<'PY'
import json, sys
events = [{"t": 1.0, "type": "key", "key": "f12", "down": True}, {"t": 1.03, "type": "key", "key": "f12", "down": False}]
for i, name in enumerate(["Diamonds", "UnlockAll", "ResetTutorial", "CopyDataFolder", "Close"]):
    events.append({"t": 1.5 + 0.3 * i, "type": "click", "path": "Popups/DevPanel/Panel/" + name})
json.dump(events, open(sys.argv[1], "w"))
PY
run actions "$work/actions" "$work/actions.json" --seconds 4
python3 - "$work/actions.report.json" "$work/actions" "$work/actions.log" <<'PY'
import json, os, sys
r, data, log = json.load(open(sys.argv[1])), sys.argv[2], open(sys.argv[3]).read()
assert "nothing to click" not in log, log
record = json.load(open(os.path.join(data, "USERDATA_PROFILE")))["data"]
assert record["diamond"] == 1010, record["diamond"]
assert 93 in record["song_buy"], record["song_buy"]                 # the one "diamond" song
assert "first_time_tutorial" not in json.load(open(os.path.join(data, "prefs.json")))
assert r["clipboard"] == [os.path.abspath(data)] or r["clipboard"] == [data], r["clipboard"]
assert r["devSwitches"] == [], r["devSwitches"]
PY

# 6. Each audio test scene opens from the panel, by its name.
for scene in TapSounds TempoPitch; do
  python3 - "$work/$scene.json" "$scene" <<'PY'
import json, sys
json.dump([{"t": 1.0, "type": "key", "key": "f12", "down": True}, {"t": 1.03, "type": "key", "key": "f12", "down": False},
           {"t": 1.5, "type": "click", "path": "Popups/DevPanel/Panel/" + sys.argv[2]}], open(sys.argv[1], "w"))
PY
  run "$scene" "$work/scene-$scene" "$work/$scene.json" --seconds 3
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); assert r["scene"] == sys.argv[2], r["scene"]' \
    "$work/$scene.report.json" "$scene"
  if grep -q "nothing to click" "$work/$scene.log"; then cat "$work/$scene.log"; exit 1; fi
done
