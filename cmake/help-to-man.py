#!/usr/bin/env python3
"""Writes the lanesong(6) manual page from `lanesong --help`: PROGRAM VERSION OUT.6.gz.

The OPTIONS section is the help text's table, so the page never lists a flag the game does not
have. The page is gzipped without a time stamp, so the same build writes the same bytes.
"""
import gzip
import re
import subprocess
import sys

program, version, out = sys.argv[1:4]
help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


options = []
for line in help_text.splitlines():
    match = re.match(r"^  (-\S.*?)\s{2,}(\S.*)$", line)
    if match:
        options.append(match.groups())
    elif line.startswith("  -"):
        options.append((line.strip(), ""))
if not options:
    sys.exit(f"{program} --help listed no options")

page = [
    f'.TH LANESONG 6 "" "lanesong {version}" "Games"',
    ".SH NAME",
    "lanesong \\- piano rhythm game: tap the tiles in time with the music",
    ".SH SYNOPSIS",
    ".B lanesong",
    "[\\fIoptions\\fR]",
    ".SH DESCRIPTION",
    "Four lanes of tiles scroll down towards the music line; tap each tile as it crosses the line to",
    "sound its notes on a sampled piano, or to play along with a backing track. Click or tap the tiles,",
    "or use the keys D, F, J and K for the four lanes; F11 switches full screen.",
    ".SH OPTIONS",
]
for flag, text in options:
    page += [".TP", f"\\fB{roff(flag)}\\fR", roff(text)]
page += [
    ".SH FILES",
    ".TP",
    "\\fI<prefix>/share/lanesong\\fR",
    "The game's resources (songs, piano samples, art, build settings), found from the program's own",
    "folder; a program run from its build tree uses its source tree's \\fIassets\\fR instead.",
    "\\fB\\-\\-assets\\fR names another folder.",
    ".TP",
    "\\fI$XDG_DATA_HOME/lanesong\\fR (usually \\fI~/.local/share/lanesong\\fR)",
    "Saves, caches and settings; \\fB\\-\\-data\\-dir\\fR names another folder.",
    ".SH ENVIRONMENT",
    ".TP",
    "\\fBLANESONG_SETTING_\\fR\\fIkey\\fR",
    "Overrides one build setting, e.g. \\fBLANESONG_SETTING_contentServer\\fR.",
    ".TP",
    "\\fBLANESONG_LOG\\fR=debug",
    "Logs debug lines too.",
    ".SH EXIT STATUS",
    "0 when the run ended normally; 1 when something failed (a file not written, no window);",
    "2 for a command line that cannot be used or when the game's resources are not found.",
]
with open(out, "wb") as f:
    f.write(gzip.compress(("\n".join(page) + "\n").encode(), mtime=0))
