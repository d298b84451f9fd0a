#!/usr/bin/env python3
"""Measures rendered piano keys and decides how each becomes its sample (make-piano-samples.sh).

  keyboard.py measure KEY.wav ...   one line per key: loudness of its first 0.5 s, peak, where it dies away
  keyboard.py audible KEY.wav ...   the keys that sound at all (a soundfont's program may stop short of 108)
  keyboard.py plan MEASURES         one line per key: gain (dB), length (s), fade (s), planned loudness
  keyboard.py correct PLAN MEASURES the plan again, each gain moved by what its encoded key missed by

Loudness is ITU-R BS.1770 K-weighted mean square (no gating: 0.5 s of one note). Every key is brought
to one loudness, except where that would lift its peak above PEAK_CEILING; then its neighbours come
down step by step so that no two neighbouring keys differ by more than MAX_STEP (under 1 dB). A key rings until it
has fallen RING_DB below its attack or for MAX_SECONDS, whichever comes first, and fades out over its
last FADE_SECONDS (less for a key shorter than that).
"""
import math
import struct
import subprocess
import sys

RATE = 44100
MAX_SECONDS = 8.0
RING_DB = 50.0
FADE_SECONDS = 0.25
LOUDNESS_SECONDS = 0.5
MAX_STEP = 0.75       # dB between neighbouring keys: under 1 dB with room for what encoding moves
PEAK_CEILING = -3.0   # dBFS: a few keys sounding at once still stay clear of the limiter
TYPICAL_PEAK = -7.0   # dBFS the middle of the keyboard peaks at, as the set always has
BLOCK = 441           # 10 ms envelope blocks
SILENCE_DB = -90.0    # dBFS: a render whose peak stays below this has no note in it


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-r", str(RATE), "-c", "1", "-"], check=True,
                         capture_output=True).stdout
    return struct.unpack("<%df" % (len(raw) // 4), raw)


def biquad(x, b, a):
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        out = b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y.append(out)
    return y


def k_weighting(rate):
    """The two BS.1770 stages (high shelf, then high pass), designed for `rate` as in the standard."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high_pass = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, high_pass


def loudness(x):
    shelf, high_pass = k_weighting(RATE)
    y = biquad(biquad(x, *shelf), *high_pass)
    mean_square = sum(v * v for v in y) / len(y)
    return -0.691 + 10 * math.log10(max(mean_square, 1e-12))


def db(v):
    return 20 * math.log10(max(v, 1e-9))


def ring_seconds(x):
    """Where the 10 ms envelope first falls RING_DB below its loudest block (the attack)."""
    envelope = [math.sqrt(sum(v * v for v in x[i:i + BLOCK]) / BLOCK) for i in range(0, len(x) - BLOCK, BLOCK)]
    attack_at = max(range(min(len(envelope), 30)), key=lambda i: envelope[i])
    floor = envelope[attack_at] * 10 ** (-RING_DB / 20)
    for i in range(attack_at, len(envelope)):
        if envelope[i] < floor:
            return min(MAX_SECONDS, i * BLOCK / RATE)
    return min(MAX_SECONDS, len(x) / RATE)


def measure(paths):
    for path in paths:
        x = samples(path)
        head = x[:int(LOUDNESS_SECONDS * RATE)]
        print(f"{path} {loudness(head):.3f} {db(max(abs(v) for v in x)):.3f} {ring_seconds(x):.3f}")


def audible(paths):
    for path in paths:
        x = samples(path)
        if x and db(max(abs(v) for v in x)) > SILENCE_DB:
            print(path)


def plan(measures_path):
    rows = [line.split() for line in open(measures_path, encoding="utf-8") if line.strip()]
    loud = [float(r[1]) for r in rows]
    peak = [float(r[2]) for r in rows]
    ring = [float(r[3]) for r in rows]
    # One loudness for the keyboard: what its middle key sounds like peaking at TYPICAL_PEAK.
    middle = sorted(l + TYPICAL_PEAK - p for l, p in zip(loud, peak))[len(rows) // 2]
    gain = [min(middle - l, PEAK_CEILING - p) for l, p in zip(loud, peak)]
    heard = [l + g for l, g in zip(loud, gain)]
    # Keys held down by the ceiling pull their neighbours down, never more than MAX_STEP apart.
    for _ in range(len(rows)):
        changed = False
        for i in range(len(rows)):
            for j in (i - 1, i + 1):
                if 0 <= j < len(rows) and heard[i] > heard[j] + MAX_STEP + 1e-9:
                    heard[i] = heard[j] + MAX_STEP
                    changed = True
        if not changed:
            break
    for row, l, h, seconds in zip(rows, loud, heard, ring):
        fade = min(FADE_SECONDS, seconds / 4)
        print(f"{row[0]} {h - l:.3f} {seconds:.3f} {fade:.3f} {h:.3f}")


def correct(plan_path, measures_path):
    """MP3 encoding moves a quiet high key's loudness by up to a decibel: aim again from the encoded key."""
    for planned, measured in zip(open(plan_path, encoding="utf-8"), open(measures_path, encoding="utf-8")):
        path, gain, seconds, fade, heard = planned.split()
        miss = float(heard) - float(measured.split()[1])
        print(f"{path} {float(gain) + miss:.3f} {seconds} {fade} {heard}")


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "measure":
        measure(sys.argv[2:])
    elif len(sys.argv) >= 3 and sys.argv[1] == "audible":
        audible(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "plan":
        plan(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "correct":
        correct(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
