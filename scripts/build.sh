#!/usr/bin/env bash
# Configures (once) and builds the project into build/ (or $QRX_BUILD_DIR).
# Extra arguments go to cmake at configure time, e.g. -DQRX_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QRX_BUILD_DIR:-build}
jobs=${QRX_JOBS:-$(nproc)}
if [ ! -f "$build_dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja "$@"
fi
# Qt's automoc does not always notice a header added to an existing build
# (new Q_OBJECT classes then fail to link): when the set of headers changed,
# make every automoc step scan again. It is quick; moc reruns only as needed.
header_list=$(find . -path './build*' -prune -o -name '*.h' -print | LC_ALL=C sort | md5sum)
if [ -d "$build_dir" ] && [ "$(cat "$build_dir/.header-list" 2>/dev/null)" != "$header_list" ]; then
  find "$build_dir" -path '*_autogen/timestamp' -delete
fi
cmake --build "$build_dir" -j "$jobs"
echo "$header_list" > "$build_dir/.header-list"
