#!/usr/bin/env bash
# clavix-dbf export as whole processes on a generated head office: rows a second into SQLite
# and into PostgreSQL (COPY), a re-run with nothing new over many session files, and the
# export's peak resident memory against a load of the largest session.
#
#   bench/export-bench.sh [STORES SESSIONS ROWS [RERUN_STORES RERUN_SESSIONS]]
#       default: 10 stores x 20 sessions x 25,000 presses (5 M rows) for the rates and memory,
#       and 50 x 30 sessions (1,500 files) of 1,000 presses for the re-run
#
# Builds clavix-dbf and the head office generator in build/bench (Release) first, and runs the
# PostgreSQL figure beside a throw-away server (scripts/with-postgres.sh, fsync on, as a real
# server runs). Figures from a busy machine are noisy: the load average is printed with each.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stores=${1:-10}
sessions=${2:-20}
rows=${3:-25000}
rerun_stores=${4:-50}
rerun_sessions=${5:-30}
build=$root/build/bench

if [ -z "${CLAVIX_TEST_PGHOST:-}" ]; then
    cd "$root"
    cmake --preset bench >/dev/null
    cmake --build "$build" -j2 --target clavix-dbf clavix-bench-head-office >/dev/null
    CLAVIX_PG_SERVER_OPTIONS="" exec scripts/with-postgres.sh "$0" "$@"
fi

dbf=$build/tools/dbf/clavix-dbf
office=$("$build/bench/clavix-bench-head-office" "$stores" "$sessions" "$rows")
work=$(mktemp -d "${TMPDIR:-/tmp}/clavix-export-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
total=$((stores * sessions * rows))

# Runs a command; prints its wall seconds, peak resident memory (KiB) and CPU seconds (user and
# system) of the process.
measure() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; return 1; }
    cat "$work/time"
}

rate() {
    local label=$1
    shift
    read -r seconds kib user system < <(measure "$@")
    local cpu
    cpu=$(echo "$user + $system" | bc)
    echo "$label: $total rows in ${seconds} s = $(echo "$total / $seconds" | bc) rows/s," \
        "the process's CPU ${cpu} s = $(echo "$total / $cpu" | bc) rows per CPU second," \
        "peak RSS $((kib / 1024)) MiB; load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

echo "head office: $office ($stores stores x $sessions sessions x $rows presses = $total rows," \
    "$(du -sm "$office" | cut -f1) MB)"
# Into the page cache first, as the figures are about the export, not the disk.
cat "$office"/S*/BTN*.DBF >/dev/null

largest=$(ls -S "$office"/S1/BTN*.DBF | head -n 1)
read -r _ load_kib _ _ < <(measure "$dbf" load "$office/S1" --session "$(basename "$largest")" --summary)
echo "load of the largest session ($(basename "$largest")): peak RSS $((load_kib / 1024)) MiB"

rate "into SQLite" "$dbf" export "$office" --to "sqlite:$work/presses.db"
rate "into PostgreSQL (COPY)" "$dbf" export "$office" \
    --to "postgresql:host=$CLAVIX_TEST_PGHOST user=postgres dbname=postgres"
rate "to CSV" "$dbf" export "$office" --to csv:-

rerun_office=$("$build/bench/clavix-bench-head-office" "$rerun_stores" "$rerun_sessions" 1000)
files=$((rerun_stores * rerun_sessions))
psql -h "$CLAVIX_TEST_PGHOST" -U postgres -d postgres -q -c "CREATE DATABASE rerun"
for target in "sqlite:$work/rerun.db" \
    "postgresql:host=$CLAVIX_TEST_PGHOST user=postgres dbname=rerun"; do
    "$dbf" export "$rerun_office" --to "$target" >/dev/null 2>&1
    read -r seconds _ _ _ < <(measure "$dbf" export "$rerun_office" --to "$target")
    echo "re-run with nothing new, $files session files, ${target%%:*}: ${seconds} s;" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)"
done
