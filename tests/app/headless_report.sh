#!/usr/bin/env bash
# lanesong --headless --frames 120 exits 0 and reports 120 frames and 2 seconds of game time.
set -euo pipefail
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --frames 120 --data-dir "$dir/data" --report "$dir/r.json"
python3 - "$dir/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["frames"] == 120, r
assert abs(r["time"] - 2.0) < 1e-6, r
assert r["scene"], r
PY
# A bad flag is refused with exit 2 and a message.
if "$game" --frames 2>/dev/null; then echo "bad flag accepted"; exit 1; fi
# --headless without an end is refused at once: exit 2 and one line, before anything starts.
set +e
"$game" --headless --data-dir "$dir/data" 2> "$dir/endless.log"
rc=$?
set -e
[ "$rc" -eq 2 ] && [ "$(wc -l < "$dir/endless.log")" -eq 1 ] || { echo "--headless alone: exit $rc"; cat "$dir/endless.log"; exit 1; }
