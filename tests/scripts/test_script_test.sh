#!/usr/bin/env bash
# Runs scripts/test against stand-in build, wine, wineserver and ctest commands in a temporary folder (no Wine,
# no build): a program running in build/wine (a bench started by hand) is left alone and the tests run; a
# program already running in a prefix of the tests refuses the run with a word naming that prefix, and is left
# alone too; whatever happens, the servers the script started are ended and only those.
# Usage: test_script_test.sh TEST_WINEPREFIX BUILD_DIR   (the build's configured tests' prefix and its build tree)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The build's own tests' prefix is not the one that scripts/run and wine-run use.
shared=$(unset WINEPREFIX; VESK_BUILD_DIR=$2; . "$repo/scripts/env.sh"; echo "$WINEPREFIX")
[ "$1" != "$shared" ] || fail "the tests run in $shared, the prefix of scripts/run, cmake/wine-run and the benches"
case "$1" in "$2"/*) ;; *) fail "the tests' prefix $1 lies outside the build tree $2" ;; esac

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fake=$tmp/fake; bin=$tmp/bin; copy=$tmp/repo; build=$tmp/build
mkdir -p "$fake/servers" "$bin" "$copy/scripts" "$build" "$tmp/opt/share/vesk"
cp "$repo/scripts/test" "$repo/scripts/env.sh" "$copy/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$copy/scripts/build"
chmod +x "$copy/scripts/"*
echo stamp >"$tmp/opt/.stamp"; echo "wxwidgets3.2 3.2.2 0" >"$tmp/opt/share/vesk/dependency-pins.txt"
tests=$build/${1#"$2"/} own=$build/${1#"$2"/}-camera_gui_tests part=$build/${1#"$2"/}-camera_gui_tests_leak
hand=$build/wine
echo "VESK_TEST_WINEPREFIX:PATH=$tests" >"$build/CMakeCache.txt"
echo "$own" >"$build/test-wineprefixes.txt"
echo "$part" >"$build/test-part-wineprefixes.txt"
for p in "$tests" "$own" "$part" "$hand"; do mkdir -p "$p"; touch "$p/system.reg" "$p/.virtual-desktop"; done
export VESK_PREFIX=$tmp/opt VESK_BUILD_DIR=$build JOBS=2 FAKE=$fake DISPLAY=:fake
unset WINEPREFIX

# --- stand-in commands -------------------------------------------------------------------------------
# A running server of a prefix is a file in $FAKE/servers; each call is logged to $FAKE/log with its prefix.
# wineserver -p exits 2 without a word where one runs, as Wine's does; prefixes listed in $FAKE/broken fail to start.
cat >"$bin/wineserver" <<'SH'
#!/bin/sh
s=$FAKE/servers/$(echo "$WINEPREFIX" | tr / _)
echo "wineserver $* $WINEPREFIX" >>"$FAKE/log"
case $1 in
    -p) grep -qxF "$WINEPREFIX" "$FAKE/broken" 2>/dev/null && exit 1
        [ -e "$s" ] && exit 2; touch "$s" ;;
    -k) [ -e "$s" ] || exit 1; rm -f "$s" ;;
esac
SH
cat >"$bin/wine" <<'SH'
#!/bin/sh
echo "wine $* $WINEPREFIX" >>"$FAKE/log"
touch "$FAKE/servers/$(echo "$WINEPREFIX" | tr / _)"
SH
cat >"$bin/ctest" <<'SH'
#!/bin/sh
echo "ctest $*" >>"$FAKE/log"
exit "$(cat "$FAKE/ctest-rc" 2>/dev/null || echo 0)"
SH
chmod +x "$bin"/*
export PATH=$bin:$PATH

# --- helpers -----------------------------------------------------------------------------------------
server() { [ -e "$fake/servers/$(echo "$1" | tr / _)" ]; }
run_test() {   # runs scripts/test with a server running in each prefix given
    local p
    rm -f "$fake/servers/"* "$fake/log" "$fake/broken" "$fake/ctest-rc"
    for p; do touch "$fake/servers/$(echo "$p" | tr / _)"; done
    bash "$copy/scripts/test" -R camera >"$tmp/out" 2>&1
}
killed() { grep -qxF "wineserver -k $1" "$fake/log" 2>/dev/null; }
ran_ctest() { grep -q "^ctest .*-R camera" "$fake/log" 2>/dev/null; }

# --- cases -------------------------------------------------------------------------------------------
# A bench started by hand in build/wine: the tests run, the bench's server stays, the tests' servers end.
run_test "$hand"; rc=$?
[ $rc = 0 ] || fail "program in build/wine: exit code $rc: $(cat "$tmp/out")"
ran_ctest || fail "program in build/wine: ctest did not run"
! killed "$hand" && server "$hand" || fail "program in build/wine: its server was ended"
! server "$tests" && ! server "$own" || fail "program in build/wine: a server of the tests was left running"
! grep -q "$part" "$fake/log" || fail "a part's prefix got a server of the script: $(grep "$part" "$fake/log")"

# A part's program starts its own server on its own display: one found running there is not the script's either.
run_test "$part"; rc=$?
[ $rc = 0 ] && ran_ctest || fail "program in a part's prefix: exit code $rc, ctest ran: $(ran_ctest && echo yes)"
! killed "$part" && server "$part" || fail "program in a part's prefix: its server was ended"

# A test program started by hand in the tests' prefix: refused with its name, nothing of it ended, no test run;
# the server the script did start (the other prefix) is ended.
run_test "$tests"; rc=$?
[ $rc != 0 ] || fail "busy tests' prefix: reported success"
! ran_ctest || fail "busy tests' prefix: ctest ran"
grep -qF "$tests is in use" "$tmp/out" || fail "busy tests' prefix: no word naming it: $(cat "$tmp/out")"
! killed "$tests" && server "$tests" || fail "busy tests' prefix: its server was ended"
! server "$own" || fail "busy tests' prefix: the server the script started was left running"

# The same in the prefix of a program with its own.
run_test "$own"; rc=$?
[ $rc != 0 ] && ! ran_ctest || fail "busy own prefix: exit code $rc, the tests ran"
grep -qF "$own is in use" "$tmp/out" || fail "busy own prefix: no word naming it: $(cat "$tmp/out")"
! killed "$own" && server "$own" || fail "busy own prefix: its server was ended"
! server "$tests" || fail "busy own prefix: the server the script started was left running"

# A server that fails to start for another reason: said, non-zero, no test run.
rm -f "$fake/servers/"*; : >"$fake/log"; echo "$tests" >"$fake/broken"
bash "$copy/scripts/test" >"$tmp/out" 2>&1; rc=$?
[ $rc != 0 ] && ! ran_ctest || fail "broken server: exit code $rc, the tests ran"
grep -qF "could not start the Wine server of the tests' prefix $tests" "$tmp/out" || fail "broken server: no word why: $(cat "$tmp/out")"

# Failing tests: ctest's exit code, the servers ended all the same.
rm -f "$fake/servers/"* "$fake/log" "$fake/broken"; echo 8 >"$fake/ctest-rc"
bash "$copy/scripts/test" >"$tmp/out" 2>&1; rc=$?
[ $rc = 8 ] || fail "failing tests: exit code $rc"
! server "$tests" && ! server "$own" || fail "failing tests: a server of the tests was left running"

# A step that fails before the tests says which.
rm -f "$fake/servers/"* "$fake/log"; : >"$fake/ctest-rc"
printf '#!/bin/sh\nexit 3\n' >"$copy/scripts/build"
bash "$copy/scripts/test" >"$tmp/out" 2>&1; rc=$?
[ $rc != 0 ] && ! ran_ctest || fail "failed build: exit code $rc, the tests ran"
grep -q "scripts/build.* failed" "$tmp/out" || fail "failed build: no word which step failed: $(cat "$tmp/out")"

[ $failures = 0 ] && echo "scripts/test runs in the tests' own prefixes and ends only the servers it started"
exit $((failures > 0))
