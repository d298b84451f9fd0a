#!/usr/bin/env bash
# The game online, end to end: the real game headless against a real lanesong-server.
#   online.sh GAME SERVER ASSETS ARTEFACTS SOURCE_DIR sqlite|postgres
# Player A signs in as alice, plays and is put on song 49's board from her copy; plays better and
# sends the new best; device B signs in as alice too, takes the server's copy, and A, asked the
# same at its next start, declines and is signed out. Device C plays the day's challenge with
# empty fields and finds itself as "Anonymous" on its next visit. A token for bob cannot write
# alice's copy. With the server gone, B still plays, keeps its sign-in and sends nothing.
# Exit 77 (skipped) when no PostgreSQL cluster can be started here; KEEP_WORK=1 keeps the work folder.
set -euo pipefail
game="$1"
server="$2"
assets="$3"
artefacts="$4"
source_dir="$5"
database="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$artefacts"
work=$(mktemp -d)
# Beside the work folder, not in it: the cluster's owner (postgres, when run as root) must reach it.
pg="/tmp/lanesong-pg-e2e-$$"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
cleanup() {
  stop_server
  [ "$database" = postgres ] && "$source_dir/scripts/pg-temp" stop "$pg" >/dev/null 2>&1
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
setting() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$assets/config/settings.json" "$1"; }
app_id="$(setting backendAppId)"
client_key="$(setting backendClientKey)"

case "$database" in
  sqlite) db="sqlite:$work/lanesong.db" ;;
  postgres)
    if ! db=$("$source_dir/scripts/pg-temp" start "$pg" 2>"$work/pg-temp.log"); then
      echo "skipped: no PostgreSQL cluster here ($(tail -n 1 "$work/pg-temp.log"))"
      exit 77
    fi
    ;;
  *) echo "online.sh: the database is sqlite or postgres" >&2; exit 2 ;;
esac

# 1. The server, with the catalogue and song files the game would download, and today's challenge on song 49.
mkdir -p "$work/content/data/Configs/mw4" "$work/content/data/Songs"
cp "$assets/Embed/songlist_global_v2.txt" "$work/content/data/Configs/mw4/"
find "$assets/Embed" -maxdepth 1 -type f \( -name '*.mid' -o -name '*.mp3' \) -exec cp {} "$work/content/data/Songs/" \;
mkfifo "$work/server.out"
"$server" --db "$db" --key-file "$work/token.key" --port 0 --dev-idp --app-id "$app_id" --client-key "$client_key" \
  --challenge-songs 49 --content "$work/content" >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
read -r first_line <"$work/server.out"
base="${first_line#listening on }"
base="${base%/}"
[[ "$base" == http://127.0.0.1:* ]] || { echo "the server did not start: $first_line $(cat "$work/server.log")" >&2; exit 1; }
python3 - "$assets/config/settings.json" "$work/online.json" "$base" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
base = sys.argv[3]
for key in ("contentServer", "coverServer", "backendServer"):
    settings[key] = base
settings["scoreServer"] = base + "/score/"
settings["identityServer"] = base + "/idp/"
json.dump(settings, open(sys.argv[2], "w"), indent=2)
PY

# Input scripts in window pixels (inputs.py): song 49 from home, a press on an empty lane at MISS
# seconds, then "Skip" on the continue screen (the result shows within 9 s of the miss); or the challenge's button, the popup's, a start and a miss.
script() {
  python3 - "$here" "$work/$1.json" "$1" "${2:-0}" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from inputs import Script
s, kind, miss = Script(), sys.argv[3], float(sys.argv[4])
if kind.startswith("miss"):
    s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
    s.start(3.0)
    s.empty_lane_miss(miss)
    # Skip shows once the continue ring is half gone: 3.5 s after the miss, or after a free revive's ring too.
    s.click(miss + 5.0, "ContinueCanvas/Skip")
    s.click(miss + 8.0, "ContinueCanvas/Skip")
elif kind == "challenge":
    s.click(2.0, "Challenge/Play")
    s.click(3.0, "PopUpChallenge/Panel/Challenge")
    s.start(5.0)
    s.empty_lane_miss(10.0)
json.dump(s.events, open(sys.argv[2], "w"))
PY
}
script miss10 10
script miss75 75
script challenge

# run NAME DATA SECONDS [args]: the game, headless, on the settings above.
run() {
  local name="$1" data="$2" seconds="$3"
  shift 3
  "$game" --headless --seed 3 --assets "$assets" --config "$work/online.json" --data-dir "$data" \
    --set first_time_tutorial=1 --autoplay --seconds "$seconds" --report "$work/$name.report.json" "$@" 2>"$work/$name.log" ||
    { echo "$name: the game failed ($?); its log:" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
}
# function NAME JSON: a cloud function called as the game calls it; prints "STATUS BODY".
function_call() {
  python3 - "$base" "$app_id" "$client_key" "$1" "$2" <<'PY'
import json, sys, urllib.error, urllib.request
base, app, key, name, body = sys.argv[1:]
request = urllib.request.Request(base + "/functions/" + name, data=body.encode(), method="POST",
                                 headers={"Content-Type": "application/json", "X-Application-Id": app, "X-Client-Key": key})
try:
    with urllib.request.urlopen(request, timeout=10) as reply:
        print(reply.status, reply.read().decode())
except urllib.error.HTTPError as refusal:
    print(refusal.code, refusal.read().decode())
PY
}
token_for() {
  curl -sS --fail -X POST -H 'Content-Type: application/json' -d "{\"account\":\"$1\"}" "$base/idp/signin" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["access_token"])'
}
board49() { function_call GetEachSongRanking '{"song_id":49}'; }
check() { python3 -c "$1" "${@:2}"; }
calls='
import json, sys
def report(name): return json.load(open(sys.argv[1] + "/" + name + ".report.json"))
def calls(r): return [(c["function"], c["status"]) for c in r["backendCalls"]]
def record(folder): return json.load(open(sys.argv[1] + "/" + folder + "/USERDATA_PROFILE"))["data"]
'

# 2. A signs in as alice and plays: "Login" makes her copy, the end sends it; her best is on the board.
run a1 "$work/a" 21 --dev-account alice --sign-in --input "$work/miss10.json"
board49 >"$work/board-a1.txt"
check "$calls"'
r = report("a1")
assert calls(r)[0] == ("Login", 200) and calls(r)[-1] == ("UpdateUserData", 200), calls(r)
assert "SongScoreUpdate" not in [f for f, _ in calls(r)], "a first play is no new best"
assert r["account"]["IsLogin"] and r["account"]["facebook_id"], r["account"]
[result] = r["result"]
status, body = open(sys.argv[1] + "/board-a1.txt").read().split(" ", 1)
board = json.loads(body)["data"]
assert status == "200" and [(e["facebook_name"], e["score"]) for e in board] == [("alice", result["score"])], board
' "$work"

# 3. A again, the miss in lap 2: a new best, sent and on the board.
run a2 "$work/a" 86 --input "$work/miss75.json"
board49 >"$work/board-a2.txt"
check "$calls"'
r, first = report("a2"), report("a1")["result"][0]
assert ("Login", 200) in calls(r) and ("SongScoreUpdate", 200) in calls(r) and calls(r)[-1] == ("UpdateUserData", 200), calls(r)
assert not r.get("popups"), r.get("popups")
[result] = r["result"]
assert result["score"] > first["score"] and result["best"] == "NEW BEST: %d" % result["score"], result
board = json.loads(open(sys.argv[1] + "/board-a2.txt").read().split(" ", 1)[1])["data"]
assert [(e["facebook_name"], e["score"]) for e in board] == [("alice", result["score"])], board
' "$work"

# 4. B signs in as alice: asked, it takes the server copy (A's diamonds and best), and its update is stored.
run b1 "$work/b" 6 --dev-account alice --sign-in --answer-confirm yes
check "$calls"'
r, a = report("b1"), record("a")
assert [p["message"] for p in r["popups"]] == ["You have a acount in server.Do you want got it!!"], r["popups"]
assert r["account"]["IsLogin"] and r["account"]["diamond"] == a["diamond"], (r["account"], a["diamond"])
assert calls(r)[-1] == ("UpdateUserData", 200), calls(r)
assert [s["score"] for s in record("b")["song_data"]] == [s["score"] for s in a["song_data"]]
' "$work"

# 5. A starts again and links by itself; asked, it declines: signed out, its record as it was, nothing sent.
cp "$work/a/USERDATA_PROFILE" "$work/a-before.json"
run a3 "$work/a" 6 --answer-confirm no
check "$calls"'
r = report("a3")
assert calls(r) == [("Login", 200)], calls(r)
assert len(r["popups"]) == 1 and not r["account"]["IsLogin"], (r["popups"], r["account"])
before, after = json.load(open(sys.argv[1] + "/a-before.json"))["data"], record("a")
assert (after["diamond"], after["song_data"]) == (before["diamond"], before["song_data"]), (before, after)
' "$work"

# 6. B's screens of song 49's board and the global board list alice (and so does the server's global board); C
# plays the challenge with empty fields and sees itself as "Anonymous".
run b-song "$work/b" 4 --open LeaderboardEachSong:49
run b-global "$work/b" 4 --open Leaderboard
check "$calls"'
def shown(name, screen):
    return [row["name"] for board in report(name)["leaderboards"] if board["screen"] == screen for row in board["rows"]]
assert "alice" in shown("b-song", "LeaderboardEachSong"), report("b-song")["leaderboards"]
assert "alice" in shown("b-global", "Leaderboard"), report("b-global")["leaderboards"]
' "$work"
function_call GetGlobalRanking '{"skip_index":0,"limit":100,"total_ranking":0}' >"$work/global.txt"
run c1 "$work/c" 30 --open Challenge --input "$work/challenge.json"
run c2 "$work/c" 3 --open Challenge
check "$calls"'
status, body = open(sys.argv[1] + "/global.txt").read().split(" ", 1)
assert status == "200" and "alice" in [e["facebook_name"] for e in json.loads(body)["data"]], body
first, second = report("c1"), report("c2")
requests = [(c["path"], c["status"]) for c in first["scoreServerCalls"]]
assert requests == [("challengelist", 200), ("addme", 200)], requests
[shown] = first["challenge"]
assert shown["song"] == 49 and shown["me"] is None, shown
[result] = first["result"]
assert result["songId"] == 49 and not result["replayShown"], result
[shown] = second["challenge"]
assert shown["me"] == {"rank": "1", "text": "Anonymous: %d" % result["score"]}, shown
assert [(row["name"], row["sub"]) for row in shown["rows"]] == [("Anonymous", "Let'"'"'s play...")], shown["rows"]
' "$work"
"$game" --headless --assets "$assets" --config "$work/online.json" --data-dir "$work/c" --open Challenge \
  --seconds 2 --screenshot "$artefacts/challenge-$database.png" 2>/dev/null

# 7. A token for bob cannot write alice's copy.
alice="$(token_for alice)"
bob="$(token_for bob)"
login_body() {
  python3 -c 'import json,sys; print(json.dumps({"user_data_raw": json.dumps(json.load(open(sys.argv[1]))["data"]), "access_token": sys.argv[2]}))' \
    "$work/b/USERDATA_PROFILE" "$1"
}
function_call Login "$(login_body "$alice")" >"$work/copy-before.txt"
function_call UpdateUserData "$(login_body "$bob")" >"$work/bob.txt"
function_call Login "$(login_body "$alice")" >"$work/copy-after.txt"
check '
import json, sys
status, _ = open(sys.argv[1] + "/bob.txt").read().split(" ", 1)
assert status == "403", status
copies = [json.loads(open(sys.argv[1] + "/copy-%s.txt" % when).read().split(" ", 1)[1])["data"] for when in ("before", "after")]
assert copies[0] == copies[1], copies
' "$work"

# 8. The server stopped: B plays all the same; "Login" fails, nothing else is sent, the sign-in stays.
stop_server
cp "$work/b/USERDATA_PROFILE" "$work/b-before.json"
run b2 "$work/b" 21 --input "$work/miss10.json"
check "$calls"'
r = report("b2")
assert calls(r) == [("Login", 0)], calls(r)
assert len(r["result"]) == 1, r["result"]
before, after = json.load(open(sys.argv[1] + "/b-before.json"))["data"], record("b")
assert after["facebook_id"] == before["facebook_id"] and r["account"]["IsLogin"], (before["facebook_id"], r["account"])
assert after["profile"] == before["profile"], (before["profile"], after["profile"])
' "$work"
echo "online end to end on $database: passed"
