#!/usr/bin/env bash
# Runs scripts/run against stand-in build, wine and wineserver commands in a temporary folder: a locale of the
# environment that is not installed (where Wine would write no file with a Cyrillic name) is refused with a word
# naming it and the fix, before anything starts; an installed one starts the program; a Wine server that
# already ran in the prefix (another program's) is left running at the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
bin=$tmp/bin; copy=$tmp/repo; build=$tmp/build
mkdir -p "$bin" "$copy/scripts" "$build/bin" "$build/wine"
cp "$repo/scripts/run" "$repo/scripts/env.sh" "$copy/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$copy/scripts/build"
chmod +x "$copy/scripts/"*
touch "$build/bin/VeskPhaseCalibrator.exe" "$build/wine/system.reg" "$build/wine/.virtual-desktop"
printf '#!/bin/sh\necho "wine $*" >>"%s/log"\n' "$tmp" >"$bin/wine"
# The stand-in server: -p answers 2 (a server runs there already) while $tmp/busy exists, -k is logged.
printf '#!/bin/sh\necho "wineserver $*" >>"%s/log"\n[ "$1" = -p ] && [ -e "%s/busy" ] && exit 2\nexit 0\n' "$tmp" "$tmp" >"$bin/wineserver"
chmod +x "$bin"/*
export PATH=$bin:$PATH VESK_BUILD_DIR=$build DISPLAY=:fake
unset WINEPREFIX LC_ALL LC_CTYPE LANG
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A locale no machine has stands for one that is not installed.
for var in LC_ALL LANG; do
    rm -f "$tmp/log"
    env "$var=xx_XX.UTF-8" bash "$copy/scripts/run" >"$tmp/out" 2>&1; rc=$?
    [ $rc != 0 ] || fail "$var of a locale not installed: reported success"
    [ ! -e "$tmp/log" ] || fail "$var of a locale not installed: the program was started"
    grep -qF "$var=xx_XX.UTF-8" "$tmp/out" && grep -q "locale-gen" "$tmp/out" ||
        fail "$var of a locale not installed: no word naming it and the fix: $(cat "$tmp/out")"
done

# The C library's own locale is always there: the program starts.
rm -f "$tmp/log"
LC_ALL=C.UTF-8 bash "$copy/scripts/run" >"$tmp/out" 2>&1 || fail "installed locale: $(cat "$tmp/out")"
grep -q "VeskPhaseCalibrator.exe" "$tmp/log" 2>/dev/null || fail "installed locale: the program was not started"

grep -q "wineserver -k" "$tmp/log" 2>/dev/null || fail "the server it started was not ended"

# Another program runs in the prefix (its server runs): the program starts, and that server is left running.
rm -f "$tmp/log"; touch "$tmp/busy"
LC_ALL=C.UTF-8 bash "$copy/scripts/run" >"$tmp/out" 2>&1 || fail "busy prefix: $(cat "$tmp/out")"
grep -q "VeskPhaseCalibrator.exe" "$tmp/log" 2>/dev/null || fail "busy prefix: the program was not started"
! grep -q "wineserver -k" "$tmp/log" || fail "busy prefix: the other program's server was ended"
rm -f "$tmp/busy"

[ $failures = 0 ] && echo "scripts/run refuses a locale that is not installed, starts under one that is, and ends only the Wine server it started"
exit $((failures > 0))
