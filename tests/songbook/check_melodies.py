#!/usr/bin/env python3
"""Every built-in piece opens with its well-known tune: the top voice of each built note file against
tools/songbook/melodies.json.

  check_melodies.py --source-dir DIR --tool LANESONG_TOOL

At each of the tune's moments the highest key starting in the note file must be the tune's note (an
octave higher or lower for the whole piece is fine); a voice starting alone in between, below the
tune, is the accompaniment. The tune may begin after an introduction (its first 64 quarters) and may
be written in halved or doubled note values. A JSON note list holds only the tiles, so with a tile
grid the tune's notes off the grid are not looked for there.
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SEARCH_QUARTERS = 64
SCALES = (1.0, 0.5, 2.0)
EPSILON = 1e-3  # quarters


def key_of(name):
    """'C#4' -> 61, 'E#4' -> 65: the letter, its sharps or flats, the octave (C4 = 60)."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NAMES[letter] + shift


def parse_tune(text):
    tune, moment = [], 0.0
    for token in text.split():
        name, quarters = token.split(":")
        tune.append((moment, key_of(name), name))
        moment += float(quarters)
    return tune


def tops_from_midi(data, read_score):
    score = read_score(data, 1)
    tops = {}
    for voice in score.voices:
        for n in voice:
            at = round(n.start / score.ticks_per_quarter, 3)
            tops[at] = max(tops.get(at, 0), n.pitch)
    return tops


def tops_from_json(data):
    notes = json.loads(data)
    tops = {}
    for n in notes["notes"]:
        at = round(n["timeAppear"] * notes["BPM"] / 60.0, 3)
        tops[at] = max(tops.get(at, 0), n["pitch"])
    return tops


def note_file_tops(path, kind, tool, assets, read_score):
    if kind == "json":
        return tops_from_json(path.read_text(encoding="utf-8"))
    data = path.read_bytes()
    if kind == "inc":
        with tempfile.TemporaryDirectory() as scratch:
            plain = Path(scratch) / "plain.mid"
            result = subprocess.run([tool, "decrypt-notes", str(path), str(plain), "--assets", str(assets)],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                raise SystemExit(f"check_melodies: {tool} decrypt-notes {path}: {result.stderr.strip()}")
            data = plain.read_bytes()
    return tops_from_midi(data, read_score)


def match(tops, tune, start, scale, grid):
    """None when the tune is heard from `start` at `scale`, else what is heard instead, in words."""
    offset = tops[start] - tune[0][1]
    if offset % 12:
        return f"starts on key {tops[start]}, not on a {tune[0][2][:-1]}"
    for moment, key, name in tune:
        at = round(start + moment * scale, 3)
        if grid and abs(at / grid - round(at / grid)) > EPSILON:
            continue
        heard = next((tops[t] for t in (at, round(at - EPSILON, 3), round(at + EPSILON, 3)) if t in tops), None)
        if heard != key + offset:
            return (f"{name} at quarter {at:g}: " + ("nothing starts there" if heard is None else f"key {heard} starts there"
                                                     f" (want {key + offset})"))
    return None


def check_song(song, tune, root, tool, read_score):
    from_stem = "".join(c for c in f"{song['id']}_{song['songName']}_{song['author']}" if c.isascii() and c.isalnum())
    path = root / "assets" / "Embed" / f"{from_stem}.mid"
    tops = note_file_tops(path, song["format"], tool, root / "assets", read_score)
    grid = song.get("tileGrid", 0) / 480 if song["format"] == "json" else 0
    best = None
    for start in sorted(t for t in tops if t < SEARCH_QUARTERS):
        for scale in SCALES:
            miss = match(tops, tune, start, scale, grid)
            if miss is None:
                return None
            best = best or f"from quarter {start:g}: {miss}"
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source-dir", type=Path, required=True)
    parser.add_argument("--tool", required=True, help="lanesong-tool, to decrypt .inc note files")
    args = parser.parse_args()
    songbook = args.source_dir / "tools" / "songbook"
    sys.path.insert(0, str(songbook))
    sys.dont_write_bytecode = True
    from midifile import read_score

    manifest = json.loads((songbook / "songbook.json").read_text(encoding="utf-8"))
    tunes = json.loads((songbook / "melodies.json").read_text(encoding="utf-8"))["melodies"]
    failures = []
    for song in manifest["songs"]:
        if song["source"] not in tunes:
            failures.append(f"{song['source']}: no opening in melodies.json")
            continue
        tune = parse_tune(tunes[song["source"]])
        if len(tune) < 12:
            failures.append(f"{song['source']}: only {len(tune)} notes of its opening in melodies.json")
        miss = check_song(song, tune, args.source_dir, args.tool, read_score)
        print(f"{song['source']:<20} {'ok' if miss is None else 'WRONG: ' + miss}")
        if miss is not None:
            failures.append(f"{song['source']}: {miss}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
