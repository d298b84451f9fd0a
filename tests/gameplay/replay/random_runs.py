#!/usr/bin/env python3
"""Random runs for the replay tests: python3 random_runs.py OUT_DIR [COUNT]

Writes randomN.json (an input script in the 540 x 960 headless screen's pixels) and randomN.args
(a built-in song id, and --autoplay for every other run) for N from 0: taps, slides and lane keys
at random, then a press on every lane near the top, which misses and so ends the run."""
import json, random, sys
songs = [9, 14, 16, 17, 22, 26, 31, 43, 49, 93, 144, 147, 148, 153, 154, 156]
lanes = [67, 202, 337, 472]
for n in range(int(sys.argv[2]) if len(sys.argv) > 2 else 20):
    rnd = random.Random(n)
    autoplay = n % 2 == 0
    end = rnd.uniform(3.0, 25.0)
    e = []
    t = 1.5
    while t < end:
        kind = rnd.choice(["tap", "key", "slide"])
        if kind == "tap":
            x, y = rnd.choice(lanes), rnd.uniform(300, 900)
            e += [{"t": t, "type": "down", "pointer": 2, "x": x, "y": y},
                  {"t": t + rnd.uniform(0.02, 0.4), "type": "up", "pointer": 2, "x": x, "y": y}]
        elif kind == "key":
            k = rnd.choice("dfjk")
            e += [{"t": t, "type": "key", "key": k, "down": True},
                  {"t": t + rnd.uniform(0.02, 0.3), "type": "key", "key": k, "down": False}]
        else:
            x = rnd.uniform(0, 540)
            e.append({"t": t, "type": "down", "pointer": 4, "x": x, "y": 600})
            for i in range(1, 6):
                e.append({"t": t + i * 0.03, "type": "move", "pointer": 4, "x": x + rnd.uniform(-80, 80), "y": 600})
            e.append({"t": t + 0.2, "type": "up", "pointer": 4, "x": x, "y": 600})
        t += rnd.uniform(0.1, 1.5)
    for i, x in enumerate(lanes):
        e.append({"t": end, "type": "down", "pointer": 10 + i, "x": x, "y": 200})
        e.append({"t": end + 0.05, "type": "up", "pointer": 10 + i, "x": x, "y": 200})
    json.dump(e, open(f"{sys.argv[1]}/random{n}.json", "w"))
    with open(f"{sys.argv[1]}/random{n}.args", "w") as f:
        f.write(f"{rnd.choice(songs)} {'--autoplay' if autoplay else ''}\n")
