"""Reading and writing the small subset of Standard MIDI Files the songbook needs.

The reader takes what abc2midi writes (format 0 or 1); the writer makes format-1 files with a conductor
track (name, one tempo, optional time signature) and one named track per part.
"""
import struct
from dataclasses import dataclass, field


@dataclass
class Note:
    start: int      # ticks
    end: int        # ticks
    pitch: int
    velocity: int


@dataclass
class Part:
    name: str
    program: int
    channel: int
    notes: list = field(default_factory=list)


@dataclass
class Score:
    ticks_per_quarter: int
    microseconds_per_quarter: int
    meter: tuple           # (numerator, denominator) as written in the source
    voices: list           # one list of Note per voice, in voice order
    programs: list         # the program of each voice (0 when the source sets none)


def _read_varlen(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, i


def read_score(data, quantum):
    """Reads the voices of an abc2midi file, snapping every time to the nearest multiple of quantum.

    abc2midi starts notes one tick late; the snap puts them back on the beat.
    """
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    _, track_count, division = struct.unpack(">HHH", data[8:14])
    i = 14
    tempo = None   # only the first tempo counts
    meter = (4, 4)
    voices, programs = [], []
    snap = lambda t: (t + quantum // 2) // quantum * quantum
    for _ in range(track_count):
        if data[i:i + 4] != b"MTrk":
            raise ValueError("bad track chunk")
        length = struct.unpack(">I", data[i + 4:i + 8])[0]
        j, end, tick, status = i + 8, i + 8 + length, 0, 0
        open_notes, notes, program = {}, [], 0
        while j < end:
            delta, j = _read_varlen(data, j)
            tick += delta
            byte = data[j]
            if byte == 0xFF:
                kind = data[j + 1]
                size, k = _read_varlen(data, j + 2)
                body = data[k:k + size]
                if kind == 0x51 and tempo is None:
                    tempo = int.from_bytes(body, "big")
                elif kind == 0x58:
                    meter = (body[0], 2 ** body[1])
                j = k + size
                continue
            if byte in (0xF0, 0xF7):
                size, k = _read_varlen(data, j + 1)
                j = k + size
                continue
            if byte & 0x80:
                status = byte
                j += 1
            kind = status & 0xF0
            if kind in (0xC0, 0xD0):
                if kind == 0xC0:
                    program = data[j]
                j += 1
                continue
            key, velocity = data[j], data[j + 1]
            j += 2
            if kind == 0x90 and velocity > 0:
                open_notes.setdefault(key, []).append((snap(tick), velocity))
            elif kind in (0x80, 0x90):
                start, on_velocity = open_notes[key].pop(0)
                stop = snap(tick)
                if stop > start:
                    notes.append(Note(start, stop, key, on_velocity))
        i = end
        if notes:
            notes.sort(key=lambda n: (n.start, n.pitch))
            voices.append(notes)
            programs.append(program)
    return Score(division, tempo or 500000, meter, voices, programs)


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: (tick, order, bytes); note-offs sort before note-ons at the same tick."""
    body, last = bytearray(), 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        body += _varlen(tick - last) + message
        last = tick
    end = max([e[0] for e in events], default=0)
    body += _varlen(end - last) + b"\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def _meta(kind, payload):
    return b"\xFF" + bytes([kind]) + _varlen(len(payload)) + payload


def write_midi(ticks_per_quarter, title, tempos, meter, parts):
    """tempos: [(tick, microseconds per quarter)], the first at tick 0; meter: (num, den) or None."""
    conductor = [(0, 0, _meta(0x03, title.encode("utf-8")))]
    for tick, mpqn in tempos:
        conductor.append((tick, 1, _meta(0x51, mpqn.to_bytes(3, "big"))))
    if meter:
        numerator, denominator = meter
        conductor.append((0, 2, _meta(0x58, bytes([numerator, denominator.bit_length() - 1, 24, 8]))))
    chunks = [_track(conductor)]
    for part in parts:
        events = [(0, 0, _meta(0x03, part.name.encode("utf-8"))),
                  (0, 1, bytes([0xC0 | part.channel, part.program]))]
        for note in part.notes:
            events.append((note.start, 3, bytes([0x90 | part.channel, note.pitch, note.velocity])))
            events.append((note.end, 2, bytes([0x80 | part.channel, note.pitch, 0])))
        chunks.append(_track(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), ticks_per_quarter)
    return header + b"".join(chunks)
