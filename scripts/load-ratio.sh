#!/usr/bin/env bash
# The whole-process load of a session against the bare single-thread parse of the same file,
# paired: both commands run alternately, and the median of the per-pair ratios is printed
# (at most 0.6 is the target), with the load's peak memory against the file's size.
#
#   scripts/load-ratio.sh [ROWS [PAIRS]]     default: 1000000 rows, 11 pairs
#
# Builds clavix-dbf and clavix-bare-parse in build/bench (the bench preset, Release) first.
# Figures from a machine that is busy with other work are noisy: the load average is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-1000000}
pairs=${2:-11}
build=$root/build/bench

cd "$root"
cmake --preset bench >/dev/null
cmake --build "$build" -j2 --target clavix-dbf clavix-bare-parse >/dev/null
# CLAVIX_DBF, CLAVIX_BARE_PARSE: another clavix-dbf or bare parse to measure, earlier builds say.
dbf=${CLAVIX_DBF:-$build/tools/dbf/clavix-dbf}
bare=${CLAVIX_BARE_PARSE:-$build/bench/clavix-bare-parse}

folder=$("$bare" --folder "$rows")
session=$folder/BTN00001.DBF
file_bytes=$(stat -c %s "$session")

# Wall time of one run in microseconds, its output discarded.
run_us() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

echo "session: $session ($rows rows, $file_bytes bytes)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# One run of each first, so that both find the file in the page cache.
run_us "$dbf" load "$folder" --summary >/dev/null
run_us "$bare" "$session" >/dev/null
ratios=()
for ((i = 1; i <= pairs; i++)); do
    if ((i % 2)); then
        load=$(run_us "$dbf" load "$folder" --summary)
        parse=$(run_us "$bare" "$session")
    else
        parse=$(run_us "$bare" "$session")
        load=$(run_us "$dbf" load "$folder" --summary)
    fi
    ratio=$(awk -v l="$load" -v p="$parse" 'BEGIN { printf "%.3f", l / p }')
    ratios+=("$ratio")
    printf 'pair %2d: load %7.3f s  bare parse %7.3f s  ratio %s\n' "$i" \
        "$(awk -v t="$load" 'BEGIN { print t / 1e6 }')" \
        "$(awk -v t="$parse" 'BEGIN { print t / 1e6 }')" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "median ratio load / bare parse: $median (target at most 0.6)"

peak_kb=$( { /usr/bin/time -f '%M' "$dbf" load "$folder" --summary >/dev/null; } 2>&1 | tail -1)
# The same program doing nothing: mostly the pages of the shared libraries it maps (Qt, the C++
# library), which the load's own memory comes on top of.
idle_kb=$( { /usr/bin/time -f '%M' "$dbf" --version >/dev/null; } 2>&1 | tail -1)
awk -v kb="$peak_kb" -v idle="$idle_kb" -v bytes="$file_bytes" 'BEGIN {
    printf "load peak memory: %.1f MiB, %.2f of the file (target at most 0.6)\n",
        kb / 1024, kb * 1024 / bytes
    printf "of which the idle program: %.1f MiB; the load itself: %.1f MiB, %.2f of the file\n",
        idle / 1024, (kb - idle) / 1024, (kb - idle) * 1024 / bytes }'
