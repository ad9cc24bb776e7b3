#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL cluster: initdb in a temporary folder, a server
# listening on a Unix socket in that folder only (no TCP port), and the command run with
# CLAVIX_TEST_PGHOST naming the socket folder. The server is stopped by its process id and the
# folder removed when the command ends, also when it fails or is interrupted.
#
# The cluster has two roles: postgres (the superuser, trusted over the socket) and
# clavix_secret, which must give the password "clavix-right-password" (the export's tests try
# a wrong one). As root, the server runs as the postgres user Debian's package makes, since
# initdb refuses root. CLAVIX_PG_SERVER_OPTIONS replaces the server options (default "-c fsync=off":
# a test cluster need not survive a power cut; a benchmark sets it empty).
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: scripts/with-postgres.sh COMMAND [ARG]..." >&2
    exit 2
fi

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ]; then
    echo "with-postgres.sh: no PostgreSQL server found under /usr/lib/postgresql" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/clavix-postgres.XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$work"
    as_owner=(runuser -u postgres --)
fi
server_pid=""

stop_cluster() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        # SIGINT: the fast shutdown, open sessions ended and rolled back.
        kill -INT "$server_pid"
        for _ in $(seq 1 100); do
            kill -0 "$server_pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -rf "$work"
}
trap stop_cluster EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -U postgres --auth-local=trust \
    --encoding=UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 ||
    { cat "$work/initdb.log" >&2; exit 1; }
cat >"$work/data/pg_hba.conf" <<'HBA'
local all clavix_secret scram-sha-256
local all all trust
HBA
"${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-c listen_addresses='' -k $work ${CLAVIX_PG_SERVER_OPTIONS--c fsync=off}" start >/dev/null ||
    { cat "$work/server.log" >&2; exit 1; }
server_pid=$(head -n 1 "$work/data/postmaster.pid")
"$bindir/psql" -h "$work" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE clavix_secret LOGIN CREATEDB PASSWORD 'clavix-right-password'"

export CLAVIX_TEST_PGHOST="$work"
"$@"
