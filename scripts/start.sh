#!/usr/bin/env bash
# Installs what is missing, builds, and starts QRX. With no analyzer attached
# the simulated analyzer stands in (ZQ_SIMULATED_ANALYZERS analyzers, default 1;
# set it to 0 to look for real ones only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export ZQ_SIMULATED_ANALYZERS=${ZQ_SIMULATED_ANALYZERS:-1}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting QRX under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/QRX "$@"
fi
exec build/bin/QRX "$@"
