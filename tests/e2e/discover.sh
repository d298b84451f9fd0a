#!/usr/bin/env bash
# The discover screen as a player uses it: a genre card opens the genre's songs and Back closes
# them; typed text (with a Backspace) searches; the first song found plays from the search.
source "$(dirname "$0")/common.sh"
data="$work/data"
mkdir -p "$data"
play discover "$data" discover_search 8 --set first_time_tutorial=1 --screenshot "$artefacts/discover-search.png@380"
python3 - "$work/discover.report.json" "$work/discover.log" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "GamePlay", r["scene"]
log = open(sys.argv[2]).read()
assert "nothing to click" not in log and "no text field has focus" not in log, log
assert "Extend Topic Gen :: 2" in log, "the holiday genre lists its two songs"
assert "song_play ----> id: 154, name: Jingle Bells" in log and "placement: discover" in log, log
PY
