#!/usr/bin/env bash
# Replays, end to end: a scripted run and its replay give the same report (but for the wall-clock
# time the song was last played) and the same recording byte for byte; 20 random runs of built-in
# songs replay to the same score, taps and misses; a replay of another version, another note
# file or a song the catalogue lacks says so and does not play; a damaged one exits 2.
# Usage: replay_runs.sh LANESONG ASSETS
set -euo pipefail
game="$1"; assets="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$here/../../e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run() {  # DATA [args...]: a headless run of the game
  local data="$1"; shift
  "$game" --headless --offline --assets "$assets" --data-dir "$data" --set first_time_tutorial=1 "$@"
}
only_replay() {  # DATA: the one replay a run wrote
  local files=("$1"/replays/*.json)
  [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] || { echo "expected one replay in $1/replays"; exit 1; }
  echo "${files[0]}"
}

# Scripted run: autoplay for 8 s, then a slide over the lanes, lane keys and a press on every lane
# near the top (a row holds at most two tiles, so one of them is empty): a miss ends the run 1 s later.
python3 - "$work/script.json" <<'PY'
import json, sys
lanes = [67, 202, 337, 472]
e = []
for i in range(20):
    e.append({"t": 8 + i * 0.02, "type": "move" if i else "down", "pointer": 3, "x": 60 + i * 20, "y": 500})
e.append({"t": 8.4, "type": "up", "pointer": 3, "x": 460, "y": 500})
for i, k in enumerate("dfjk"):
    e.append({"t": 8.5 + i * 0.1, "type": "key", "key": k, "down": True})
    e.append({"t": 8.55 + i * 0.1, "type": "key", "key": k, "down": False})
for i, x in enumerate(lanes):
    e.append({"t": 9.0, "type": "down", "pointer": 10 + i, "x": x, "y": 100})
    e.append({"t": 9.05, "type": "up", "pointer": 10 + i, "x": x, "y": 100})
json.dump(e, open(sys.argv[1], "w"))
PY
run "$work/played" --play 49 --autoplay --input "$work/script.json" --seconds 60 \
  --report "$work/played.json" --record-audio "$work/played.wav" 2>"$work/played.log"
replay=$(only_replay "$work/played")
run "$work/replayed" --replay "$replay" --report "$work/replayed.json" --record-audio "$work/replayed.wav" \
  2>"$work/replayed.log" || { cat "$work/replayed.log"; exit 1; }
[ ! -e "$work/replayed/replays" ] || { echo "a replay's own run wrote a replay"; exit 1; }
cmp "$work/played.wav" "$work/replayed.wav" || { echo "the replay's recording differs"; exit 1; }
python3 - "$work/played.json" "$work/replayed.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["endReason"].startswith("missed"), a["endReason"]
assert len(a["taps"]) > 5, a["taps"]
for r in (a, b):
    del r["player"]["song"]["lastTimePlayed"]  # the wall clock at the end: it names the run
assert json.dumps(a) == json.dumps(b), [k for k in a if a.get(k) != b.get(k)]
PY

# 20 random runs over the built-in songs, half with autoplay, with taps, slides and lane keys at
# random; each ends with a miss on every lane by 25 s.
python3 "$here/random_runs.py" "$work" 20
random_pair() {  # N: the random run N and its replay, compared
  local n="$1" song flag
  read -r song flag <"$work/random$n.args"
  run "$work/r$n" --play "$song" ${flag:+"$flag"} --input "$work/random$n.json" --seconds 60 \
    --report "$work/r$n.played.json" 2>"$work/r$n.log"
  run "$work/rr$n" --replay "$(only_replay "$work/r$n")" --report "$work/r$n.replayed.json" 2>>"$work/r$n.log" ||
    { echo "random run $n (song $song $flag): its replay failed"; cat "$work/r$n.log"; return 1; }
  python3 - "$work/r$n.played.json" "$work/r$n.replayed.json" "$n $song $flag" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
for key in ("taps", "misses", "endReason"):
    assert a[key] == b[key], (sys.argv[3], key)
assert a["session"]["score"] == b["session"]["score"], (sys.argv[3], a["session"], b["session"])
PY
}
export -f random_pair run only_replay
export game assets work
seq 0 19 | xargs -P 4 -I{} bash -c 'random_pair {}'

# A run without automatic play replays without it for a player who keeps the developer switch on:
# the start tile tapped, then nothing (with the switch, the replay would play on past its end).
python3 - "$work/unplayed.json" <<'PY'
import json, sys
e = []
for t, x in ((3.0, 202), (3.1, 472)):  # the start tile is in lane 1 or 3
    e += [{"t": t, "type": "down", "pointer": 1, "x": x, "y": 720},
          {"t": t + 0.03, "type": "up", "pointer": 1, "x": x, "y": 720}]
json.dump(e, open(sys.argv[1], "w"))
PY
run "$work/unplayed" --play 49 --input "$work/unplayed.json" --seconds 60 2>"$work/unplayed.log"
run "$work/held" --replay "$(only_replay "$work/unplayed")" --set dev.autoPlay=1 2>"$work/held.log" ||
  { echo "a replay without automatic play played with the stored switch"; cat "$work/held.log"; exit 1; }

# "Watch replay" on the result screen: the run just played again to the same score, and credited
# once (the player record as after the run alone); the watched run writes no replay.
python3 - "$work" <<'PY'
import json, sys
lanes = [67, 202, 337, 472]
e = [{"t": 1.0, "type": "click", "path": "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play"}]
for t, x in ((3.0, lanes[1]), (3.1, lanes[3])):  # the start tile is in lane 1 or 3
    e += [{"t": t, "type": "down", "pointer": 1, "x": x, "y": 720},
          {"t": t + 0.03, "type": "up", "pointer": 1, "x": x, "y": 720}]
for i, x in enumerate(lanes):
    e += [{"t": 8.0, "type": "down", "pointer": 10 + i, "x": x, "y": 200},
          {"t": 8.05, "type": "up", "pointer": 10 + i, "x": x, "y": 200}]
e.append({"t": 13.0, "type": "click", "path": "ContinueCanvas/Skip"})
json.dump(e, open(f"{sys.argv[1]}/once.json", "w"))
e.append({"t": 17.0, "type": "click", "path": "Result/ReplayRow/Watch"})
json.dump(e, open(f"{sys.argv[1]}/watched.json", "w"))
PY
for name in once watched; do
  run "$work/$name" --autoplay --input "$work/$name.json" --seconds 45 --report "$work/$name.report.json" \
    2>"$work/$name.log"
done
only_replay "$work/watched" >/dev/null
python3 - "$work/once" "$work/watched" <<'PY'
import json, sys
once, watched = sys.argv[1:]
results = json.load(open(f"{watched}/../watched.report.json"))["result"]
assert len(results) == 2 and results[0]["score"] == results[1]["score"] > 0, results
records = []
for folder in (once, watched):
    data = json.load(open(f"{folder}/USERDATA_PROFILE"))["data"]
    for song in data["song_data"]:
        song.pop("lastTimePlayed", None)
    records.append({k: data[k] for k in ("diamond", "exp", "total_tile", "song_data")})
assert records[0] == records[1], records
PY

# Replays that must not play: each says why, plays nothing and exits as stated.
refused() {  # STATUS WORDS FILE: the replay of FILE is refused with STATUS and a line holding WORDS
  local status="$1" words="$2" file="$3" rc=0
  rm -rf "$work/refused"
  run "$work/refused" --replay "$file" --report "$work/refused.json" 2>"$work/refused.log" || rc=$?
  [ "$rc" -eq "$status" ] || { echo "replay of $file exited $rc, not $status"; cat "$work/refused.log"; exit 1; }
  grep -q -- "$words" "$work/refused.log" || { echo "no \"$words\" for $file"; cat "$work/refused.log"; exit 1; }
  if [ -f "$work/refused.json" ]; then
    python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert not r.get('taps'), r['taps']" \
      "$work/refused.json"
  fi
}
edit() {  # FROM TO OUT: the scripted run's replay with FROM replaced by TO
  python3 - "$replay" "$1" "$2" "$3" <<'PY'
import sys
text = open(sys.argv[1]).read()
assert sys.argv[2] in text, sys.argv[2]
open(sys.argv[4], "w").write(text.replace(sys.argv[2], sys.argv[3], 1))
PY
}
version=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['version'])" "$replay")
hash=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['song']['noteHash'])" "$replay")
edit "\"version\":\"$version\"" '"version":"0.0.0-other"' "$work/other-version.json"
refused 1 "made by version 0.0.0-other" "$work/other-version.json"
edit "$hash" "$(printf '0%.0s' $(seq 64))" "$work/other-notes.json"
refused 1 "note file is not the one" "$work/other-notes.json"
edit '"id":49' '"id":987654' "$work/other-song.json"
refused 2 "song 987654" "$work/other-song.json"
head -c 300 "$replay" >"$work/cut.json"
refused 2 "not a replay" "$work/cut.json"
{ cat "$replay"; head -c $((5 * 1024 * 1024)) /dev/zero | tr '\0' ' '; } >"$work/huge.json"
refused 2 "limit for replays" "$work/huge.json"
refused 2 "does not exist\|No such file\|cannot" "$work/missing.json"
echo "replays: the same runs, and refused where they must be"
