#!/usr/bin/env bash
# lanesong-tool catalogue and version-compare (note encryption: note_encryption.sh).
set -euo pipefail
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# catalogue: songs as JSON in field order, absent values null, finished as the catalogue does.
printf 'id\tsongName\tgenres\tlocation\tdurationPart\tspeedOnPart\r\n5\tOde\t\thot,classic,\t0;30;60\t1;1.2;1.5\r\n6\tCanon\n' \
  > "$dir/songs.txt"
"$tool" catalogue "$dir/songs.txt" > "$dir/songs.json"
python3 - "$dir/songs.json" <<'PY'
import json, sys
songs = json.load(open(sys.argv[1]))
assert len(songs) == 2, songs
keys = ["id", "songName", "author", "genres", "tag", "typeData", "typeValue", "location", "urlMidiFile",
        "urlSongFile", "tickPerTile", "theme", "durationPart", "speedOnPart", "SpeedOnpart", "DurationPart"]
assert list(songs[0].keys()) == keys, list(songs[0].keys())
ode, canon = songs
assert ode["genres"] == "other" and ode["author"] is None and ode["location"] == ["hot", "classic"], ode
assert ode["DurationPart"] == [0, 30, 60] and ode["SpeedOnpart"] == [1, 1.2, 1.5], ode
assert canon["tickPerTile"] == 48 and canon["DurationPart"] is None, canon
PY
if "$tool" catalogue "$dir/absent.txt" 2> "$dir/err"; then echo "missing file accepted"; exit 1; else rc=$?; fi
[ "$rc" -eq 2 ] && [ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "missing file: exit $rc"; cat "$dir/err"; exit 1; }

# version-compare prints -1, 0 or 1.
[ "$("$tool" version-compare 1.10 1.9)" = 1 ]
[ "$("$tool" version-compare 1.0 1.00)" = 0 ]
[ "$("$tool" version-compare 1.2 1.2.0)" = -1 ]
echo ok
