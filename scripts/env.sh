# Shared settings of the project's scripts; sourced, never run.
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Cross-built dependencies (wxWidgets, FFTW, libpng, libjpeg, libtiff) live here.
VESK_PREFIX=${VESK_PREFIX:-/opt/vesk-mingw32}
VESK_BUILD_DIR=${VESK_BUILD_DIR:-$REPO/build}
export VESK_PREFIX VESK_BUILD_DIR
export WINEPREFIX=${WINEPREFIX:-$VESK_BUILD_DIR/wine}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono/Gecko installers: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
JOBS=${JOBS:-$(nproc)}

# Starts an Xvfb display when none is set, of VESK_SCREEN (WxH) or 1600x1200; stop_display ends only
# what start_display started.
# A display is ours once our Xvfb says it is ready (-displayfd): one started beside it for the same number
# (tests start side by side) ends instead, and the next number is tried.
STARTED_XVFB_PID=
start_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    local n ready
    ready=$(mktemp)
    for n in $(seq 90 130); do
        [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
        Xvfb :$n -screen 0 ${VESK_SCREEN:-1600x1200}x24 -nolisten tcp -displayfd 3 3>"$ready" >/dev/null 2>&1 &
        STARTED_XVFB_PID=$!
        for _ in $(seq 100); do [ -s "$ready" ] || ! kill -0 $STARTED_XVFB_PID 2>/dev/null && break; sleep 0.1; done
        if [ -s "$ready" ] && kill -0 $STARTED_XVFB_PID 2>/dev/null; then rm -f "$ready"; export DISPLAY=:$n; return 0; fi
        kill $STARTED_XVFB_PID 2>/dev/null; wait $STARTED_XVFB_PID 2>/dev/null; STARTED_XVFB_PID=
    done
    rm -f "$ready"
    echo "could not start Xvfb" >&2; return 1
}
stop_display() {
    if [ -n "$STARTED_XVFB_PID" ]; then kill $STARTED_XVFB_PID 2>/dev/null; wait $STARTED_XVFB_PID 2>/dev/null; STARTED_XVFB_PID=; fi
}
# Says why the locale this environment asks for (LC_ALL, LC_*, LANG) cannot be had, nothing when it can: for a
# locale that is not installed the C library, and Wine with it, falls back to plain ASCII, and Wine then creates
# no file whose name has other letters (the archives and the log of a Russian run).
locale_problem() { { locale 2>&1 >/dev/null || true; } | sed -n 1p; }
# Initialises the project's Wine prefix once (the first start costs ~20 s).
init_wine_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    ( flock 9
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
          echo "initialising Wine prefix $WINEPREFIX"
          wineboot -i >/dev/null 2>&1 || true
      fi
      # A virtual desktop: with no window manager on Xvfb, Wine otherwise waits ~2 s
      # for every top-level window that closes.
      if [ ! -f "$WINEPREFIX/.virtual-desktop" ]; then
          wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
          wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1600x1200 /f >/dev/null 2>&1 &&
          touch "$WINEPREFIX/.virtual-desktop"
          wineserver -k
      fi ) 9>"$WINEPREFIX.lock"
}
stop_wineserver() { wineserver -k >/dev/null 2>&1 || true; }
