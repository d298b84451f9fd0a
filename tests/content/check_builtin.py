#!/usr/bin/env python3
"""Checks the built-in songs as the game will meet them.

  check_builtin.py --assets DIR --tool LANESONG_TOOL

The catalogue read by `lanesong-tool catalogue`, every note file converted and grouped by `lanesong-tool notes`,
the built-in files under each song's cache names, covers and genre pictures, and every backing track decoded
with mpg123 to see that its music starts with its first tile.
"""
import argparse
import array
import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

CATALOGUE = "Embed/songlist_global_v2.txt"
# The built-in "hot" tab of the remote configuration, in its order.
HOT_IDS = [49, 148, 31, 93, 14, 144, 26, 153, 16, 154, 17, 147, 22, 156, 43, 9, 27, 35, 40, 44, 46, 106, 141,
           142, 112, 104, 105, 133]
# Fastest tile rate at lap 1 that each level asks of a player (distinct tile rows per second).
LEVEL_RATES = {"easy": 3.0, "medium": 5.0, "hard": 8.0}
MIN_GROUPS = 60
SHIPPED_LIMIT = 30 * 1024 * 1024
START_TOLERANCE = 0.030   # seconds between a backing track's first tile and its first sound
SILENCE = 300             # 16-bit sample level below which the decoded track counts as silent

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def cache_stem(song):
    key = f"{song['id']}_{song['songName']}_{song['author']}"
    return "".join(c for c in key if c.isascii() and c.isalnum())


def run_tool(tool, args):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    result = subprocess.run([tool] + args, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise RuntimeError(f"lanesong-tool {' '.join(args)}: {result.stderr.strip()}")
    return json.loads(result.stdout)


def check_catalogue(songs):
    ids = [s["id"] for s in songs]
    if len(songs) < 16:
        fail(f"{len(songs)} songs, fewer than 16")
    if len(set(ids)) != len(ids):
        fail("song ids repeat")
    if not set(ids) <= set(HOT_IDS):
        fail("song ids are not all from the hot tab")
    if songs[0]["typeData"] != "free" or songs[0]["tag"] != "easy":
        fail("the first song (the tutorial) is not a free, easy song")
    diamond_prices = {s["typeValue"] for s in songs if s["typeData"] == "diamond"}
    if len(diamond_prices) < 3:
        fail(f"diamond songs at {len(diamond_prices)} different prices, fewer than 3")
    if sum(s["typeData"] == "ads" for s in songs) < 2:
        fail("fewer than 2 songs unlocked by ads")
    formats = [Path(s["urlMidiFile"]).suffix for s in songs]
    if formats.count(".inc") < 2 or formats.count(".json") < 2 or formats.count(".mid") < len(songs) // 2:
        fail(f"note file formats {sorted(formats)}: need mostly .mid, 2 .inc and 2 .json")
    backing = [s for s in songs if s["urlSongFile"]]
    if len(backing) < 4:
        fail(f"{len(backing)} songs with a backing track, fewer than 4")
    levels = [s["tag"] for s in songs]
    if levels.count("easy") < 4 or levels.count("hard") < 4:
        fail("fewer than 4 easy or 4 hard songs")
    if len({s["tickPerTile"] for s in songs}) < 3 or len({s["theme"] for s in songs}) < 2:
        fail("tick-per-tile values or themes not spread")
    for s in songs:
        tab = "mp3" if s["urlSongFile"] else "piano"
        if s["location"] != ["hot", tab]:
            fail(f"song {s['id']} is listed in {s['location']}, not in hot and {tab}")
        if Path(s["urlMidiFile"]).suffix == ".json" and not s["urlSongFile"]:
            fail(f"song {s['id']}: a JSON note list without a backing track has no tick length to group by")
        has_parts = s["DurationPart"] is not None
        if has_parts and (not s["urlSongFile"] or s["SpeedOnpart"] is None
                          or len(s["DurationPart"]) != len(s["SpeedOnpart"]) or s["DurationPart"][0] != 0):
            fail(f"song {s['id']}: speed parts only on backing-track songs, starting at 0, one speed each")
    if not any(s["DurationPart"] for s in songs if s["tag"] == "hard"):
        fail("no hard song uses speed parts")


def check_files(assets, songs):
    genres = set()
    for s in songs:
        stem = cache_stem(s)
        if not (assets / "Embed" / f"{stem}.mid").is_file():
            fail(f"song {s['id']}: no built-in note file {stem}.mid")
        if s["urlSongFile"] and not (assets / "Embed" / f"{stem}.mp3").is_file():
            fail(f"song {s['id']}: no built-in backing track {stem}.mp3")
        cover = "Covers/" + (s["songName"] + "_" + s["author"]).replace(" ", "") + ".svg"
        if not (assets / cover).is_file():
            fail(f"song {s['id']}: no cover {cover}")
        genres.update(g for g in s["genres"].split(",") if g)
    for g in sorted(genres):
        if not (assets / "Genres" / f"{g}.svg").is_file():
            fail(f"genre {g} has no picture")
    if not (assets / "Covers" / "DefaultCover.svg").is_file():
        fail("no default cover")
    shipped = sum(f.stat().st_size for f in assets.rglob("*") if f.is_file())
    if shipped > SHIPPED_LIMIT:
        fail(f"assets/ holds {shipped / 1e6:.1f} MB, more than 30 MB")


def row_times(groups):
    """Start of every distinct tile row: a two-tile row (or a silent twin) shares one start."""
    return sorted({round(g["mainNote"]["timeAppear"], 4) for g in groups})


def check_notes(assets, tool, songs):
    figures = {}
    for s in songs:
        ext = Path(s["urlMidiFile"]).suffix
        args = ["notes", str(assets / "Embed" / f"{cache_stem(s)}.mid"), "--ext", ext,
                "--tick-per-tile", str(s["tickPerTile"]), "--assets", str(assets)]
        if s["urlSongFile"]:
            args.append("--backing-track")
        try:
            result = run_tool(tool, args)
        except RuntimeError as error:
            fail(f"song {s['id']}: {error}")
            continue
        groups = result["groups"]
        times = row_times(groups)
        # Speed parts move the camera faster over the same tiles: judge gaps at the fastest part.
        speed = max(s["SpeedOnpart"] or [1.0])
        fastest = max(speed / (b - a) for a, b in zip(times, times[1:]))
        rate = LEVEL_RATES[s["tag"]]
        if len(groups) < MIN_GROUPS:
            fail(f"song {s['id']}: {len(groups)} tile groups, fewer than {MIN_GROUPS}")
        if fastest > rate * 1.001:
            fail(f"song {s['id']}: {fastest:.2f} tile rows per second, faster than {rate} for {s['tag']}")
        figures[s["id"]] = (len(groups), fastest, groups[0]["mainNote"]["timeAppear"])
        print(f"ok: song {s['id']:>3} {s['tag']:<6} {len(groups):>4} groups, at most {fastest:.2f} rows/s")
    return figures


def first_sound(mp3, scratch):
    wav = scratch / "decoded.wav"
    subprocess.run(["mpg123", "-q", "-w", str(wav), str(mp3)], check=True)
    with wave.open(str(wav)) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(rate * 10))
    for i, v in enumerate(samples):
        if abs(v) > SILENCE:
            return i // channels / rate
    return None


def check_backing_tracks(assets, songs, figures):
    if shutil.which("mpg123") is None:
        print("SKIP: backing-track timing needs mpg123 (scripts/setup installs it)")
        return
    with tempfile.TemporaryDirectory() as scratch:
        for s in songs:
            if not s["urlSongFile"] or s["id"] not in figures:
                continue
            first_tile = figures[s["id"]][2]
            heard = first_sound(assets / "Embed" / f"{cache_stem(s)}.mp3", Path(scratch))
            if heard is None or abs(heard - first_tile) > START_TOLERANCE:
                fail(f"song {s['id']}: backing track first sounds at {heard}, its first tile at {first_tile:.3f} s")
            else:
                print(f"ok: song {s['id']:>3} backing track sounds {1000 * (heard - first_tile):.1f} ms after its first tile")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    songs = run_tool(args.tool, ["catalogue", str(args.assets / CATALOGUE)])
    check_catalogue(songs)
    check_files(args.assets, songs)
    figures = check_notes(args.assets, args.tool, songs)
    check_backing_tracks(args.assets, songs, figures)
    if failures:
        print(f"{len(failures)} problem(s) in the built-in songs")
        return 1
    print(f"ok: {len(songs)} built-in songs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
