#!/usr/bin/env bash
# --list-ui prints the home screen's clickable paths, and every one of them is a path an --input
# click reaches (the input player warns "nothing to click at PATH" otherwise).
set -euo pipefail
game="$1" suppressions="$2"
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
common=(--headless --offline --set first_time_tutorial=1)
"$game" "${common[@]}" --list-ui 2 --data-dir "$dir/listed" > "$dir/paths" 2> /dev/null
for expected in Menu/Bottom/Songlist Songlist/Tabs/piano Songlist/Lists/hot/Content/Song49/Card/Unlock/Play; do
  grep -qx "$expected" "$dir/paths" || { echo "not listed: $expected"; cat "$dir/paths"; exit 1; }
done
# Each path clicked on a fresh start of its own, at the moment it was listed.
while read -r path; do
  printf '[{"t": 2.0, "type": "click", "path": "%s"}]' "$path" > "$dir/click.json"
  rm -rf "$dir/data"
  "$game" "${common[@]}" --seconds 2.1 --input "$dir/click.json" --data-dir "$dir/data" 2> "$dir/log"
  if grep -q "nothing to click" "$dir/log"; then echo "listed but not clickable: $path"; exit 1; fi
done < "$dir/paths"
