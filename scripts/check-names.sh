#!/usr/bin/env bash
# Checks src/ and tools/ with the house's clang-tidy checks (.clang-tidy: names, bug-prone code,
# performance), with the compile commands of the given build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
mapfile -t sources < <(git ls-files 'src/*.cpp' 'tools/*.cpp')
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
    "${sources[@]/#/$PWD/}" > "$build/clang-tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u
    echo "Code that breaks the house style: see above ($build/clang-tidy.log)."
    exit 1
}
echo "Names and clang-tidy checks: house style kept."
