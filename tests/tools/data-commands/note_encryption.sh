#!/usr/bin/env bash
# lanesong-tool encrypt-notes and decrypt-notes on a MIDI file of the shared test data.
set -euo pipefail
tool="$1" source="$2" testdata="$3"
source "$(dirname "$0")/../../support/testdata.sh"
require_testdata "$testdata/midi"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# encrypt-notes / decrypt-notes: the bytes come back followed by the zero padding.
# sed reads the whole list (head would stop early and fail the pipeline with SIGPIPE under pipefail).
midi=$(find "$testdata/midi" -name '*.mid' | sort | sed -n 1p)
"$tool" encrypt-notes "$midi" "$dir/song.inc" --assets "$source/assets"
"$tool" decrypt-notes "$dir/song.inc" "$dir/song.mid" --assets "$source/assets"
python3 - "$midi" "$dir/song.inc" "$dir/song.mid" <<'PY'
import sys
original, encrypted, decrypted = (open(p, "rb").read() for p in sys.argv[1:])
padded = len(original) + (-len(original)) % 16
assert len(encrypted) == padded and encrypted[:16] != original[:16], (len(encrypted), padded)
assert decrypted == original + b"\0" * (padded - len(original))
PY
echo ok
