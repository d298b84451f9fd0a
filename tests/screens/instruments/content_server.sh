# Sourced by the instrument scripts: `serve_packs SERVER WORK` starts lanesong-server on a free port
# with the test strings pack under WORK/content, logs its requests to WORK/server.log, points the
# game at it (LANESONG_SETTING_contentServer) and stops it when the script exits (which also
# removes WORK).
serve_packs() {
  local server="$1" work="$2"
  mkdir -p "$work/content/data/Samples"
  cp "$src/tests/data/instruments/Strings.zip" "$work/content/data/Samples/"
  "$server" --db "sqlite:$work/server.db" --port 0 --content "$work/content" > "$work/server.out" 2> "$work/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do grep -q '^listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
  local address
  address=$(sed -n 's|^listening on \(http://[^/]*\)/.*|\1|p' "$work/server.out")
  [ -n "$address" ] || { echo "the content server did not start"; cat "$work/server.log"; exit 1; }
  export LANESONG_SETTING_contentServer="$address"
}
