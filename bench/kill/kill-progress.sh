#!/usr/bin/env bash
# The long kill check: 200 random kills of the game while it buys songs and credits finished runs
# (the suite runs a dozen). After each, the record must read and hold every purchase with its
# payment and every run's score with its reward, or neither.
# Usage: bench/kill/kill-progress.sh [BUILD_DIR] [ROUNDS]   (default build/dev, 200)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
rounds="${2:-200}"
binary="$build/tests/session/services/test_session_services"
[ -x "$binary" ] || { echo "kill-progress: build the tests first ($binary is missing)" >&2; exit 2; }
LANESONG_KILL_ROUNDS="$rounds" "$binary" --gtest_filter='KillDuringProgressTest.*'
