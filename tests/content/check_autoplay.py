#!/usr/bin/env python3
"""Every built-in song, played headless from the catalogue with tiles tapping themselves, completes one lap
without a miss and taps every tile of its sequence.

  check_autoplay.py --assets DIR --game LANESONG --tool LANESONG_TOOL --artefacts DIR [--only ID]

Each song runs offline as a first-ever game (a fresh data folder), which ends after its one lap. The recordings
of one piano song and one backing-track song are kept in the artefacts folder.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

CATALOGUE = "Embed/songlist_global_v2.txt"
KEPT = {31: "autoplay-piano.wav", 154: "autoplay-backing-track.wav"}
# Game seconds after which a run counts as stuck: the longest song (3 minutes), its lead-in and some slack.
TIME_LIMIT = 200.0


def cache_stem(song):
    key = f"{song['id']}_{song['songName']}_{song['author']}"
    return "".join(c for c in key if c.isascii() and c.isalnum())


def run(args):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    return subprocess.run(args, capture_output=True, text=True, env=env)


def group_count(args, song):
    command = [args.tool, "notes", str(args.assets / "Embed" / f"{cache_stem(song)}.mid"),
               "--ext", Path(song["urlMidiFile"]).suffix, "--tick-per-tile", str(song["tickPerTile"]),
               "--assets", str(args.assets), "--count"]
    if song["urlSongFile"]:
        command.append("--backing-track")
    return json.loads(run(command).stdout)["groupCount"]


def heard(recording):
    """Whether a WAV recording (any sample format) holds anything but digital silence."""
    data = recording.read_bytes()
    start = data.find(b"data", 12)
    return start > 0 and any(data[start + 8:])


def play(args, song, scratch):
    report = scratch / f"{song['id']}.json"
    command = [args.game, "--headless", "--offline", "--play", str(song["id"]), "--autoplay",
               "--data-dir", str(scratch / f"data{song['id']}"), "--assets", str(args.assets),
               "--seconds", str(TIME_LIMIT), "--report", str(report)]
    recording = args.artefacts / KEPT[song["id"]] if song["id"] in KEPT else None
    if recording:
        command += ["--record-audio", str(recording)]
    result = run(command)
    if result.returncode != 0:
        return f"lanesong exited {result.returncode}: {result.stderr.strip()[-400:]}"
    r = json.loads(report.read_text())
    if r.get("endReason") != "finished":
        return f"did not finish its lap: {r.get('endReason')}"
    tapped, groups = r["session"]["totalTile"], group_count(args, song)
    if tapped != groups:
        return f"{tapped} tiles tapped of {groups}"
    if recording and not (recording.is_file() and heard(recording)):
        return f"no sound recorded in {recording}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--artefacts", type=Path, required=True)
    parser.add_argument("--only", type=int, help="play only the song with this id")
    args = parser.parse_args()
    args.artefacts.mkdir(parents=True, exist_ok=True)
    songs = json.loads(run([args.tool, "catalogue", str(args.assets / CATALOGUE)]).stdout)
    problems = 0
    with tempfile.TemporaryDirectory() as scratch:
        for song in songs:
            if args.only is not None and song["id"] != args.only:
                continue
            problem = play(args, song, Path(scratch))
            if problem:
                problems += 1
                print(f"FAIL: song {song['id']} {song['songName']}: {problem}")
            else:
                print(f"ok: song {song['id']} {song['songName']}: one lap, every tile, no miss")
                if song["id"] in KEPT:
                    print(f"recording kept: {args.artefacts / KEPT[song['id']]}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
