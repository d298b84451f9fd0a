"""Small Standard MIDI Files for the test scripts: named tracks of repeated notes.

    import midi_file
    midi_file.write(path, [midi_file.conductor(), midi_file.notes(b"Melody", 0, 72, 40, 240)])

A script's heredoc finds this module through PYTHONPATH (tests/support).
"""
import struct

TEMPO_120_BPM = b"\x00\xff\x51\x03\x07\xa1\x20"


def vlq(n):
    """A variable-length quantity, as delta times are written."""
    out = [n & 0x7F]
    while n > 0x7F:
        n >>= 7
        out.insert(0, (n & 0x7F) | 0x80)
    return bytes(out)


def track(events):
    """An MTrk chunk of the given event bytes, closed by End of Track."""
    body = b"".join(events) + b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def name_event(name):
    return b"\x00\xff\x03" + bytes([len(name)]) + name


def conductor(name=None):
    """The first track: the song's name if given, and 120 bpm."""
    return track(([name_event(name)] if name else []) + [TEMPO_120_BPM])


def notes(name, channel, key, count, step):
    """A track named `name` (bytes): `count` notes of `key` on `channel`, each `step` ticks long."""
    out = [name_event(name)]
    for _ in range(count):
        out.append(bytes([0, 0x90 | channel, key, 100]))
        out.append(vlq(step) + bytes([0x80 | channel, key, 64]))
    return track(out)


def write(path, tracks, division=480):
    """A format 1 file of `tracks` (MTrk chunks) at `division` ticks a quarter note."""
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), division) + b"".join(tracks))
