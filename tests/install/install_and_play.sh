#!/usr/bin/env bash
# cmake --install into a temporary prefix puts the game, the tool, the resources, the desktop entry,
# its icon and the manual page in place; the installed game, started from "/", plays a built-in song
# with the piano audible in its recording, and the tool finds the build settings; without its
# resources the game stops with one line and exit 2.
set -euo pipefail
cmake="$1" build="$2" suppressions="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
prefix="$work/usr"

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log"
for f in bin/lanesong bin/lanesong-tool bin/lanesong-tool-import share/lanesong/config/settings.json \
  share/lanesong/Piano/60.mp3 \
  share/applications/lanesong.desktop share/icons/hicolor/scalable/apps/lanesong.svg share/man/man6/lanesong.6.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ ! -e "$prefix/share/lanesong/desktop" ] || { echo "the desktop entry went into the resources too"; exit 1; }
# The manual lists every flag --help lists.
for flag in $("$prefix/bin/lanesong" --help | grep -o '^  --[a-z-]*'); do
  zcat "$prefix/share/man/man6/lanesong.6.gz" | grep -q -- "^\\\\fB${flag//-/\\\\-}" || { echo "manual misses $flag"; exit 1; }
done

cd /
"$prefix/bin/lanesong" --version | grep -qx 'lanesong [0-9.]*'
"$prefix/bin/lanesong" --headless --offline --play 31 --autoplay --seconds 12 --data-dir "$work/data" \
  --record-audio "$work/piano.wav" 2> "$work/play.log"
if grep -E '^\[(warning|error)\]' "$work/play.log"; then echo "the installed game complained"; exit 1; fi
# Twinkle's first notes are in the recording, and they are the piano's: the same run without the
# installed piano samples is silent. (RMS levels, 0..1.)
rms() { sox "$1" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'; }
mv "$prefix/share/lanesong/Piano" "$work/Piano"
"$prefix/bin/lanesong" --headless --offline --play 31 --autoplay --seconds 12 --data-dir "$work/data-without" \
  --record-audio "$work/without.wav" 2> /dev/null
mv "$work/Piano" "$prefix/share/lanesong/Piano"
python3 - "$(rms "$work/piano.wav")" "$(rms "$work/without.wav")" <<'PY'
import sys
piano, without = map(float, sys.argv[1:])
assert piano > 0.01, "no sound in the recording: RMS %g" % piano
assert without < piano / 100, "as loud without the piano samples: RMS %g against %g" % (without, piano)
PY
# The installed tool finds the note-file key in the installed build settings (Turkish March's built-in
# note file is an encrypted one).
"$prefix/bin/lanesong-tool" notes "$prefix/share/lanesong/Embed/93TurkishMarchMozart.mid" --ext .inc --count > /dev/null

mv "$prefix/share/lanesong" "$prefix/share/elsewhere"
set +e
"$prefix/bin/lanesong" --headless --frames 1 --data-dir "$work/data" > "$work/none.out" 2> "$work/none.log"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "without resources: exit $rc, not 2"; exit 1; }
[ "$(wc -l < "$work/none.log")" -eq 1 ] && grep -q "no game resources found" "$work/none.log" \
  || { echo "without resources, not one clear line:"; cat "$work/none.log"; exit 1; }
