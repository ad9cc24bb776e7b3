#!/usr/bin/env bash
# Shows what the fuzz targets reach: builds them with clang's source coverage, runs each once
# over its seed corpus (and over the corpus that ./test grew, when there is one), and prints
# the coverage of every function of the data layer and the support tool.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz-coverage
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLAVIX_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$build"

for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    corpora=("$seeds")
    if [ -d "build/fuzz/corpus/$target" ]; then
        corpora+=("build/fuzz/corpus/$target")
    fi
    rm -f "$build/$target".*.profraw
    LLVM_PROFILE_FILE="$build/$target.%p.profraw" "$build/fuzz/$target" -runs=0 "${corpora[@]}" \
        2>/dev/null
    llvm-profdata-14 merge -sparse "$build/$target".*.profraw -o "$build/$target.profdata"
    echo "== $target"
    llvm-cov-14 report "$build/fuzz/$target" -instr-profile="$build/$target.profdata" \
        -show-functions src/data tools/dbf
done
