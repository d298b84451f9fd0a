#!/usr/bin/env python3
"""The committed songbook outputs under assets/ are exactly what tools/make-songbook builds from its sources.

  check_outputs.py --source-dir REPO

Exits 77 (skipped) when a tool the build needs is not installed.
"""
import argparse
import filecmp
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

NEEDED = ["abc2midi", "fluidsynth", "lame", "sox", "openssl"]
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
SKIPPED = 77
# Folders that hold nothing but songbook outputs: a file there that the build does not make is stale.
OWNED = ["Covers", "Genres", "Music"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source-dir", type=Path, required=True)
    args = parser.parse_args()
    missing = [t for t in NEEDED if shutil.which(t) is None] + ([] if SOUNDFONT.exists() else [str(SOUNDFONT)])
    if missing:
        print("SKIP: the songbook build needs " + ", ".join(missing) + " (scripts/setup installs them)")
        return SKIPPED
    assets = args.source_dir / "assets"
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch)
        subprocess.run([sys.executable, str(args.source_dir / "tools" / "make-songbook"), "--out", str(out)],
                       check=True, stdout=subprocess.DEVNULL)
        built = sorted(p.relative_to(out) for p in out.rglob("*") if p.is_file())
        different = [p for p in built if not (assets / p).is_file() or not filecmp.cmp(out / p, assets / p, False)]
        stale = sorted(p.relative_to(assets) for folder in OWNED for p in (assets / folder).rglob("*")
                       if p.is_file() and not (out / p.relative_to(assets)).exists())
    for p in different:
        print(f"FAIL: assets/{p} differs from what tools/make-songbook builds (run it and commit the result)")
    for p in stale:
        print(f"FAIL: assets/{p} is not built by tools/make-songbook any more")
    if different or stale:
        return 1
    print(f"ok: {len(built)} songbook outputs match their sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
