"""Cover and genre pictures as SVG: the title's initials over a pattern, in the colours of the genre."""
import hashlib
from xml.sax.saxutils import escape

SIZE = 512


def initials(title):
    words = [w for w in title.replace("-", " ").split() if w[0].isalnum()]
    capitals = [w[0].upper() for w in words if w[0].isupper() or w[0].isdigit()]
    picked = capitals or [words[0][0].upper()]
    return "".join(picked[:3])


def _pattern(kind, ink, seed):
    """Shapes of one genre's pattern; seed (0..255) shifts them so covers of one genre differ."""
    shapes = []
    shift = seed % 64
    if kind == "rings":
        cx, cy = 128 + seed % 256, 96 + (seed * 7) % 320
        for r in range(40, 720, 44):
            shapes.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{ink}" stroke-width="10"/>')
    elif kind == "waves":
        for y in range(-40 + shift, SIZE + 60, 56):
            shapes.append(f'<path d="M0 {y} q64 -36 128 0 t128 0 t128 0 t128 0" fill="none" '
                          f'stroke="{ink}" stroke-width="12"/>')
    elif kind == "stripes":
        for x in range(-SIZE + shift, SIZE * 2, 72):
            shapes.append(f'<path d="M{x} 0 l{SIZE} {SIZE}" stroke="{ink}" stroke-width="26"/>')
    elif kind == "diamonds":
        for row, y in enumerate(range(0, SIZE + 64, 64)):
            for x in range(-64 + (32 if row % 2 else 0) + shift % 32, SIZE + 64, 64):
                shapes.append(f'<path d="M{x} {y - 26} l26 26 l-26 26 l-26 -26 z" fill="{ink}"/>')
    elif kind == "stars":
        for i in range(36):
            x = (seed * 31 + i * 137) % SIZE
            y = (seed * 17 + i * 89) % SIZE
            r = 6 + (i * 7 + seed) % 14
            shapes.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{ink}"/>')
    else:
        raise ValueError(f"unknown pattern {kind!r}")
    return "\n  ".join(shapes)


def _svg(top, bottom, ink, pattern, seed, big, small):
    label = (f'<text x="256" y="452" font-family="Noto Sans" font-size="34" text-anchor="middle" '
             f'fill="#ffffff" fill-opacity="0.92">{escape(small)}</text>') if small else ""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect width="{SIZE}" height="{SIZE}" rx="48" fill="url(#sky)"/>
  <g opacity="0.22">
  {_pattern(pattern, ink, seed)}
  </g>
  <text x="256" y="{300 if small else 330}" font-family="Noto Sans" font-weight="bold" font-size="{200 if len(big) < 3 else 150}"
        text-anchor="middle" fill="#ffffff">{escape(big)}</text>
  {label}
</svg>
'''


def _seed(text):
    return hashlib.sha256(text.encode("utf-8")).digest()[0]


def song_cover(song, genre):
    return _svg(genre["top"], genre["bottom"], genre["ink"], genre["pattern"],
                _seed(song["songName"] + song["author"]), initials(song["songName"]), song["author"])


def artist_cover(author, genre):
    """An artist's picture on the discover screen: the artist's initials over their first genre's look."""
    return _svg(genre["top"], genre["bottom"], genre["ink"], genre["pattern"], _seed(author),
                initials(author), author)


def genre_picture(genre):
    return _svg(genre["top"], genre["bottom"], genre["ink"], genre["pattern"], _seed(genre["name"]),
                initials(genre["name"].capitalize()), genre["name"].capitalize())


def default_cover():
    return _svg("#5b6178", "#2c2f3d", "#ffffff", "rings", 40, "\u266a", "")


def cover_key(song_name, author):
    """The key the game looks a cover up by: spaces removed, nothing else changed."""
    return "Covers/" + (song_name + "_" + author).replace(" ", "")
