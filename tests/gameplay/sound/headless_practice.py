#!/usr/bin/env python3
"""Practice runs of lanesong headless, checked from their reports and recordings.

Half speed: the song's single notes, 0.5 s apart, are tapped by autoplay 1.0 s apart (the camera at
half the song's speed), and the backing track (a 440 Hz beep every 0.5 s) beeps every 1.0 s while its
pitch stays 440 Hz within 1 %.

A-B loop: bar 2 (the notes from 2 s to 4 s at 120 BPM, four beats a bar) repeated: the taps go 4, 5, 6,
7, 4, 5, ... evenly 0.5 s apart across every seam, and every beep after the first tap stays on the
0.5 s grid of that tap (within 10 ms): the track is taken back to A's start in time.

Wait mode: with tiles that wait at the music line, a script that presses all four lane keys once every
1.5 s (three empty lanes and late) never misses, and the section of bars 1 to 2 ends the run after its
eight tiles.

Usage: headless_practice.py LANESONG SOURCE_DIR
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_sound import FRAME, LOOKAHEAD, RATE, assets_with_clicks, peak_frequency, read_left, runs, write_song, write_wav  # noqa: E402


def run(lanesong, work, assets, name, seconds, extra):
    report, record = os.path.join(work, name + '.json'), os.path.join(work, name + '.wav')
    cmd = [lanesong, '--headless', '--play-file', os.path.join(work, 'song.mid'), '--seconds', str(seconds),
           '--set', 'first_time_tutorial=1', '--record-audio', record, '--report', report,
           '--assets', assets, '--data-dir', os.path.join(work, 'data-' + name)] + extra
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError('%s exited with %d: %s' % (name, done.returncode, done.stderr[-2000:]))
    with open(report) as f:
        return json.load(f), read_left(record)


def beeps_mp3(work):
    # 0.25 s of 440 Hz, 0.25 s of silence, for 40 s.
    tone = [0.4 * math.sin(2 * math.pi * 440 * i / 44100) if (i % 22050) < 11025 else 0.0 for i in range(40 * 44100)]
    wav, mp3 = os.path.join(work, 'beeps.wav'), os.path.join(work, 'beeps.mp3')
    write_wav(wav, tone, 44100)
    subprocess.run(['lame', '--quiet', '-b', '192', wav, mp3], check=True)
    return mp3


def frame_of(tap):
    return (round(tap['t'] * 60) - 1) * FRAME  # the buffer of the tap's frame


def check_half_speed(lanesong, work, assets, mp3, failures):
    report, left = run(lanesong, work, assets, 'half', 16, ['--autoplay', '--backing-track', mp3, '--practice', 'speed=50'])
    singles = [t for t in report['taps'] if t['note'] < 10]
    gaps = [b['t'] - a['t'] for a, b in zip(singles, singles[1:]) if b['note'] == a['note'] + 1]
    if len(gaps) < 8:
        failures.append('half speed: only %d taps of single notes' % len(singles))
        return
    mean = sum(gaps) / len(gaps)
    print('half speed: %d taps of notes 0.5 s apart come %.3f s apart' % (len(singles), mean))
    if abs(mean - 1.0) > 1 / 60:
        failures.append('half speed: notes 0.5 s apart were tapped %.3f s apart, not 1.0' % mean)
    first, last = frame_of(singles[0]), frame_of(singles[-1])
    inside = [(s, n) for s, n in runs(left, 0.05, 2000) if first + 0.3 * RATE < s < last]
    if len(inside) < 4:
        failures.append('half speed: only %d beeps' % len(inside))
        return
    period = (inside[-1][0] - inside[0][0]) / (len(inside) - 1)
    start, length = inside[1]
    got = peak_frequency(left[start + length // 4: start + length * 3 // 4], 400, 480)
    print('half speed: beeps every %.0f frames (%.0f at full speed), %.1f Hz' % (period, 0.5 * RATE, got))
    if abs(period - RATE) > 0.01 * RATE:
        failures.append('half speed: the track beeps every %.0f frames, not %d' % (period, RATE))
    if abs(got - 440.0) > 4.4:
        failures.append('half speed: the track sounds at %.1f Hz, not 440 within 1 %%' % got)


def check_loop(lanesong, work, assets, mp3, failures):
    report, left = run(lanesong, work, assets, 'loop', 14, ['--autoplay', '--backing-track', mp3, '--practice', 'bars=2-2,loop'])
    notes = [t['note'] for t in report['taps']]
    want = [4, 5, 6, 7] * (len(notes) // 4 + 1)
    print('loop: taps %s' % notes)
    if len(notes) < 12 or notes != want[:len(notes)]:
        failures.append('loop: the taps are %s, not bar 2 (notes 4 to 7) again and again' % notes)
        return
    gaps = [b['t'] - a['t'] for a, b in zip(report['taps'], report['taps'][1:])]
    if max(gaps) - min(gaps) > 1.5 / 60:
        failures.append('loop: taps %.3f to %.3f s apart, not evenly 0.5 s across the seams' % (min(gaps), max(gaps)))
    start = frame_of(report['taps'][0]) + LOOKAHEAD
    errors = []
    for onset, _ in runs(left, 0.05, 2000):
        if onset < start - FRAME:
            continue
        k = round((onset - start) / (0.5 * RATE))
        errors.append((onset - (start + k * 0.5 * RATE)) / RATE * 1000)
    print('loop: %d beeps, %.1f .. %.1f ms off the first tap\'s 0.5 s grid' % (len(errors), min(errors), max(errors)))
    if len(errors) < 12 or min(errors) < -10 or max(errors) > 10:
        failures.append('loop: beeps %.1f .. %.1f ms off the grid, not within 10 (%d beeps)' % (min(errors), max(errors), len(errors)))


def check_wait(lanesong, work, assets, failures):
    events = []
    for pointer, x in enumerate([67.5, 202.5, 337.5, 472.5], start=1):  # the start tile, wherever it is
        events += [{'t': 0.5, 'type': 'down', 'pointer': pointer, 'x': x, 'y': 720},
                   {'t': 0.5, 'type': 'up', 'pointer': pointer, 'x': x, 'y': 720}]
    for i in range(12):
        for key in 'dfjk':
            events += [{'t': 2.0 + 1.5 * i, 'type': 'key', 'key': key, 'down': True},
                       {'t': 2.1 + 1.5 * i, 'type': 'key', 'key': key, 'down': False}]
    script = os.path.join(work, 'wait-input.json')
    with open(script, 'w') as f:
        json.dump(events, f)
    report, _ = run(lanesong, work, assets, 'wait', 30, ['--input', script, '--practice', 'bars=1-2,wait'])
    notes = [t['note'] for t in report['taps']]
    print('wait: taps %s, misses %d, end: %s' % (notes, len(report['misses']), report['endReason']))
    if report['misses']:
        failures.append('wait: %d misses' % len(report['misses']))
    if notes != list(range(8)):
        failures.append('wait: taps %s, not the eight tiles of bars 1 and 2' % notes)
    if report['endReason'] != 'finished':
        failures.append('wait: the run ended by "%s", not at the end of bar 2' % report['endReason'])
    if report['session'].get('practice', {}).get('wait') is not True:
        failures.append('wait: the report\'s session shows no wait-mode practice')


def main():
    lanesong, root = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        write_song(os.path.join(work, 'song.mid'))
        assets = assets_with_clicks(root, work)
        check_wait(lanesong, work, assets, failures)
        if shutil.which('lame'):
            mp3 = beeps_mp3(work)
            check_half_speed(lanesong, work, assets, mp3, failures)
            check_loop(lanesong, work, assets, mp3, failures)
        else:
            print('backing track: skipped, lame is not installed')
    for f in failures:
        print('FAIL', f)
    print('%d passed, %d failed' % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
