#!/usr/bin/env bash
# lanesong --headless --play SONG_ID: a catalogue song loads from the built-in files with no server,
# the run ends at the first miss (nobody taps), and the ended run is credited to the player record.
set -euo pipefail
game="$1"
assets="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A song with a backing track, offline; nobody taps, so the first tile is missed.
"$game" --headless --offline --play 148 --seconds 30 --data-dir "$dir/data" --assets "$assets" --report "$dir/r.json"
python3 - "$dir/r.json" "$dir/data" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))
requests = [s for s in r["loading"] if s["step"] == "request"]
assert sorted((s["file"], s["source"]) for s in requests) == [("midi", "built-in"), ("mp3", "built-in")], r["loading"]
assert any(s["step"] == "started" for s in r["loading"]), r["loading"]
progress = r["loading_progress"]
assert progress == sorted(progress) and progress[-1] == 1.0, progress
assert r["endReason"].startswith("missed"), r["endReason"]
assert r["session"]["songId"] == 148, r["session"]
song = r["player"]["song"]
assert song["id"] == 148 and song["lastTimePlayed"] > 0, r["player"]
assert r["player"]["diamond"] == 10 + r["session"]["diamondCollected"], r
data = sys.argv[2]
assert os.path.exists(os.path.join(data, "148CanoninDPachelbel.mp3"))
assert os.path.exists(os.path.join(data, "USERDATA_PROFILE"))
PY

# The second start reads everything from the cache and keeps the record.
"$game" --headless --offline --play 148 --seconds 30 --data-dir "$dir/data" --assets "$assets" --report "$dir/r2.json"
python3 - "$dir/r2.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
sources = sorted(s["source"] for s in r["loading"] if s["step"] == "request")
assert sources == ["cache", "cache"], r["loading"]
assert r["player"]["song"]["id"] == 148, r["player"]
PY

# An id that is not in the catalogue is refused: exit 2, one line on stderr naming the flag.
rc=0
"$game" --headless --offline --play 999999 --seconds 5 --data-dir "$dir/data" --assets "$assets" \
  --report "$dir/r3.json" 2>"$dir/r3.err" || rc=$?
[ "$rc" -eq 2 ] || { echo "--play 999999 exited $rc, not 2"; exit 1; }
grep -qx 'lanesong: --play: no catalogue song with id 999999' "$dir/r3.err"
python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert r['endReason'] == 'no such song', r" "$dir/r3.json"
