#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross build: CMake's emulator for test discovery
# and CTest. Uses its own prefix under build/ (created on first use, once, even when several
# runs start together), no debug chatter, no Mono or Gecko installer, no display: it works
# non-interactively, as root too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=$root/build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Unix file names in UTF-8 whatever the caller's locale, or Wine cannot store non-ASCII names.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
fi
if [ -z "$wine" ]; then
    echo "wine-run.sh: wine64 is not installed (scripts/install-deps.sh installs it)" >&2
    exit 127
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine" wineboot --init >/dev/null 2>&1 || true
            "$(dirname "$wine")/wineserver" -w 2>/dev/null || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
