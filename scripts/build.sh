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
cmake --build "$build_dir" -j "$jobs"
