#!/usr/bin/env bash
# Home, play, continue and result screens at five window sizes (phones upright at two densities, a
# tablet, two landscape windows), shot headless and compared with the pictures in reference/
# (lanesong-picture-compare: each channel within a small tolerance; a difference picture beside a
# shot that differs). The shots stay in OUT. LANESONG_UPDATE_PICTURES=1 writes the shots as the new
# references instead (look at them first).
# Usage: reference_pictures.sh LANESONG COMPARE SOURCE_DIR OUT_DIR
set -euo pipefail
game="$1"; compare="$2"; src="$3"; out="$4"
here="$src/tests/screens/pictures"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$src/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Frames of one scripted run (tests/e2e/inputs.py picture_run): home before the first click, the
# run 4 s after its start, the continue screen after the miss at 8 s, the result after "No, thanks".
shots="home@50 play@420 continue@600 result@900"
failed=0
for size in 540x960 1080x1920 960x540 1280x720 800x1280; do
  python3 "$src/tests/e2e/inputs.py" picture_run "$work/run.json" "$size"
  for shot in $shots; do
    name="${shot%@*}_$size.png"; frame="${shot#*@}"
    rm -rf "$work/data"
    "$game" --headless --offline --seed 3 --assets "$src/assets" --data-dir "$work/data" --autoplay \
      --set first_time_tutorial=1 --input "$work/run.json" --window-size "$size" \
      --frames $((frame + 1)) --screenshot "$out/$name@$frame" >"$work/run.log" 2>&1 ||
      { cat "$work/run.log"; exit 1; }
    "$compare" "$out/$name" "$here/reference/$name" || failed=1
  done
done
exit $failed
