#!/usr/bin/env bash
# Another tile track chosen as a player does: an own song's cell, Tracks, a track, Yes in the confirm
# popup; the cell then shows the new level, the note file and level are new, the id, favourite and
# other files stay and the best made on the old tiles is gone. A damaged source.mid is said on the
# popup and changes nothing. `lanesong-tool import FILE --track N` chooses from the command line.
#   tracks_from_cell.sh LANESONG LANESONG-TOOL ASSETS
set -euo pipefail
game=$1 tool=$2 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

# "Melody" in quarters (easy, chosen by its name), "Flute" in eighths (medium), and a drum part.
PYTHONPATH="$(dirname "$0")/../../support" python3 - "$work/Two Tunes.mid" <<'PY'
import sys, midi_file
midi_file.write(sys.argv[1], [midi_file.conductor(b"Two Tunes"), midi_file.notes(b"Melody", 0, 72, 40, 480),
                              midi_file.notes(b"Flute", 1, 76, 80, 240), midi_file.notes(b"Kit", 9, 38, 40, 240)])
PY
data="$work/data"
"$tool" import "$work/Two Tunes.mid" --data-dir "$data" > "$work/import.txt" || fail "import: $(cat "$work/import.txt")"
grep -q 'from "Melody", easy' "$work/import.txt" || fail "the import did not take the melody: $(cat "$work/import.txt")"
id=$(basename "$(dirname "$(ls "$data"/MySongs/*/song.json)")")
song="$data/MySongs/$id"
run() {  # run NAME INPUT-JSON SECONDS [FLAGS...]
  local name=$1 input=$2 seconds=$3
  shift 3
  printf '%s' "$input" > "$work/$name.json"
  "$game" --headless --offline --assets "$assets" --data-dir "$data" --set first_time_tutorial=1 --window-size 540x960 \
    --input "$work/$name.json" --seconds "$seconds" "$@" > "$work/$name.out" 2> "$work/$name.log" ||
    fail "the $name run failed: $(tail -3 "$work/$name.log")"
}
# The tag's colour at the left of the cell's level badge: green for easy, the accent for medium.
tag_colour() {
  ffmpeg -loglevel error -i "$1" -vf "crop=1:1:172:243" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | tr -s ' ' | sed 's/^ //'
}
tab='{"t": 3, "type": "click", "path": "Songlist/Tabs/MySongs"}'
cell="Songlist/Lists/MySongs/Content/Song$id/Card"
run first "[$tab]" 4 --screenshot "$work/easy.png"
[ "$(tag_colour "$work/easy.png")" = "47 191 113" ] || fail "the cell does not show easy: $(tag_colour "$work/easy.png")"

# A best from an earlier run, kept in the player record.
add_best() {
  python3 - "$data/USERDATA_PROFILE" "$id" <<'PY'
import json, sys
path, song = sys.argv[1], int(sys.argv[2])
record = json.load(open(path))
record["data"]["song_data"].append({"id": song, "score": 120, "star": 2, "total_tile": 40, "lastTimePlayed": 0,
                                    "hit_taps": 0, "hit_mean_ms": 0.0, "hit_spread_ms": 0.0})
json.dump(record, open(path, "w"))
PY
}
no_best() {
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))["data"]; sys.exit(any(s["id"] == int(sys.argv[2]) for s in r["song_data"]))' \
    "$data/USERDATA_PROFILE" "$id"
}
add_best
sums() { (cd "$song" && md5sum backing.mp3 source.mid); }
kept=$(sums)
notes=$(md5sum < "$song/notes.mid")
run choose "[$tab,
 {\"t\": 3.5, \"type\": \"click\", \"path\": \"$cell/Favourite\"},
 {\"t\": 4, \"type\": \"click\", \"path\": \"$cell/Tracks\"},
 {\"t\": 5, \"type\": \"click\", \"path\": \"Popups/TileTracks/Panel/List/Content/Track2/Card\"},
 {\"t\": 6, \"type\": \"click\", \"path\": \"Popups/Confirm/Panel/Confirm\"}]" 8 --screenshot "$work/medium.png"
grep -q "song $id now has 80 tiles from \"Flute\", medium" "$work/choose.log" || fail "no new tiles: $(grep -i 'my songs\|tracks' "$work/choose.log")"
[ "$(tag_colour "$work/medium.png")" = "63 167 255" ] || fail "the cell does not show medium: $(tag_colour "$work/medium.png")"
[ -d "$song" ] && [ "$(sums)" = "$kept" ] || fail "the song's id or other files changed"
[ "$(md5sum < "$song/notes.mid")" != "$notes" ] || fail "the note file is the old one"
python3 - "$data" "$id" <<'PY' || fail "the record or the song is not as chosen"
import json, sys
data, song = sys.argv[1], int(sys.argv[2])
record = json.load(open(data + "/USERDATA_PROFILE"))["data"]
assert all(s["id"] != song for s in record["song_data"]), record["song_data"]
assert song in record["list_song_favorites"], record["list_song_favorites"]
stored = json.load(open("%s/MySongs/%d/song.json" % (data, song)))["data"]
assert stored["tag"] == "medium" and stored["tickPerTile"] == 240, stored
assert json.load(open("%s/MySongs/%d/tiles.json" % (data, song)))["data"] == {"track": 2, "channel": 1}
PY
echo "ok: song $id now takes its tiles from Flute (medium), keeps its favourite and files, and its best is gone"

# A damaged source.mid: the popup says so and nothing changes.
head -c 200 "$song/source.mid" > "$work/cut.mid" && cp "$work/cut.mid" "$song/source.mid"
before=$(cd "$song" && md5sum *)
run damaged "[$tab, {\"t\": 4, \"type\": \"click\", \"path\": \"$cell/Tracks\"}]" 5 --list-ui 5
grep -q "the tracks of song $id cannot be read: the file it was made from is damaged" "$work/damaged.log" ||
  fail "no clear message for a damaged source.mid: $(grep -i tracks "$work/damaged.log")"
! grep -q "Popups/TileTracks/Panel/List/Content/Track" "$work/damaged.out" || fail "tracks offered from a damaged file"
[ "$(cd "$song" && md5sum *)" = "$before" ] || fail "a damaged source.mid changed the song"
echo "ok: a damaged source.mid is refused with the reader's message and nothing changes"

# From the command line: back to the melody (the best goes again); a re-import keeps it; a drum part
# is refused.
cp "$work/Two Tunes.mid" "$song/source.mid"
add_best
"$tool" import "$work/Two Tunes.mid" --track 1 --data-dir "$data" > "$work/track1.txt" || fail "--track 1: $(cat "$work/track1.txt")"
grep -q "^retiled .*from \"Melody\", easy" "$work/track1.txt" || fail "--track 1 did not retile: $(cat "$work/track1.txt")"
no_best || fail "--track 1 kept the best made on the old tiles"
"$tool" import "$work/Two Tunes.mid" --data-dir "$data" | grep -q "^kept " || fail "a re-import did not keep the song"
grep -q '"tag":"easy"' "$song/song.json" || fail "a re-import lost the chosen track"
if "$tool" import "$work/Two Tunes.mid" --track 3 --data-dir "$data" > "$work/track3.txt"; then fail "a drum part was taken"; fi
grep -q 'track 3 ("Kit") cannot carry tiles: it is a drum part' "$work/track3.txt" || fail "$(cat "$work/track3.txt")"
grep -q 'track 1 "Melody": 40 notes, 40 tiles, easy (at most 2.0 tiles/s), the tiles now' "$work/track3.txt" ||
  fail "the refusal does not list the tracks: $(cat "$work/track3.txt")"
echo "ok: lanesong-tool import --track chooses, a re-import keeps the choice, a drum part is refused"
