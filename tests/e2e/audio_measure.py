#!/usr/bin/env python3
"""Measurements of the game's recordings (32-bit float stereo WAV at 48 kHz), for the audio test scenes.

  audio_measure.py rt60 FILE.wav FROM_S                 decay time (s) of the sound from FROM_S on
  audio_measure.py end FILE.wav                         when (s) the last sound above -100 dBFS is
  audio_measure.py speed PLAIN.wav FAST.wav FROM_S      how many times faster FAST plays than PLAIN, both from FROM_S
  audio_measure.py pitch PLAIN.wav FAST.wav FROM_S AT_S RATIO
      how much higher FAST sounds than PLAIN over the same passage of the track (AT_S seconds
      into it in PLAIN, AT_S / RATIO in FAST): the shift that lines their spectra up
"""
import math
import struct
import sys

RATE = 48000


def read_left(path):
    data = open(path, "rb").read()
    at, fmt = 12, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif kind == b"data":
            assert fmt and fmt[0] == 3 and fmt[1] == 2 and fmt[2] == RATE, f"{path}: not 48 kHz float stereo: {fmt}"
            count = len(body) // 4
            samples = struct.unpack(f"<{count}f", body[:count * 4])
            return samples[0::2]
        at += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data chunk")


def decay_time(s):
    """Schroeder backward integration; the fall from -5 to -25 dB, times three."""
    remaining = [0.0] * (len(s) + 1)
    for i in range(len(s) - 1, -1, -1):
        remaining[i] = remaining[i + 1] + s[i] * s[i]
    total = remaining[0]
    if total <= 0:
        return 0.0

    def first_below(db):
        level = total * 10 ** (db / 10)
        return next((i for i, e in enumerate(remaining) if e <= level), None)

    a, b = first_below(-5), first_below(-25)
    return (b - a) * 3.0 / RATE


def envelope(s, start, seconds, step):
    """RMS over `step` seconds, `seconds` long from `start` seconds."""
    n = int(step * RATE)
    out = []
    for k in range(int(seconds / step)):
        i = int(start * RATE) + k * n
        part = s[i:i + n]
        out.append(math.sqrt(sum(v * v for v in part) / max(1, len(part))))
    return out


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    den = math.sqrt(sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b))
    return num / den if den else 0.0


def speed(plain, fast, start):
    step = 0.01
    slow_env = envelope(plain, start, 12.0, step)
    fast_env = envelope(fast, start, 6.0, step)
    best, best_r = -2.0, None
    for k in range(0, 401):
        r = 1.0 + k * 0.0025  # 1.0 to 2.0
        stretched = []
        for j in range(len(fast_env)):
            x = j * r
            i = int(x)
            if i + 1 >= len(slow_env):
                break
            stretched.append(slow_env[i] + (slow_env[i + 1] - slow_env[i]) * (x - i))
        c = correlation(fast_env[:len(stretched)], stretched)
        if c > best:
            best, best_r = c, r
    return best_r, best


def log_spectrum(s, begin, seconds, lo=100.0, hi=2000.0, step=1.002):
    """Power over a log-spaced grid of frequencies (0.2 % apart) of s[begin, begin + seconds),
    decimated to 6 kHz and Hann-windowed."""
    dec = 8
    part = [sum(s[i:i + dec]) / dec for i in range(int(begin * RATE), int((begin + seconds) * RATE), dec)]
    rate = RATE / dec
    n = len(part)
    windowed = [v * (0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1))) for i, v in enumerate(part)]
    out, f = [], lo
    while f <= hi:
        c = 2 * math.cos(2 * math.pi * f / rate)
        s1 = s2 = 0.0
        for v in windowed:  # Goertzel
            s1, s2 = v + c * s1 - s2, s1
        out.append(math.log(s1 * s1 + s2 * s2 - c * s1 * s2 + 1e-12))
        f *= step
    return out


def pitch_ratio(plain, fast, start, at, ratio):
    """How much higher FAST sounds than PLAIN over the same passage: the shift of the log-frequency
    spectrum that lines the two up best (0.2 % steps, from 0.6 to 1.7 times)."""
    step = 1.002
    a = log_spectrum(plain, start + at, 1.0, step=step)
    b = log_spectrum(fast, start + at / ratio, 1.0 / ratio, step=step)
    best, best_k = -2.0, 0
    lo, hi = int(math.log(0.6) / math.log(step)), int(math.log(1.7) / math.log(step))
    for k in range(lo, hi + 1):
        if k >= 0:
            c = correlation(a[:len(a) - k], b[k:])
        else:
            c = correlation(a[-k:], b[:len(b) + k])
        if c > best:
            best, best_k = c, k
    return step ** best_k, best


def main():
    what = sys.argv[1]
    if what == "rt60":
        s = read_left(sys.argv[2])
        start = int(float(sys.argv[3]) * RATE)
        print(f"{decay_time(s[start:]):.3f}")
    elif what == "end":
        s = read_left(sys.argv[2])
        last = next((i for i in range(len(s) - 1, -1, -1) if abs(s[i]) > 1e-5), 0)
        print(f"{last / RATE:.3f}")
    elif what == "speed":
        r, c = speed(read_left(sys.argv[2]), read_left(sys.argv[3]), float(sys.argv[4]))
        print(f"{r:.4f} {c:.3f}")
    elif what == "pitch":
        plain, fast = read_left(sys.argv[2]), read_left(sys.argv[3])
        start, at, ratio = float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
        r, c = pitch_ratio(plain, fast, start, at, ratio)
        print(f"{r:.4f} {c:.3f}")
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
