#!/usr/bin/env bash
# A data folder the game cannot write: built-in songs (notes and backing track) play from the
# game's own files, without a copy and without the server, the run ends normally, the player is
# told once at home that progress cannot be saved, and nothing lands in the folder.
# Usage: read_only_data.sh LANESONG ASSETS
# Root writes into a folder without write rights, so as root the folder is made immutable
# (chattr +i); where that is not allowed the test is skipped (exit 77).
set -euo pipefail
game="$1"
assets="$2"
work="$(mktemp -d)"
data="$work/data"
mkdir "$data"
if [ "$(id -u)" -eq 0 ]; then
  chattr +i "$data" 2>/dev/null || { echo "chattr +i is not allowed here: skipped"; rm -rf "$work"; exit 77; }
  trap 'chattr -i "$data"; rm -rf "$work"' EXIT
else
  chmod 555 "$data"
  trap 'chmod 755 "$data"; rm -rf "$work"' EXIT
fi
export ASAN_OPTIONS=detect_leaks=0

# Canon in D has a built-in note file and backing track; nobody taps, so the run ends at a miss.
"$game" --headless --offline --play 148 --seconds 30 --data-dir "$data" --assets "$assets" \
  --report "$work/play.json" 2>"$work/play.err"
python3 - "$work/play.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
requests = sorted((s["file"], s["source"]) for s in r["loading"] if s["step"] == "request")
assert requests == [("midi", "built-in"), ("mp3", "built-in")], r["loading"]
assert any(s["step"] == "started" for s in r["loading"]), r["loading"]
assert r["endReason"].startswith("missed"), r["endReason"]
PY

# At home the player hears of it once.
"$game" --headless --offline --exit-at-home --seconds 30 --set first_time_tutorial=1 --data-dir "$data" \
  --assets "$assets" 2>"$work/home.err"
told=$(grep -c "Told the player: Your progress cannot be saved" "$work/home.err" || true)
[ "$told" -eq 1 ] || { echo "the player was told $told times:"; tail -5 "$work/home.err"; exit 1; }

left=$(find "$data" -mindepth 1 | head -5)
[ -z "$left" ] || { echo "written into the read-only data folder: $left"; exit 1; }
