# Shared by the end-to-end scripts: run GAME ASSETS ARTEFACTS; `play NAME DATA SCENARIO SECONDS [args]`.
set -euo pipefail
game="$1"
assets="$2"
artefacts="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$artefacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Leak checks stay on for the game; only fontconfig's process-wide cache is set aside (see the file).
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

play() {
  local name="$1" data="$2" scenario="$3" seconds="$4"
  shift 4
  local input=()
  if [ "$scenario" != none ]; then
    python3 "$here/inputs.py" "$scenario" "$work/$name.json"
    input=(--input "$work/$name.json")
  fi
  "$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$data" --seconds "$seconds" \
    --report "$work/$name.report.json" "${input[@]}" "$@" 2> "$work/$name.log"
}
