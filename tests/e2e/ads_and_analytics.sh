#!/usr/bin/env bash
# The test ad network on (no --offline: the network is there, the servers are not, so the built-in
# catalogue serves). A fresh folder: home, a free song, a miss, a continue by ad, a miss, skip, the
# result, its ad diamonds, home. The analytics file holds exactly the events of
# ads_and_analytics.expected.jsonl (name and parameters, in order), Firebase got the same events
# as text, every video paid once, and the ad layer hid the game under it.
# Then the "WatchAds" popup of a song too dear: 5 diamonds once in each reward mode, nothing for an
# early close, and the notice with the popup left open when no video fills or a show fails.
source "$(dirname "$0")/common.sh"
data="$work/data"

E2E_DIR="$here" python3 - "$work/run.json" <<'PY'
import json, os, sys
sys.path.insert(0, os.environ["E2E_DIR"])
from inputs import Script
s = Script()
s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
s.start(3.0)
s.empty_lane_miss(8.0)
s.click(10.0, "ContinueCanvas/WatchAd")    # the video pays at 15 s
s.click(16.0, "AdOverlay/Close")
s.resume(17.0)
s.empty_lane_miss(21.0)
s.click(25.0, "ContinueCanvas/Skip")       # the result: 5 diamonds offered for a video
s.click(27.0, "Result/Card/Diamonds/AdOffer")
s.click(33.0, "AdOverlay/Close")
s.click(34.0, "Result/Buttons/Home")
json.dump(s.events, open(sys.argv[1], "w"), indent=1)
PY

"$game" --headless --seed 3 --ads-seed 7 --assets "$assets" --data-dir "$data" --seconds 36 --autoplay \
  --set first_time_tutorial=1 --input "$work/run.json" --report "$work/run.report.json" \
  --screenshot "$artefacts/ad-overlay.png@780" --record-audio "$work/run.wav" 2> "$work/run.log"

# The result plays the song as menu music; the video from 27 s to 33 s is silent, the music comes back.
rms() { sox "$work/run.wav" -n trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
python3 - "$(rms 25.5 1.4)" "$(rms 27.3 5.5)" "$(rms 33.3 0.6)" <<'PY'
import sys
before, under, after = map(float, sys.argv[1:4])
assert before > 0.01 and after > 0.01, (before, after)
assert under < 1e-4, "sound under the ad: RMS %g" % under
PY

python3 - "$data" "$here/ads_and_analytics.expected.jsonl" "$work/run.report.json" "$work/run.log" <<'PY'
import json, os, sys
data, expected_file, report_file, log_file = sys.argv[1:5]
def events(path):
    return [(e["name"], e["params"]) for e in map(json.loads, open(path)) if e]
got = events(os.path.join(data, "analytics.jsonl"))
want = events(expected_file)
for i, (g, w) in enumerate(zip(got, want)):
    assert g == w, "event %d: got %s, expected %s" % (i, g, w)
assert len(got) == len(want), "got %d events, expected %d: %s" % (len(got), len(want), got[len(want):] or want[len(got):])

r = json.load(open(report_file))
assert [(e["name"], e["params"]) for e in r["analytics"]] == got, "the report lists what analytics.jsonl got"
sent = [c for c in r["firebase"] if c["call"] == "event"]
assert [c["name"] for c in sent] == [name for name, _ in want], "Firebase got the same events"
assert all(isinstance(v, str) for c in sent for v in c["params"].values()), "Firebase takes text values"
song_end = next(c for c in sent if c["name"] == "song_end")
assert song_end["params"]["play_time"] == "%g" % dict(want)["song_end"]["play_time"], song_end
assert [c["call"] for c in r["firebase"][:2]] == ["collection", "user_id"], r["firebase"][:2]

shows = [(s["serial"], s["id"], s["outcome"]) for s in r["adShows"]]
assert shows == [(1, "ShowAdForContinue", "rewarded"), (1, "ShowAdForContinue", "closed"),
                 (2, "AdRewardDiamond", "rewarded"), (2, "AdRewardDiamond", "closed")], shows
record = json.load(open(os.path.join(data, "USERDATA_PROFILE")))["data"]
assert record["diamond"] == 10 + 5, record            # the run's 0 and the video's 5
log = open(log_file).read()
assert "nothing to click" not in log, log
PY

# A "diamond" song of 100 with 10 diamonds opens "WatchAds"; its video, then the close.
watch_ads() {
  local name="$1" close_at="$2"
  shift 2
  cat > "$work/$name.json" <<JSON
[{"t": 1.0, "type": "click", "path": "Songlist/Lists/hot/Content/Song93/Card/Lock/Buy"},
 {"t": 2.5, "type": "click", "path": "Popups/WatchAds/Panel/Watch"},
 {"t": $close_at, "type": "click", "path": "AdOverlay/Close"}]
JSON
  rm -rf "$work/$name"
  "$game" --headless --seed 3 --assets "$assets" --data-dir "$work/$name" --seconds 10 \
    --set first_time_tutorial=1 --input "$work/$name.json" --report "$work/$name.report.json" "$@" \
    2> "$work/$name.log"
}
check_watch_ads() {
  python3 - "$work/$1.report.json" "$work/$1" "$2" "$3" <<'PY'
import json, os, sys
report, data, paid, notice = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "notice"
r = json.load(open(report))
path = os.path.join(data, "USERDATA_PROFILE")
diamonds = json.load(open(path))["data"]["diamond"] if os.path.exists(path) else 10
assert diamonds == 10 + paid, (report, diamonds)
assert r["watchAdsPopup"][-1]["shown"] == (paid == 0), (report, r["watchAdsPopup"])
outcomes = [s["outcome"] for s in r.get("adShows", [])]
failed = [o for o in outcomes if o in ("not_available", "show_failed")]
assert bool(failed) == notice, (report, outcomes)
assert outcomes.count("rewarded") == (1 if paid else 0), (report, outcomes)
PY
}
for mode in before-close after-close twice; do
  watch_ads "watch-$mode" 8.0 --ads-reward-mode "$mode"
  check_watch_ads "watch-$mode" 5 none
done
watch_ads watch-early 4.0
check_watch_ads watch-early 0 none
watch_ads watch-nofill 8.0 --ads-fill 0
check_watch_ads watch-nofill 0 notice
watch_ads watch-showfail 8.0 --ads-show-fail 1
check_watch_ads watch-showfail 0 notice
