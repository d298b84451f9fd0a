#!/usr/bin/env bash
# The leaderboards against a real lanesong-server (SQLite, its own sign-in service): alice signs in
# from the game, alice and bob have bests on song 49, and a signed-out player opens the song's
# board from its cell and the global board from the bottom bar; alice sees bob among her friends.
# Run: online_boards.sh GAME SERVER ASSETS ARTEFACTS
set -euo pipefail
game="$1" server="$2" assets="$3" artefacts="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$artefacts"
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export LSAN_OPTIONS="suppressions=$here/../../e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

setting() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$assets/config/settings.json" "$1"; }
app_id="$(setting backendAppId)"
client_key="$(setting backendClientKey)"

"$server" --db "sqlite:$work/server.db" --port 0 --dev-idp --app-id "$app_id" --client-key "$client_key" \
  > "$work/server.out" 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 200); do  # waiting on a child's first line, not timing anything
  grep -q "^listening on" "$work/server.out" 2>/dev/null && break
  sleep 0.05
done
base=$(sed -n 's|^listening on \(http://127.0.0.1:[0-9]*\)/.*|\1|p' "$work/server.out")
[ -n "$base" ] || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

# The game's settings aimed at this server.
python3 - "$assets/config/settings.json" "$work/online.json" "$base" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
for key, value in settings.items():
    if isinstance(value, str):
        settings[key] = value.replace("http://127.0.0.1:8080", sys.argv[3])
json.dump(settings, open(sys.argv[2], "w"))
PY

run() {  # NAME DATA SECONDS [args]
  local name="$1" data="$2" seconds="$3"
  shift 3
  "$game" --headless --seed 3 --assets "$assets" --config "$work/online.json" --data-dir "$data" \
    --set first_time_tutorial=1 --seconds "$seconds" --report "$work/$name.report.json" "$@" 2> "$work/$name.log" \
    || { echo "$name failed:"; tail -20 "$work/$name.log"; exit 1; }
}
click() {  # OUT.json T PATH [T PATH ...]
  python3 -c 'import json,sys; a=sys.argv[2:]; json.dump([{"t":float(a[i]),"type":"click","path":a[i+1]} for i in range(0,len(a),2)], open(sys.argv[1],"w"))' "$@"
}

# alice links her record from the game; bob has an account and no record.
run alice "$work/alice" 6 --dev-account alice --sign-in
python3 - "$work/alice.report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["account"]["IsLogin"] is True, r["account"]
calls = {c["function"]: c for c in r["backendCalls"]}
assert calls["Login"]["status"] == 200 and calls["UpdateUserData"]["status"] == 200, r["backendCalls"]
PY

best() {  # ACCOUNT SCORE EXP: the best a run of that account sends
  local signin token id
  signin=$(curl -sf -X POST "$base/idp/signin" -d "{\"account\":\"$1\"}")
  token=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["access_token"])' "$signin")
  id=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$signin")
  python3 - "$id" "$1" "$2" "$3" "$token" > "$work/best.json" <<'PY'
import json, sys
id, name, score, exp, token = sys.argv[1:]
profile = {"exp": int(exp), "facebook_id": id, "facebook_name": name, "score": int(score), "isVip": 0}
print(json.dumps({"song_id": 49, "profile": json.dumps(profile), "access_token": token}))
PY
  curl -sf -X POST "$base/functions/SongScoreUpdate" -H "X-Application-Id: $app_id" -H "X-Client-Key: $client_key" \
    -H "Content-Type: application/json" --data @"$work/best.json" > /dev/null
}
best alice 321 420
best bob 500 0

# A signed-out player: the song's board from its cell, the global board from the bottom bar.
click "$work/song.json" 3 "Songlist/Lists/hot/Content/Song49/Card/Leaderboard"
run song "$work/viewer" 6 --input "$work/song.json" --screenshot "$artefacts/leaderboard-song.png"
click "$work/global.json" 3 "Menu/Bottom/Leaderboard"
run global "$work/viewer" 6 --input "$work/global.json" --screenshot "$artefacts/leaderboard-global.png"
# alice's friends: every other account of the sign-in service.
click "$work/friends.json" 3 "Menu/Bottom/Leaderboard" 4.5 "Leaderboard/Friends"
run friends "$work/alice" 7 --dev-account alice --input "$work/friends.json" \
  --screenshot "$artefacts/leaderboard-friends.png"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
def boards(name):
    return json.load(open(f"{work}/{name}.report.json")).get("leaderboards", [])
song = boards("song")
assert song and song[-1]["screen"] == "LeaderboardEachSong" and song[-1]["song_id"] == 49, song
assert [(r["rank"], r["name"], r["score"]) for r in song[-1]["rows"]] == [(1, "bob", 500), (2, "alice", 321)], song
glob = boards("global")
assert glob and glob[-1]["screen"] == "Leaderboard", glob
assert "alice" in [r["name"] for r in glob[-1]["rows"]], glob
friends = boards("friends")
assert any(f.get("list") == "friends" and [r["name"] for r in f["rows"]] == ["bob"] for f in friends), friends
PY
echo "boards as expected; pictures in $artefacts"
