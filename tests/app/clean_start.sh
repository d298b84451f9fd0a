#!/usr/bin/env bash
# A normal start complains about nothing: a first start (no saves, no content server to reach) plays
# the tutorial song, a second one on the same saves opens the home screen and its song tabs, and
# neither writes a warning or an error. The resources are found without --assets.
set -euo pipefail
game="$1" suppressions="$2"
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$game" --headless --seconds 6 --data-dir "$dir/data" --report "$dir/first.json" 2> "$dir/first.log"
"$game" --headless --seconds 3 --data-dir "$dir/data" --set first_time_tutorial=1 --report "$dir/home.json" \
  2> "$dir/home.log"
for run in first home; do
  if grep -E '^\[(warning|error)\]' "$dir/$run.log"; then echo "the $run start complained (above)"; exit 1; fi
done
python3 - "$dir/first.json" "$dir/home.json" <<'PY'
import json, sys
first, home = (json.load(open(p)) for p in sys.argv[1:])
assert first["scene"] == "GamePlay" and any(s.get("step") == "started" for s in first["loading"]), first
assert home["scene"] != "GamePlay", home
PY
