#!/usr/bin/env bash
# Lists the screen renders that differ between two folders, pixel by pixel.
#   scripts/compare-renders.sh BEFORE_DIR [AFTER_DIR]
# AFTER_DIR defaults to the renders of the last test run (<build>/screens). To compare a change:
# run the tests, copy <build>/screens aside, make the change, run the tests again, compare.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
[ $# -ge 1 ] || { echo "usage: $0 BEFORE_DIR [AFTER_DIR]" >&2; exit 2; }
cmake --build "$BUILD" --target compare_renders >/dev/null
exec "$BUILD/compare_renders" "$1" "${2:-$BUILD/screens}"
