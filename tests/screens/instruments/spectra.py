#!/usr/bin/env python3
"""Compares the spectra of two c4-taps recordings with each instrument's own 60.mp3.

Usage: spectra.py OWN_A.raw RUN_A.raw TAPS_A.json OWN_B.raw RUN_B.raw TAPS_B.json
Each .raw is mono 32-bit float at 24 kHz (sox -t f32 -r 24000 -c 1). A run's spectrum is the
average over its taps of the magnitude spectrum 0.25 s from each tap; a sample's is its first
0.25 s. Bands of 20 Hz from 50 Hz to 8 kHz. Prints the cosine similarities and the peaks, and exits
1 unless each run is nearer its own sample than the other's, the two runs differ (cosine < 0.9)
and both peak at middle C (261.6 Hz within 2 %).
"""
import array
import cmath
import json
import math
import sys

RATE = 24000
WINDOW = RATE // 4       # 0.25 s
SIZE = 1 << 15           # zero-padded: bins of 0.73 Hz
LOW, HIGH, BAND = 50.0, 8000.0, 20.0
MIDDLE_C = 261.63


def fft(x):
    """Iterative radix-2 FFT of a list of complex numbers whose length is a power of two."""
    n = len(x)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            x[i], x[j] = x[j], x[i]
    length = 2
    while length <= n:
        step = cmath.exp(-2j * math.pi / length)
        half = length // 2
        for start in range(0, n, length):
            w = 1 + 0j
            for k in range(start, start + half):
                a, b = x[k], x[k + half] * w
                x[k], x[k + half] = a + b, a - b
                w *= step
        length <<= 1
    return x


def magnitudes(samples, start):
    piece = samples[start:start + WINDOW]
    piece += [0.0] * (WINDOW - len(piece))
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / (WINDOW - 1)) for i in range(WINDOW)]
    spectrum = fft([complex(v * w) for v, w in zip(piece, hann)] + [0j] * (SIZE - WINDOW))
    return [abs(v) for v in spectrum[:SIZE // 2]]


def read(path):
    values = array.array("f")
    with open(path, "rb") as f:
        values.frombytes(f.read())
    return list(values)


def bands(mags):
    hz = RATE / SIZE
    out = []
    low = LOW
    while low < HIGH:
        bins = range(int(low / hz), int((low + BAND) / hz))
        out.append(math.sqrt(sum(mags[i] ** 2 for i in bins)))
        low += BAND
    return out


def peak(mags):
    hz = RATE / SIZE
    first, last = int(LOW / hz), int(HIGH / hz)
    return max(range(first, last), key=lambda i: mags[i]) * hz


def cosine(a, b):
    dot = sum(x * y for x, y in zip(a, b))
    return dot / math.sqrt(sum(x * x for x in a) * sum(y * y for y in b))


def run_spectrum(raw, taps_path):
    samples = read(raw)
    taps = [tap["t"] for tap in json.load(open(taps_path))["taps"]]
    assert len(taps) == 12, f"{taps_path}: {len(taps)} taps"
    total = None
    for t in taps:
        mags = magnitudes(samples, int(round(t * RATE)))
        total = mags if total is None else [x + y for x, y in zip(total, mags)]
    return [v / len(taps) for v in total]


def main(own_a, run_a, taps_a, own_b, run_b, taps_b):
    sample_a, sample_b = magnitudes(read(own_a), 0), magnitudes(read(own_b), 0)
    spectrum_a, spectrum_b = run_spectrum(run_a, taps_a), run_spectrum(run_b, taps_b)
    a, b = bands(spectrum_a), bands(spectrum_b)
    near = {"a~own": cosine(a, bands(sample_a)), "a~other": cosine(a, bands(sample_b)),
            "b~own": cosine(b, bands(sample_b)), "b~other": cosine(b, bands(sample_a)),
            "a~b": cosine(a, b)}
    peaks = {"a": peak(spectrum_a), "b": peak(spectrum_b)}
    print(json.dumps({"cosine": {k: round(v, 3) for k, v in near.items()},
                      "peakHz": {k: round(v, 1) for k, v in peaks.items()}}))
    ok = (near["a~own"] > near["a~other"] and near["b~own"] > near["b~other"] and near["a~b"] < 0.9 and
          all(abs(p - MIDDLE_C) <= 0.02 * MIDDLE_C for p in peaks.values()))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:7]))
