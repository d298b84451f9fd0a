#!/usr/bin/env bash
# The ways in, as a player meets them: a MIDI file dropped on the window (an --input "drop" event) is
# imported into "My songs" and listed there; `lanesong FILE.mid` imports and plays it; a file that is
# no MIDI file is refused with the reader's message and stores nothing.
#   drop_and_open.sh LANESONG ASSETS
set -euo pipefail
game=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

# Two parts, 40 eighth notes of melody over a bass: a song with a backing track.
PYTHONPATH="$(dirname "$0")/../../support" python3 - "$work/Two Parts.mid" <<'PY'
import sys, midi_file
midi_file.write(sys.argv[1], [midi_file.conductor(), midi_file.notes(b"Melody", 0, 72, 40, 240),
                              midi_file.notes(b"Bass", 1, 40, 20, 480)])
PY
printf 'RIFF-not-a-midi-file' > "$work/Broken.mid"

cat > "$work/drop.json" <<EOF2
[{"t": 1, "type": "drop", "path": "$work/Two Parts.mid"},
 {"t": 1, "type": "drop", "path": "$work/Broken.mid"},
 {"t": 3, "type": "click", "path": "Songlist/Tabs/MySongs"}]
EOF2
"$game" --headless --offline --assets "$assets" --data-dir "$work/data" --set first_time_tutorial=1 \
  --input "$work/drop.json" --list-ui 4 --report "$work/drop-report.json" > "$work/ui.txt" 2> "$work/log.txt" || fail "the drop run failed: $(tail -3 "$work/log.txt")"
records=$(ls "$work/data/MySongs"/*/song.json 2>/dev/null | wc -l)
[ "$records" -eq 1 ] || fail "$records songs stored after dropping one MIDI file and one broken file"
id=$(basename "$(dirname "$(ls "$work/data/MySongs"/*/song.json)")")
[ -s "$work/data/MySongs/$id/backing.mp3" ] || fail "song $id has no backing track"
grep -q "Songlist/Lists/MySongs/Content/Song$id/Card/Delete" "$work/ui.txt" || fail "song $id is not listed in My songs"
grep -q "Broken.mid refused: not a Standard MIDI File" "$work/log.txt" || fail "the broken file was not refused with the reader's message"
python3 - "$work/drop-report.json" <<'PY' || fail "two files dropped in one frame were not imported together"
import json, sys
imports = json.load(open(sys.argv[1]))["imports"]
assert [i["path"].rsplit("/", 1)[1] for i in imports] == ["Two Parts.mid", "Broken.mid"], imports
assert imports[0]["of"] == [1, 2], imports
PY
echo "ok: a dropped file is stored and listed as song $id; a broken one is refused"

"$game" --headless --offline --assets "$assets" --data-dir "$work/data" --set first_time_tutorial=1 --autoplay \
  --seconds 12 --report "$work/report.json" "$work/Two Parts.mid" > "$work/out.txt" 2> "$work/log2.txt" ||
  fail "lanesong FILE.mid failed: $(tail -3 "$work/log2.txt")"
grep -q "kept $work/Two Parts.mid: song $id" "$work/out.txt" || fail "the file was not found stored: $(cat "$work/out.txt")"
python3 - "$work/report.json" <<'PY' || fail "lanesong FILE.mid did not play the song"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "GamePlay", r["scene"]
assert any(l.get("source") == "built-in" and "Mysongs" in l.get("name", "") for l in r["loading"]), r["loading"]
PY
echo "ok: lanesong FILE.mid plays the song"
