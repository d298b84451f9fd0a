#!/usr/bin/env bash
# cpack makes a .deb that installs under /usr the same files cmake --install does, and declares the
# libraries its programs link (read by dpkg-shlibdeps), so apt brings them on a fresh machine.
set -euo pipefail
cpack="$1" build="$2" suppressions="$3"
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/lanesong_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libmpg123-0 libsoundtouch1 librsvg2-2 libcurl4 libssl3 libc6; do
  grep -q "\b$library\b" <<< "$depends" || { echo "the package does not declare $library: $depends"; exit 1; }
done
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/files"
for f in ./usr/bin/lanesong ./usr/bin/lanesong-tool ./usr/bin/lanesong-tool-import \
  ./usr/share/lanesong/config/settings.json \
  ./usr/share/applications/lanesong.desktop ./usr/share/icons/hicolor/scalable/apps/lanesong.svg \
  ./usr/share/man/man6/lanesong.6.gz ./usr/share/doc/lanesong/copyright; do
  grep -qx -- "$f" "$work/files" || { echo "not in the package: $f"; exit 1; }
done
# Unpacked anywhere, its game finds its own resources.
dpkg-deb -x "$deb" "$work/root"
(cd / && "$work/root/usr/bin/lanesong" --headless --offline --frames 2 --data-dir "$work/data" 2> "$work/run.log") \
  || { cat "$work/run.log"; exit 1; }
