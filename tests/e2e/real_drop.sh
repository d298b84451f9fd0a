#!/usr/bin/env bash
# Files dragged onto the game's window for real: the game runs windowed on a virtual display (Xvfb)
# and lanesong-xdnd-drop speaks XDND to its window as a file manager would. A MIDI file lands in
# <data>/MySongs/ and on the My songs list; a folder brings its MIDI files, also while another import
# runs; a name with spaces, '%' and non-ASCII letters arrives whole, as does a file://localhost/ URI;
# a broken file, a folder holding a symlink loop, dragged text and URIs that name no file of this
# computer are refused with a message, store nothing and leave the game running. The game must end
# cleanly afterwards, with every song listed. Then a drop in the middle of a song
# imports without disturbing the run.
#   real_drop.sh LANESONG ASSETS ARTEFACTS XDND_DROP
source "$(dirname "$0")/common.sh"
drop_tool="$4"
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb is not installed (scripts/setup installs xvfb)"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && cp "$work/game.log" "$artefacts/real_drop.log" && tail -20 "$work/game.log"
  exit 1
}

# A display of our own; Xvfb writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
game_pid=""
end() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2> /dev/null || true; fi
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap end EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
# A windowed run loses a few hundred bytes inside a module unloaded before the leak check (a graphics
# driver's, reported as "<unknown module>"; main's build does the same without any drop).
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# MIDI files of one melody track, told apart by their key (a song's id comes from its content).
midi() {  # FILE KEY
  python3 - "$1" "$2" << 'PY'
import struct, sys
key = int(sys.argv[2])
events = b"\x00\xff\x03\x06Melody"
for _ in range(40):
    events += bytes([0, 0x90, key, 100]) + b"\x81\x70" + bytes([0x80, key, 64])  # eighth notes at 480 ticks
body = events + b"\x00\xff\x2f\x00"
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
                              struct.pack(">I", len(body)) + body)
PY
}
in="$work/in"
mkdir -p "$in/folder/inner" "$in/loop"
midi "$in/Melody.mid" 60
midi "$in/folder/First.mid" 62
midi "$in/folder/inner/Second.mid" 64
odd="$in/Grüße 100% fertig ♪.mid"
midi "$odd" 65
printf 'RIFF-not-a-midi-file' > "$in/Broken.mid"
midi "$in/loop/Looped.mid" 67
ln -s . "$in/loop/again"
ln -s .. "$in/loop/up"
midi "$in/Local Host.mid" 69

stored() { ls "$work/data/MySongs"/*/song.json 2> /dev/null | wc -l; }
# Waits until the log has COUNT lines holding TEXT: the game works at its own pace.
await() {  # TEXT COUNT
  for _ in $(seq 600); do
    [ "$(grep -cF -- "$1" "$work/game.log")" -ge "$2" ] && return 0
    kill -0 "$game_pid" 2> /dev/null || fail "the game ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "no \"$1\" ($2 times) in the log within 60 s"
}
drop() { "$drop_tool" --title Lanesong --timeout 30 "$@" || fail "the drop of $* was not taken"; }
results=0  # import results (imported or refused) the log should hold so far
expect() {  # N: N more results
  results=$((results + $1))
  for _ in $(seq 600); do
    [ "$(grep -cF -e "My songs: imported " -e " refused: " "$work/game.log")" -ge "$results" ] && return 0
    kill -0 "$game_pid" 2> /dev/null || fail "the game ended while importing"
    sleep 0.1
  done
  fail "not $results import results in the log within 60 s"
}

echo '[{"t": 8, "type": "click", "path": "Songlist/Tabs/MySongs"}]' > "$work/tab.json"
"$game" --offline --assets "$assets" --data-dir "$work/data" --set first_time_tutorial=1 --input "$work/tab.json" \
  --list-ui 3000 > "$work/ui.txt" 2> "$work/game.log" &
game_pid=$!

drop "$in/Melody.mid"
expect 1
grep -qF "My songs: imported $in/Melody.mid: 40 tiles" "$work/game.log" || fail "Melody.mid was not imported"
[ "$(stored)" -eq 1 ] || fail "$(stored) songs stored after one file"
echo "ok: a file dropped on the window is imported"

# The folder's two files, and while they import (the Debug build takes seconds) the odd name.
drop "$in/folder"
drop "$odd"
expect 3
for f in "$in/folder/First.mid" "$in/folder/inner/Second.mid" "$odd"; do
  grep -qF "My songs: imported $f: 40 tiles" "$work/game.log" || fail "$f was not imported"
done
[ "$(stored)" -eq 4 ] || fail "$(stored) songs stored after a folder of two and one more file"
echo "ok: a folder's files import, a drop during an import waits its turn, an odd name arrives whole"

drop "$in/Broken.mid"
expect 1
grep -qF "My songs: $in/Broken.mid refused: not a Standard MIDI File" "$work/game.log" ||
  fail "the broken file was not refused with the reader's message"
drop "$in/loop"
expect 1
[ "$(grep -cF "My songs: imported $in/loop/" "$work/game.log")" -eq 1 ] ||
  fail "the folder with a symlink loop did not bring its one file once"
[ "$(stored)" -eq 5 ] || fail "$(stored) songs stored after a broken file and a looped folder"
echo "ok: a broken file is refused, a symlink loop is not followed"

# URIs that name no file of this computer, in one drop: each left out by name, nothing imported. SDL
# alone reads a first line "mailto:someone" from one byte before its buffer (the game's sanitizers
# abort), makes "\nsong.mid" of a later one, and imports Melody.mid for Melody.mid%00.txt.
drop --uri "mailto:someone" --uri "http://example.com/song.mid" --uri "song.mid" \
  --uri "file://elsewhere.example/tmp/x.mid" --uri "file://$in/Melody.mid%00.txt"
await "Drop: nothing to import: the drop held no file of this computer" 1
for uri in "http://example.com/song.mid: not a file" "mailto:someone: not a file" "song.mid: not a file" \
  "file://elsewhere.example/tmp/x.mid: a file of another computer (elsewhere.example)" \
  "file://$in/Melody.mid%00.txt: its path holds %00"; do
  grep -qF "Drop: left out $uri" "$work/game.log" || fail "no message for $uri"
done
# file://localhost/PATH is this computer's file (SDL alone passed it over).
drop --uri "file://localhost$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$in/Local Host.mid")"
expect 1
grep -qF "My songs: imported $in/Local Host.mid: 40 tiles" "$work/game.log" || fail "the localhost URI was not imported"
# Dragged text names no file, even when it reads like one.
"$drop_tool" --title Lanesong --type text/plain "$in/Melody.mid" > /dev/null || fail "the text drop was not taken"
await "Drop: dropped text is not a file to import" 1
[ "$(stored)" -eq 6 ] || fail "$(stored) songs stored after the refused drops and the localhost file"
echo "ok: URIs that name no file here and dragged text are refused by name; file://localhost/ is a file"

await "tab_click ----> name: MySongs" 1  # the script's click at game time 8 s: the list is open
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly after the drops (status $?)"
game_pid=""
cp "$work/ui.txt" "$artefacts/real_drop.ui.txt"
for id in $(ls "$work/data/MySongs"); do
  [ -s "$work/data/MySongs/$id/song.json" ] || fail "$id in MySongs is no song (a staging folder left?)"
  grep -q "Songlist/Lists/MySongs/Content/Song$id/Card/Delete" "$work/ui.txt" || fail "song $id is not listed in My songs"
done
echo "ok: the game ends cleanly, every dropped song listed in My songs"

# A drop in the middle of a song: the file imports, the run goes on untouched (autoplay: no miss).
"$game" --offline --assets "$assets" --data-dir "$work/data" --set first_time_tutorial=1 --play 148 --autoplay \
  --seconds 30 --report "$work/play.json" > /dev/null 2> "$work/game.log" &
game_pid=$!
midi "$in/During Play.mid" 71
for _ in $(seq 600); do
  grep -qs '"song_start"' "$work/data/analytics.jsonl" && break
  sleep 0.1
done
grep -qs '"song_start"' "$work/data/analytics.jsonl" || fail "the song did not start within 60 s"
drop "$in/During Play.mid"
results=0
expect 1
grep -qF "My songs: imported $in/During Play.mid: 40 tiles" "$work/game.log" || fail "the file dropped in play was not imported"
wait "$game_pid" || fail "the run with a drop in play failed (status $?)"
game_pid=""
python3 - "$work/play.json" << 'PY' || fail "the run was disturbed by the drop"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "GamePlay", r["scene"]
assert r["misses"] == [], r["misses"]
assert r["session"]["continueCount"] == 0 and len(r["taps"]) > 20, (r["session"], len(r["taps"]))
PY
echo "ok: a drop during play imports and the run goes on"
