#!/usr/bin/env bash
# Start-up as a player meets it: offline straight to a usable home, the home in Vietnamese, bad
# --lang and --now refused, a configuration fetched from a loopback server (applied, cached, used
# offline the next time), a configuration whose text value lacks its quotes (nothing changes, no
# 5 s wait), and three reminders when the game goes to the background.
source "$(dirname "$0")/common.sh"

start() {  # NAME DATA [args]: one headless start that ends on the first usable home frame
  local name="$1" data="$2"
  shift 2
  "$game" --headless --seed 3 --assets "$assets" --data-dir "$data" --set first_time_tutorial=1 --exit-at-home \
    --report "$work/$name.report.json" "$@" 2> "$work/$name.log"
}

start offline "$work/offline" --offline
python3 - "$work/offline.report.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["startup"]
assert s["configSource"] == "shipped" and s["initCompleted"] is False, s
assert s["fetchTimedOut"] is False and s["fetchSeconds"] < 0.1, s
assert s["analyticsFrame"] <= s["servicesFrame"] <= s["localizationFrame"] <= s["notificationsFrame"] < s["homeFrame"], s
assert s["tableSource"] == "shipped", s
PY

start vietnamese "$work/vi" --offline --lang Vietnamese --screenshot "$artefacts/home-vi.png"
python3 - "$work/vietnamese.report.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["startup"]
assert s["language"] == "Vietnamese", s
PY

for bad in "--lang Klingon" "--now 2027-13-01T10:00" "--now tomorrow"; do
  set +e
  # shellcheck disable=SC2086
  "$game" --headless --frames 1 $bad > "$work/bad.out" 2> "$work/bad.err"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "$bad: exit $rc"; exit 1; }
  [ "$(wc -l < "$work/bad.err")" -eq 1 ] || { echo "$bad:"; cat "$work/bad.err"; exit 1; }
done

# A configuration server on a free loopback port, serving whatever file the test puts in place.
mkdir -p "$work/site/config"
python3 - "$work/site" "$work/port" <<'PY' &
import http.server, os, sys, functools
root, port_file = sys.argv[1], sys.argv[2]
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=root)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(port_file + ".tmp", "w").write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
PY
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")
python3 - "$assets/config/settings.json" "$work/settings.json" "$port" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
base = "http://127.0.0.1:" + sys.argv[3]
s.update(contentServer=base, backendServer=base, scoreServer=base, remoteConfigUrl=base + "/config/remote")
json.dump(s, open(sys.argv[2], "w"))
PY
cat > "$work/site/config/remote" <<'JSON'
{"parameters": [{"key": "maxContinueCount", "value": "3"}, {"key": "notificationTexts", "value": "[\"31\"]"}]}
JSON
data="$work/online"
start online "$data" --config "$work/settings.json"
python3 - "$work/online.report.json" "$data" <<'PY'
import json, os, sys
s = json.load(open(sys.argv[1]))["startup"]
assert s["configSource"] == "online" and s["initCompleted"] is True, s
assert s["fetchTimedOut"] is False and s["fetchSeconds"] < 5, s
assert os.path.exists(os.path.join(sys.argv[2], "remote_config.txt"))
PY
grep -q -- "-----> IsEnableAds: True" "$work/online.log"

start cached "$data" --offline
python3 - "$work/cached.report.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["startup"]
assert s["configSource"] == "cache" and s["initCompleted"] is False, s
PY

# A text value without its quotes: the built text is not JSON, so record and cache stay.
cp "$data/remote_config.txt" "$work/cache.before"
cat > "$work/site/config/remote" <<'JSON'
{"parameters": [{"key": "localizeUrl", "value": "http://127.0.0.1:1/table.txt"}]}
JSON
start bare "$data" --config "$work/settings.json"
cmp "$data/remote_config.txt" "$work/cache.before"
python3 - "$work/bare.report.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["startup"]
assert s["configSource"] == "cache" and s["initCompleted"] is False, s
assert s["fetchTimedOut"] is False and s["fetchSeconds"] < 2, s
PY

# Going to the background schedules the three reminders.
cat > "$work/pause.json" <<'JSON'
[{"t": 0.5, "type": "pause", "paused": true}]
JSON
"$game" --headless --offline --seed 3 --assets "$assets" --data-dir "$work/offline" --seconds 1 \
  --now 2027-01-04T18:00 --input "$work/pause.json" --report "$work/pause.report.json" 2> "$work/pause.log"
python3 - "$work/pause.report.json" <<'PY'
import json, sys
n = json.load(open(sys.argv[1]))["notifications"]
assert [x["fireTime"] for x in n] == ["2027-01-05T19:00", "2027-01-07T19:00", "2027-01-11T19:00"], n
assert all(x["title"] == "Lanesong" for x in n) and n[0]["content"] == "Your piano misses you!", n
PY
echo "startup: all checks passed"
