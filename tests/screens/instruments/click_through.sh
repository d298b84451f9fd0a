#!/usr/bin/env bash
# The instruments screen clicked through by a player with 10 diamonds, against a content server:
# buying the 60-diamond strings is refused and asks for the "WatchAds" popup without charging;
# trying them for a rewarded ad shows the row loading, then selected, with the piano owned.
# Then --instrument strings on that data folder selects them from the device before home.
# Usage: click_through.sh GAME SERVER SOURCE_DIR ARTEFACTS
set -euo pipefail
game="$1"
server="$2"
src="$3"
artefacts="$4"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artefacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/content_server.sh"
serve_packs "$server" "$work"
# Leak checks stay on; only fontconfig's process-wide cache is set aside (see the file).
export LSAN_OPTIONS="suppressions=$src/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

row="Instruments/List/Content/Instrument_strings/Card"
cat > "$work/clicks.json" <<JSON
[{"t": 1.5, "type": "click", "path": "Menu/Bottom/Instruments"},
 {"t": 2.5, "type": "click", "path": "$row/NotOwned/Buy"},
 {"t": 3.5, "type": "click", "path": "$row/NotOwned/Try"},
 {"t": 9.5, "type": "click", "path": "AdOverlay/Close"}]
JSON
"$game" --headless --seed 3 --data-dir "$work/data" --set first_time_tutorial=1 --input "$work/clicks.json" \
  --seconds 11 --report "$work/trial.json" --screenshot "$artefacts/instruments-trial.png" 2> "$work/trial.log" ||
  { cat "$work/trial.log"; exit 1; }
"$game" --headless --data-dir "$work/data" --instrument strings --exit-at-home --report "$work/again.json" \
  2> "$work/again.log" || { cat "$work/again.log"; exit 1; }
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
trial = json.load(open(os.path.join(work, "trial.json")))
rows = {row["id"]: row["seen"] for row in trial["instrumentRows"]}
assert rows["strings"] == [0, 4, 2], rows
assert rows["piano"] == [2, 1], rows
assert all(seen == [0] for name, seen in rows.items() if name not in ("piano", "strings")), rows
log = open(os.path.join(work, "trial.log")).read()
assert "Popups/WatchAds" in log, "the refused purchase asks for the WatchAds popup"
assert "nothing to click" not in log, log
record = json.load(open(os.path.join(work, "data", "USERDATA_PROFILE")))["data"]
assert record["diamond"] == 10 and record["list_unlock_instruments"] == [], record
again = json.load(open(os.path.join(work, "again.json")))
assert again["instrument"] == {"id": "strings", "source": "device", "clips": 3}, again["instrument"]
PY
[ "$(grep -c '/data/Samples/' "$work/server.log")" = 1 ] || { echo "the pack was fetched more than once"; cat "$work/server.log"; exit 1; }
