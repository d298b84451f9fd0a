#!/usr/bin/env python3
"""Headless runs of lanesong checked from their recordings (--record-audio).

Notes: a song of 10 single notes and one three-note arpeggio, played by autoplay for two laps with
a 2 ms click as every key's sample: each tap's first note must begin 48 frames (the limiter's
look-ahead) into the buffer of the frame of its tap, and the arpeggio's later notes 1/16 s and 1/8 s
later, divided by the lap factor, at the lap factor's rate.

Backing track: a 440 Hz tone beeping every 0.5 s, through six laps: in each lap the beeps come
1/factor as often (the tempo follows the lap factor) while the pitch stays 440 Hz within 1 % up to
1.6, and at 2.0 rises to 440 x 2 x 0.6; and in each of the first three laps every beep sounds within
10 ms of its tile's note (3 ms on average), counted from the lap's first tap, which restarts the track.

Usage: headless_sound.py LANESONG SOURCE_DIR
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

RATE = 48000
FRAME = 800       # frames per 1/60 s frame
LOOKAHEAD = 48    # the master limiter's delay
SINGLES = [60, 62, 64, 65, 67, 69, 71, 72, 74, 76]  # ten: the fewest notes a track needs to make tiles


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def write_song(path):
    # 120 bpm, 96 ticks a quarter: single notes 0.5 s apart, then an arpeggio 1/16 s apart.
    events = []
    for i, k in enumerate(SINGLES):
        events += [(i * 96, bytes([0x90, k, 100])), (i * 96 + 48, bytes([0x80, k, 0]))]
    for j, k in enumerate([48, 52, 55]):
        events += [(len(SINGLES) * 96 + j * 12, bytes([0x90, k, 100])), (len(SINGLES) * 96 + 48, bytes([0x80, k, 0]))]
    events.sort(key=lambda e: (e[0], e[1][0] == 0x90))
    body, last = b'', 0
    for tick, data in events:
        body += vlq(tick - last) + data
        last = tick
    body += vlq(0) + b'\xff\x2f\x00'
    tempo = vlq(0) + b'\xff\x51\x03\x07\xa1\x20' + vlq(0) + b'\xff\x2f\x00'
    chunk = lambda b: b'MTrk' + struct.pack('>I', len(b)) + b
    with open(path, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 1, 2, 96) + chunk(tempo) + chunk(body))


def write_wav(path, samples, rate, channels=1):
    data = struct.pack('<%df' % len(samples), *samples)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE')
        f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 3, channels, rate, rate * channels * 4, channels * 4, 32))
        f.write(b'data' + struct.pack('<I', len(data)) + data)


def read_left(path):
    with open(path, 'rb') as f:
        b = f.read()
    at = 12
    while at + 8 <= len(b):
        tag, size = b[at:at + 4], struct.unpack('<I', b[at + 4:at + 8])[0]
        if tag == b'data':
            data = b[at + 8:at + 8 + size]
            stereo = struct.unpack('<%df' % (len(data) // 4), data)
            return stereo[0::2]
        at += 8 + size + (size & 1)
    raise RuntimeError('no data chunk in ' + path)


def assets_with_clicks(root, work):
    # The game's resources, except that every piano key is a 2 ms click at 0.2.
    folder = os.path.join(work, 'assets')
    os.makedirs(os.path.join(folder, 'Piano'))
    for entry in os.listdir(os.path.join(root, 'assets')):
        if entry != 'Piano':
            os.symlink(os.path.join(root, 'assets', entry), os.path.join(folder, entry))
    for key in range(21, 109):
        write_wav(os.path.join(folder, 'Piano', '%d.wav' % key), [0.2] * 96, RATE)
    return folder


def run(lanesong, work, assets, seconds, extra):
    report, record = os.path.join(work, 'report.json'), os.path.join(work, 'out.wav')
    cmd = [lanesong, '--headless', '--play-file', os.path.join(work, 'song.mid'), '--autoplay',
           '--seconds', str(seconds), '--set', 'first_time_tutorial=1', '--record-audio', record,
           '--report', report, '--assets', assets, '--data-dir', os.path.join(work, 'data')] + extra
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as f:
        return json.load(f), read_left(record)


def runs(signal, threshold, quiet):
    """(start, length) of every stretch above threshold that follows `quiet` frames below it."""
    out, start, below = [], None, quiet
    for i, x in enumerate(signal):
        if abs(x) > threshold:
            if start is None and below >= quiet:
                start = i
            below = 0
        else:
            below += 1
            if start is not None and below >= quiet:
                out.append((start, i - below + 1 - start))
                start = None
    return out


def laps_of(taps):
    """Each tap with its lap number (1 first); a lap begins where the note index goes back to 0."""
    lap, last, out = 1, -1, []
    for tap in taps:
        if tap['note'] < last:
            lap += 1
        last = tap['note']
        out.append((lap, tap))
    return out


def factor(lap):
    return min(1.0 + 0.2 * (lap - 1), 3.0)


def check_notes(lanesong, work, assets, failures):
    report, left = run(lanesong, work, assets, 18, [])
    clicks = runs(left, 0.1, 40)
    heard = {start: length for start, length in clicks}
    expected = []
    for lap, tap in laps_of(report['taps']):
        if lap > 2:
            break
        buffer_start = (round(tap['t'] * 60) - 1) * FRAME
        delays = [0.0, 0.0625, 0.125] if tap['note'] == len(SINGLES) else [0.0]
        for d in delays:
            expected.append((lap, buffer_start + LOOKAHEAD + round(d / factor(lap) * RATE)))
    print('notes: %d note starts expected in two laps, %d clicks heard' % (len(expected), len(clicks)))
    if not any(lap == 2 for lap, _ in expected):
        failures.append('notes: the run never reached a second lap')
    for lap, frame in expected:
        near = [s for s in heard if abs(s - frame) <= 2]
        if not near:
            failures.append('notes: lap %d: no note starts at frame %d' % (lap, frame))
            continue
        length = heard[near[0]]
        if abs(length - 96 / factor(lap)) > 3:
            failures.append('notes: lap %d: the click at %d lasts %d frames, not %.0f' % (lap, frame, length, 96 / factor(lap)))


def peak_frequency(signal, lo, hi):
    best, best_power, f = lo, -1.0, lo
    n = len(signal)
    while f <= hi:
        w = 2 * math.pi * f / RATE
        re = sum(signal[i] * math.cos(w * i) for i in range(0, n, 2))
        im = sum(signal[i] * math.sin(w * i) for i in range(0, n, 2))
        if re * re + im * im > best_power:
            best, best_power = f, re * re + im * im
        f *= 1.001
    return best


def check_beats(lap, start, end, onsets, failures):
    """Every beep of a lap against its tile: the lap's first tap starts the track at the first tile's
    note (beep 0), so beep k belongs where the tiles put 0.5 k s of music, 0.5 k / factor s later."""
    f = factor(lap)
    errors = []
    for onset in (s for s in onsets if start - FRAME <= s < end):
        k = round((onset - start - LOOKAHEAD) / RATE * f / 0.5)
        errors.append((onset - (start + LOOKAHEAD + k * 0.5 / f * RATE)) / RATE * 1000)
    if len(errors) < 8:
        failures.append('backing track: lap %d: only %d beeps' % (lap, len(errors)))
        return
    errors.sort()
    median = errors[len(errors) // 2]
    print('backing track: lap %d: %d beeps against their tiles: %.1f .. %.1f ms, median %.1f ms'
          % (lap, len(errors), errors[0], errors[-1], median))
    # The stretcher plays each 40 ms sequence unstretched and skips at its end: a sound may come a
    # few milliseconds early or late, but never 10, and not on average.
    if errors[0] < -10 or errors[-1] > 10 or abs(median) > 3:
        failures.append('backing track: lap %d: beeps %.1f .. %.1f ms from their tiles (median %.1f), not within 10 (3)'
                        % (lap, errors[0], errors[-1], median))


def check_backing_track(lanesong, work, assets, failures):
    if not shutil.which('lame'):
        print('backing track: skipped, lame is not installed')
        return
    # 0.25 s of 440 Hz, 0.25 s of silence, for 40 s.
    tone = [0.4 * math.sin(2 * math.pi * 440 * i / 44100) if (i % 22050) < 11025 else 0.0 for i in range(40 * 44100)]
    wav, mp3 = os.path.join(work, 'beeps.wav'), os.path.join(work, 'beeps.mp3')
    write_wav(wav, tone, 44100)
    subprocess.run(['lame', '--quiet', '-b', '192', wav, mp3], check=True)
    report, left = run(lanesong, work, assets, 38, ['--backing-track', mp3])
    # From a lap's first tap (the track restarts) to its last tap (the speed changes once its tile
    # has scrolled away).
    first, last = {}, {}
    for lap, tap in laps_of(report['taps']):
        first.setdefault(lap, (round(tap['t'] * 60) - 1) * FRAME)  # the buffer of the tap's frame
        last[lap] = round(tap['t'] * 60) * FRAME
    beeps = runs(left, 0.05, 2000)
    for lap in (1, 2, 3):
        if lap + 1 in first:
            check_beats(lap, first[lap], last[lap], [s for s, _ in beeps], failures)
    for lap in (1, 2, 6):
        if lap + 1 not in first:
            failures.append('backing track: the run did not play lap %d to its end' % lap)
            continue
        f = factor(lap)
        inside = [(s, n) for s, n in beeps if first[lap] + 0.3 * RATE < s < last[lap]]
        if len(inside) < 4:
            failures.append('backing track: lap %d: only %d beeps' % (lap, len(inside)))
            continue
        period = (inside[-1][0] - inside[0][0]) / (len(inside) - 1)
        if abs(period - 0.5 / f * RATE) > 0.01 * 0.5 / f * RATE:
            failures.append('backing track: lap %d: beeps every %.0f frames, not %.0f' % (lap, period, 0.5 / f * RATE))
        want = 440.0 if f <= 1.0 / 0.6 else 440.0 * f * 0.6
        start, length = inside[1]
        middle = left[start + length // 4: start + length * 3 // 4]
        got = peak_frequency(middle, want * 0.9, want * 1.1)
        print('backing track: lap %d (factor %.1f): beeps every %.0f frames, %.1f Hz' % (lap, f, period, got))
        if abs(got - want) > 0.01 * want:
            failures.append('backing track: lap %d (factor %.1f): %.1f Hz, not %.1f' % (lap, f, got, want))


def main():
    lanesong, root = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        write_song(os.path.join(work, 'song.mid'))
        assets = assets_with_clicks(root, work)
        check_notes(lanesong, work, assets, failures)
        check_backing_track(lanesong, work, assets, failures)
    for f in failures:
        print('FAIL', f)
    print('%d passed, %d failed' % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
