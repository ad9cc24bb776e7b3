#!/usr/bin/env bash
# Cross-builds the data layer, clavix-dbf and their tests for Windows with mingw-w64, then runs
# the tests and the program under Wine (see docs/windows.md).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
