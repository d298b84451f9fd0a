#!/usr/bin/env bash
# Hostile command lines and outside files given to the game: each is refused with one line on
# stderr naming the flag and exit 2 (a file that reads but cannot be played: exit 1), never a
# crash or a hang, and nothing is written outside the data folder.
# Usage: hostile_command_line.sh LANESONG ASSETS NOTE_FILE_LIMIT_MIB
set -uo pipefail
game="$1"
assets="$2"
note_limit_mib="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
mkfifo "$work/fifo"
mkdir "$work/folder"
: >"$work/empty.mid"
head -c 20000 /dev/urandom >"$work/random.mid"
printf '<html>502</html>' >"$work/page.mp3"
printf '[{"t": 0.5, "type": "down", "pointer": 1e400}]' >"$work/bad-input.json"
python3 -c "print('[' * 100000)" >"$work/deep-input.json"
truncate -s $((note_limit_mib + 1))M "$work/huge.mid"
touch "$work/a-file"
note="$assets/Embed/14OdetoJoyBeethoven.mid"

failures=0
# expected-exit | expected stderr fragment | arguments...
# The work folder's own files, without the runs' data folders and output.
listing() { find "$work" -maxdepth 1 ! -name 'data-*' ! -name out ! -name err | sort; }

# check EXPECTED_EXIT STDERR_FRAGMENT ARGUMENT...
check() {
  local want="$1" fragment="$2"
  shift 2
  local data="$work/data-$RANDOM" before rc lines
  before="$(listing)"
  timeout 60 "$game" --headless --offline --seconds 2 --assets "$assets" --data-dir "$data" "$@" \
    >"$work/out" 2>"$work/err"
  rc=$?
  lines="$(grep -v '^\[' "$work/err" | grep -c .)"  # log lines start with "[level]"
  if [ "$rc" -ne "$want" ] || ! grep -qF -- "$fragment" "$work/err" || [ "$lines" -gt 1 ]; then
    echo "FAIL: $* -> exit $rc (want $want), stderr:"
    tail -5 "$work/err" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
  if [ "$(listing)" != "$before" ]; then
    echo "FAIL: $* wrote outside its data folder"
    failures=$((failures + 1))
  fi
  rm -rf "$data"
}

check 2 "--seconds" --seconds nan
check 2 "--seconds" --seconds inf
check 2 "--seconds" --seconds 1e308
check 2 "--seconds" --seconds -1
check 2 "--frames" --frames 1e3
check 2 "--parts" --play-file "$note" --parts "0;30" "1"
check 2 "--parts" --play-file "$note" --parts "0;30" "1;x"
check 2 "--parts" --play-file "$note" --parts "0;30" "1;0"
check 2 "--parts" --play-file "$note" --parts "0;30" "1;-1.5"
check 2 "--play" --play 99999
check 2 "--play" --play abc
check 2 "--tick-per-tile" --play-file "$note" --tick-per-tile -4
check 2 "--audio-buffer" --audio-buffer 0
check 2 "--play-file: $work/folder is a folder" --play-file "$work/folder"
check 2 "--play-file: /dev/zero is a device" --play-file /dev/zero
check 2 "--play-file: $work/fifo is a FIFO" --play-file "$work/fifo"
check 2 "larger than the $note_limit_mib MiB limit for note files" --play-file "$work/huge.mid"
check 2 "--play-file: No such file" --play-file "$work/missing.mid"
check 1 "cannot be played" --play-file "$work/empty.mid"
check 1 "cannot be played" --play-file "$work/random.mid"
check 2 "--input: input script: $work/fifo is a FIFO" --input "$work/fifo"
check 2 "--input" --input "$work/bad-input.json"
check 2 "nested deeper than 64 levels" --input "$work/deep-input.json"
check 2 "--assets" --assets "$work/folder"
check 2 "--data-dir $work/a-file/x cannot be created" --data-dir "$work/a-file/x"
check 2 "--data-dir needs a folder" --data-dir ""
# A backing track that cannot be used is logged and the notes play on without it.
check 0 "" --play-file "$note" --backing-track "$work/folder"
check 0 "" --play-file "$note" --backing-track /dev/zero
check 0 "" --play-file "$note" --backing-track "$work/page.mp3"

[ "$failures" -eq 0 ] || { echo "$failures hostile command lines were not refused cleanly"; exit 1; }
echo "every hostile command line was refused cleanly"
