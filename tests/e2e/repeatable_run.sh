#!/usr/bin/env bash
# One command, one run: a song with a backing track, started by a scripted tap at 3 s while its files
# may still be loading, played three times from a fresh start gives the same report, recording and
# picture byte for byte.
source "$(dirname "$0")/common.sh"
for i in 1 2 3; do
  rm -rf "$work/data"   # the same folder each time: its path is part of what the game logs and keeps
  play "run$i" "$work/data" backing_track 16 --autoplay --set first_time_tutorial=1 \
    --record-audio "$work/run$i.wav" --screenshot "$work/run$i.png"
done
python3 - "$work/run1.report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert any(s.get("step") == "started" for s in r["loading"]), r["loading"]
assert r["scene"] == "GamePlay", r["scene"]
PY
for i in 2 3; do
  for kind in report.json wav png; do
    cmp "$work/run1.$kind" "$work/run$i.$kind" || { echo "run $i differs from run 1 in its $kind"; exit 1; }
  done
done
