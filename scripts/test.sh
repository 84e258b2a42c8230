#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/setup.sh
setup_end=$(date +%s)
scripts/build.sh
build_end=$(date +%s)
status=0
(cd "${QRX_BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=$?
end=$(date +%s)
echo "Times: setup $((setup_end - start)) s, build $((build_end - setup_end)) s, tests $((end - build_end)) s, total $((end - start)) s"
exit $status
