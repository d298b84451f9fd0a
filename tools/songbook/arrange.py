"""From a compiled score to the tracks of a note file, and the rules every arrangement must meet.

Three layouts, one per way the game turns a file into tiles:
  auto     every voice merged into one track; the game groups onsets into tiles by itself.
  tiles    one track per voice plus a last track named "Note" whose notes are the tiles: one per onset of
           the chosen voices, each lasting to the next, so the notes under a tile sound when it is tapped.
  backing  the melody in a track named "main" (the tiles), the accompaniment in other tracks; the music
           itself comes from the rendered backing track.
With a tile grid (ticks), only the notes that start on the grid make tiles; with "backing" the whole melody
then keeps a track of its own, and "main" is left out of the rendering.
"""
from midifile import Note, Part

# Fastest tile rate at lap 1 a player of each level is asked for, in distinct tiles per second.
LEVEL_RATES = {"easy": 3.0, "medium": 5.0, "hard": 8.0}
MIN_GROUPS = 60
MIN_SECONDS, MAX_SECONDS = 60.0, 180.0
LOWEST_KEY, HIGHEST_KEY = 21, 108
TILE_TRACK_SOUND_MARGIN = 0.07  # seconds: a note this close to a tile's end sounds with the next tile
DRUM_CHANNEL = 9


class ArrangementError(Exception):
    pass


def legato(notes):
    """Re-striking a key ends its previous note; identical notes sounding twice become one."""
    result, last_by_pitch = [], {}
    for note in sorted(notes, key=lambda n: (n.start, n.pitch, -n.end)):
        previous = last_by_pitch.get(note.pitch)
        if previous is not None and previous.start == note.start:
            continue
        if previous is not None and previous.end > note.start:
            previous.end = note.start
        copy = Note(note.start, note.end, note.pitch, note.velocity)
        last_by_pitch[note.pitch] = copy
        result.append(copy)
    return result


def onsets(notes):
    return sorted({n.start for n in notes})


def _channels():
    channel = 0
    while True:
        if channel != DRUM_CHANNEL:
            yield channel
        channel += 1


def _voice_notes(score, numbers):
    notes = []
    for number in numbers:
        if not 1 <= number <= len(score.voices):
            raise ArrangementError(f"voice {number} is not in the source ({len(score.voices)} voices)")
        notes += score.voices[number - 1]
    return notes


def on_grid(notes, grid):
    """The notes that start on the tile grid: the beats the player taps while the rest sounds along."""
    return [n for n in notes if not grid or n.start % grid == 0]


def tile_track(notes, last_end):
    """One tile note per onset (the highest key sounding there), reaching to the next onset."""
    starts = onsets(notes)
    top = {}
    for n in notes:
        top[n.start] = max(top.get(n.start, 0), n.pitch)
    ends = starts[1:] + [last_end]
    return [Note(s, e, top[s], 100) for s, e in zip(starts, ends)]


def make_parts(song, score):
    """The named tracks of the note file, in file order (after the conductor track)."""
    layout = song["layout"]
    names = song.get("voiceNames", [])
    channels = _channels()
    if layout == "auto":
        merged = legato(_voice_notes(score, range(1, len(score.voices) + 1)))
        return [Part("Piano", 0, next(channels), merged)]
    parts = []
    grid = song.get("tileGrid")
    if layout == "tiles":
        for number, notes in enumerate(score.voices, start=1):
            name = names[number - 1] if number <= len(names) else f"Piano {number}"
            parts.append(Part(name, 0, next(channels), legato(notes)))
        last_end = max(n.end for notes in score.voices for n in notes)
        tiles = on_grid(_voice_notes(score, song["tileVoices"]), grid)
        parts.append(Part("Note", 0, next(channels), tile_track(tiles, last_end)))
        return parts
    if layout == "backing":
        main_voices = song["mainVoices"]
        main = legato(on_grid(_voice_notes(score, main_voices), grid))
        starts = onsets(main)
        following = {s: e for s, e in zip(starts, starts[1:])}
        for n in main:  # a tile never reaches into the next one
            n.end = min(n.end, following.get(n.start, n.end))
        parts.append(Part("main", score.programs[main_voices[0] - 1], next(channels), main))
        for number, notes in enumerate(score.voices, start=1):
            if number in main_voices and not grid:
                continue
            name = names[number - 1] if number <= len(names) else f"Voice {number}"
            parts.append(Part(name, score.programs[number - 1], next(channels), legato(notes)))
        return parts
    raise ArrangementError(f"unknown layout {layout!r}")


def tile_onsets(song, parts):
    """Tick of every tile row and the number of tile groups, as the game will build them."""
    tick_per_tile = song["tickPerTile"]
    layout = song["layout"]
    if layout == "backing":
        main = parts[0].notes
        return onsets(main), len(main)
    if layout == "tiles":
        tiles = parts[-1].notes
        return onsets(tiles), len(tiles)
    notes = sorted(parts[0].notes, key=lambda n: n.start)
    window = 0.8 * tick_per_tile
    rows, groups, i = [], 0, 0
    while i < len(notes):
        first = notes[i].start
        members = []
        while i < len(notes) and notes[i].start - first <= window:
            members.append(notes[i])
            i += 1
        rows.append(first)
        groups += 1
        short = any(n.end - n.start <= tick_per_tile // 2 for n in members)
        if short and i < len(notes):
            groups += 1  # the silent twin that makes a two-tile row
    return rows, groups


def tempo_at(tick, tempo_map):
    """Microseconds per quarter in force at tick; tempo_map: [(tick, mpqn)] ascending."""
    current = tempo_map[0][1]
    for start, mpqn in tempo_map:
        if start <= tick:
            current = mpqn
    return current


def seconds_at(tick, tempo_map, ticks_per_quarter):
    total, last_tick, mpqn = 0.0, 0, tempo_map[0][1]
    for start, next_mpqn in tempo_map[1:]:
        if start >= tick:
            break
        total += (start - last_tick) * mpqn / 1e6 / ticks_per_quarter
        last_tick, mpqn = start, next_mpqn
    return total + (tick - last_tick) * mpqn / 1e6 / ticks_per_quarter


def check(song, score, parts, tempo_map):
    """Raises ArrangementError naming every rule the arrangement breaks; returns its figures."""
    tpq, tick_per_tile = score.ticks_per_quarter, song["tickPerTile"]
    base = tempo_map[0][1]
    problems = []
    rows, groups = tile_onsets(song, parts)
    all_notes = [n for p in parts for n in p.notes]
    keys = {n.pitch for n in all_notes}
    if min(keys) < LOWEST_KEY or max(keys) > HIGHEST_KEY:
        problems.append(f"keys {min(keys)}..{max(keys)} leave {LOWEST_KEY}..{HIGHEST_KEY}")
    if groups < MIN_GROUPS:
        problems.append(f"{groups} tile groups, fewer than {MIN_GROUPS}")
    length = seconds_at(max(n.end for n in all_notes), tempo_map, tpq)
    if not MIN_SECONDS <= length <= MAX_SECONDS:
        problems.append(f"{length:.1f} s long, outside {MIN_SECONDS:.0f}..{MAX_SECONDS:.0f} s")
    rate = LEVEL_RATES[song["level"]]
    fastest = 0.0
    for a, b in zip(rows, rows[1:]):
        if b - a < tick_per_tile:
            problems.append(f"tiles at ticks {a} and {b} are closer than one tile ({tick_per_tile})")
        # Speed parts move the camera faster while the tiles keep their places.
        speed = base / tempo_at(a, tempo_map)
        per_second = 1.0 / ((b - a) * base / 1e6 / tpq / speed)
        fastest = max(fastest, per_second)
    if fastest > rate + 1e-9:
        problems.append(f"{fastest:.2f} tiles/s, faster than {rate} for level {song['level']}")
    if song["layout"] == "backing":
        main = parts[0].notes
        by_start = {}
        for n in main:
            by_start[n.start] = by_start.get(n.start, 0) + 1
        if max(by_start.values()) > 2:
            problems.append("more than two notes at once in the main track")
    if song["layout"] == "tiles":
        tiles = parts[-1].notes
        margin = TILE_TRACK_SOUND_MARGIN * tpq * 1e6 / base
        first, last_end = tiles[0].start, tiles[-1].end
        for n in (n for p in parts[:-1] for n in p.notes):
            if n.start < first or n.start > last_end - margin:
                problems.append(f"note at tick {n.start} falls outside the tiles")
                break
    if song["layout"] == "auto" and rows[0] * base / 1e6 / tpq > 3.0:
        problems.append("more than 3 s of silence before the first note")
    if problems:
        raise ArrangementError("; ".join(problems))
    return {"groups": groups, "seconds": length, "fastest": fastest}
