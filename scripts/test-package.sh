#!/usr/bin/env bash
# Builds the Debian package from the Release build (./demo's), checks it with lintian, unpacks
# it into a scratch root and checks what would be installed: the desktop entry and AppStream
# metadata validate, the icon and manuals are where the desktop looks for them, and the
# installed programs run there: --version and --help without a display, clavix-dbf on a demo
# store, and the viewer offscreen on that store until it is stopped, also as the desktop's
# menu starts it, with the store remembered.
# Usage: scripts/test-package.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

# Only what the package holds is built (and the demo data for the run below): the tests are
# the asan build's work.
cmake --preset release > /dev/null
cmake --build --preset package -j "$jobs"
cmake --build --preset release -j "$jobs" --target clavix-demo-data
build=build/release
version=$("$build/tools/dbf/clavix-dbf" --version | cut -d' ' -f2)
changelogVersion=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$changelogVersion" != "$version" ]; then
    echo "packaging/debian/changelog's newest entry is $changelogVersion, the project $version." >&2
    exit 1
fi

rm -f "$build"/clavix_*.deb
cpack --preset release > "$build/cpack.log" || { cat "$build/cpack.log"; exit 1; }
deb=$build/clavix_${version}_amd64.deb
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Depends

# Warnings count as failures: a warning kept on purpose needs an override that says why.
lintian --fail-on error,warning --display-info "$deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
share=$scratch/root/usr/share
desktop-file-validate "$share/applications/clavix.desktop"
# The metadata, and that the desktop entry it launches is installed beside it.
appstreamcli validate-tree --no-net "$scratch/root"
for expected in icons/hicolor/scalable/apps/clavix.svg icons/hicolor/16x16/apps/clavix.png \
    icons/hicolor/256x256/apps/clavix.png man/man1/clavix.1.gz man/man1/clavix-dbf.1.gz \
    doc/clavix/copyright; do
    test -f "$share/$expected" || { echo "Missing from the package: /usr/share/$expected" >&2; exit 1; }
done
grep -qx 'Icon=clavix' "$share/applications/clavix.desktop"
grep -q '<launchable type="desktop-id">clavix.desktop</launchable>' \
    "$share/metainfo/example.clavix.clavix.metainfo.xml"

bin=$scratch/root/usr/bin
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
test "$("${headless[@]}" "$bin/clavix-dbf" --version)" = "clavix-dbf $version"
test "$("${headless[@]}" "$bin/clavix" --version)" = "clavix $version"
"${headless[@]}" "$bin/clavix" --help | grep -q '^Usage: clavix \[FOLDER | SESSION-FILE\]'
"${headless[@]}" "$bin/clavix-dbf" --help | grep -q 'clavix-dbf rows FOLDER'

"$build/tools/demo/clavix-demo-data" "$scratch/demo" > /dev/null
store=$scratch/demo/FITZROY
"$bin/clavix-dbf" load "$store" --summary | tee "$scratch/expected-status"

# The viewer has no way to end by itself: it passes when it is still running after a few
# seconds, the session loaded and the window up, and said nothing on standard error. The
# scratch root's share/ comes first so that its icon and desktop entry are the ones found.
set +e
(cd / && XDG_DATA_DIRS="$share:/usr/share" QT_QPA_PLATFORM=offscreen \
    timeout 8 "$bin/clavix" "$store" 2> "$scratch/viewer.err")
status=$?
set -e
# The offscreen platform notes each window call it ignores; anything else is a fault.
if [ "$status" -ne 124 ] ||
    grep -v -e '^QStandardPaths: ' -e '^This plugin does not support' "$scratch/viewer.err" | grep -q .; then
    echo "The installed viewer ended with status $status before it was stopped:" >&2
    cat "$scratch/viewer.err" >&2
    exit 1
fi

# Started as the desktop's menu starts it, in an empty home whose settings remember the store:
# the program opens that folder and loads its newest session, as clavix-dbf does. The desktop
# passes nothing for %f when no file was opened.
home=$scratch/home
mkdir -p "$home/.config/clavix"
printf '[folders]\nrecent=%s\n' "$store" > "$home/.config/clavix/clavix.ini"
execLine=$(sed -n 's/^Exec=//p' "$share/applications/clavix.desktop")
read -r -a menuCommand <<< "${execLine//%f/}"
test "${menuCommand[0]}" = clavix
set +e
(cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" XDG_DATA_DIRS="$share:/usr/share" \
    QT_QPA_PLATFORM=offscreen timeout 8 "$bin/clavix" "${menuCommand[@]:1}" --print-status \
    > "$scratch/menu.out" 2> "$scratch/menu.err")
status=$?
set -e
if [ "$status" -ne 124 ] || ! cmp -s "$scratch/expected-status" "$scratch/menu.out"; then
    echo "Started from the menu, the viewer ended with status $status and showed:" >&2
    cat "$scratch/menu.out" "$scratch/menu.err" >&2
    exit 1
fi
echo "Package checks passed: $deb"
