#!/usr/bin/env bash
# lanesong-tool converts a plain note file without loading libcrypto or any sound, network or window
# library; an encrypted one loads libcrypto then. Its import command runs lanesong-tool-import from
# the tool's own folder, with the tool's arguments, output and exit code, and says so clearly when
# that program is missing.
set -euo pipefail
tool="$1" source="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
plain="$source/assets/Embed/14OdetoJoyBeethoven.mid"
encrypted="$source/assets/Embed/93TurkishMarchMozart.mid"

# The libraries a run opened, one name a line (the dynamic linker's own account).
opened() { LD_DEBUG=files LD_DEBUG_OUTPUT="$dir/ld" "$@" > /dev/null; cat "$dir"/ld.* | grep -o 'file=[^ ]*' | sort -u; rm -f "$dir"/ld.*; }

opened "$tool" notes "$plain" --count > "$dir/plain.libs"
if grep -E 'libcrypto|libssl|libcurl|libfluidsynth|libmp3lame|libSDL2|libmpg123|libav' "$dir/plain.libs"; then
  echo "a plain note file loaded the libraries above"; exit 1
fi
opened "$tool" notes "$encrypted" --ext .inc --count --assets "$source/assets" > "$dir/encrypted.libs"
grep -q 'libcrypto' "$dir/encrypted.libs" || { echo "an encrypted note file did not load libcrypto"; exit 1; }

# import through lanesong-tool-import: usage (exit 2), a refusal (exit 1) with its line on stdout.
set +e
"$tool" import > "$dir/out" 2> "$dir/err"; rc=$?
set -e
[ "$rc" -eq 2 ] && grep -q '^Usage: lanesong-tool import FILE|FOLDER' "$dir/err" || { echo "import without files: exit $rc"; cat "$dir/err"; exit 1; }
printf 'not a MIDI file' > "$dir/broken.mid"
set +e
"$tool" import "$dir/broken.mid" --data-dir "$dir/data" > "$dir/out" 2> "$dir/err"; rc=$?
set -e
[ "$rc" -eq 1 ] && grep -q "^refused $dir/broken.mid: " "$dir/out" || { echo "a broken file: exit $rc"; cat "$dir/out" "$dir/err"; exit 1; }

# The tool alone in a folder: one clear line, exit 1, nothing run from the current folder.
mkdir "$dir/alone" "$dir/cwd"
cp "$tool" "$dir/alone/lanesong-tool"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$dir" > "$dir/cwd/lanesong-tool-import"
chmod +x "$dir/cwd/lanesong-tool-import"
set +e
(cd "$dir/cwd" && "$dir/alone/lanesong-tool" import "$dir/broken.mid" > "$dir/out" 2> "$dir/err"); rc=$?
set -e
[ "$rc" -eq 1 ] && [ "$(wc -l < "$dir/err")" -eq 1 ] && grep -q "cannot run $dir/alone/lanesong-tool-import" "$dir/err" \
  || { echo "without lanesong-tool-import: exit $rc"; cat "$dir/err"; exit 1; }
[ ! -e "$dir/ran" ] || { echo "ran a program of the current folder"; exit 1; }
echo ok
