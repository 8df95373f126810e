#!/usr/bin/env bash
# Runs scripts/setup against stand-in apt, dpkg, dpkg-source, cmake, make, compiler and locale commands in a
# temporary folder (no network, no root, never the machine's own prefix or /etc): a failed fetch, a checksum
# mismatch or a failed build keeps the prefix in use as it was; a complete build replaces it; an unchanged pin
# file reuses it; the Russian locale is left installed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fake=$tmp/fake; bin=$tmp/bin; copy=$tmp/repo
mkdir -p "$fake" "$bin" "$copy/scripts" "$copy/cmake"
cp "$repo/scripts/setup" "$repo/scripts/env.sh" "$copy/scripts/"
cp "$repo/cmake/mingw-i686.cmake" "$copy/cmake/"
export VESK_PREFIX=$tmp/opt/vesk-mingw32 VESK_BUILD_DIR=$tmp/build JOBS=2 FAKE=$fake VESK_SETUP_ETC=$tmp/etc
mkdir -p "$tmp/etc/apt/sources.list.d"
printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\n' >"$tmp/etc/apt/sources.list.d/debian.sources"
mkdir -p "$tmp/opt"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# --- stand-in commands -------------------------------------------------------------------------------
# The mirror: $FAKE/offered lists "name version" that apt-cache shows; $FAKE/unserved those that fail to download.
cat >"$bin/apt-cache" <<'SH'
#!/bin/sh
[ "$1" = showsrc ] || exit 1
awk -v n="$2" '$1 == n { print "Package: " $1; print "Version: " $2; print "" }' "$FAKE/offered"
SH
# The machine's packages: dpkg knows all but those in $FAKE/missing, which "apt-get install" installs; the
# locales package brings locale.gen with every line commented out, as Debian's does.
cat >"$bin/dpkg" <<'SH'
#!/bin/sh
case $1 in
    --print-foreign-architectures) echo i386 ;;
    -s) ! grep -qx "$2" "$FAKE/missing" 2>/dev/null ;;
esac
SH
cat >"$bin/apt-get" <<'SH'
#!/bin/sh
echo "apt-get $*" >>"$FAKE/apt-get.log"
case $1 in update) exit 0 ;; esac
if [ "$1" = install ]; then
    for p; do
        grep -qx "$p" "$FAKE/missing" 2>/dev/null || continue
        grep -vx "$p" "$FAKE/missing" >"$FAKE/m"; mv "$FAKE/m" "$FAKE/missing"
        [ "$p" = locales ] && printf '# en_US.UTF-8 UTF-8\n# ru_RU ISO-8859-5\n# ru_RU.UTF-8 UTF-8\n' >"$VESK_SETUP_ETC/locale.gen"
    done
    exit 0
fi
for a; do case $a in *=*) spec=$a ;; esac; done
name=${spec%%=*}; version=${spec#*=}
grep -qx "$name $version" "$FAKE/unserved" 2>/dev/null && { echo "E: Failed to fetch $name $version 404" >&2; exit 100; }
grep -qx "$name $version" "$FAKE/offered" || exit 100
printf 'dsc of %s %s\n' "$name" "$version" >"${name}_${version#*:}.dsc"
SH
cat >"$bin/dpkg-source" <<'SH'
#!/bin/sh
dsc=$2; base=${dsc%.dsc}; name=${base%%_*}; version=${base#*_}
dir=$name-${version%-*}
mkdir -p "$dir"
printf '#!/bin/sh\nfor a; do case $a in --prefix=*) echo "${a#--prefix=}" >.prefix ;; esac; done\n' >"$dir/configure"
chmod +x "$dir/configure"
SH
cat >"$bin/cmake" <<'SH'
#!/bin/sh
for a; do case $a in -DCMAKE_INSTALL_PREFIX=*) echo "${a#*=}" >.prefix ;; esac; done
SH
# make fails in the package named by $FAKE/fail-build; "make install" leaves lib/<package>.a in the prefix.
cat >"$bin/make" <<'SH'
#!/bin/sh
d=$PWD; [ "$(basename "$d")" = b ] && d=$(dirname "$d")
pkg=$(basename "$d")
grep -q "^${pkg%%-[0-9]*}\$" "$FAKE/fail-build" 2>/dev/null && { echo "error: fake failure in $pkg" >&2; exit 2; }
case " $* " in *" install "*) p=$(cat .prefix); mkdir -p "$p/lib"; touch "$p/lib/${pkg%%-[0-9]*}.a" ;; esac
SH
# Locales as the C library has them: those $FAKE/locales lists (as locale -a names them) and C; locale-gen
# (of the locales package) generates each line that locale.gen enables.
cat >"$bin/locale" <<'SH'
#!/bin/sh
name=${LC_ALL:-${LANG:-C}}
code=$(echo "${name#*.}" | tr -d '-' | tr 'A-Z' 'a-z')
case $name in C|POSIX|C.*) exit 0 ;; esac
grep -qx "${name%%.*}.$code" "$FAKE/locales" 2>/dev/null || echo "locale: Cannot set LC_CTYPE to default locale: No such file or directory" >&2
SH
cat >"$bin/locale-gen" <<'SH'
#!/bin/sh
grep -qx locales "$FAKE/missing" 2>/dev/null && { echo "locale-gen: not found" >&2; exit 127; }
echo "locale-gen $*" >>"$FAKE/locale-gen.log"
[ -e "$FAKE/locale-gen-fails" ] && exit 1
grep -v '^#' "$VESK_SETUP_ETC/locale.gen" | while read -r name charset; do
    [ -n "$name" ] && echo "${name%%.*}.$(echo "$charset" | tr -d '-' | tr 'A-Z' 'a-z')" >>"$FAKE/locales"
done
exit 0
SH
printf '#!/bin/sh\necho 12-posix\n' >"$bin/i686-w64-mingw32-g++-posix"
printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin"/*
export PATH=$bin:$PATH

# --- helpers -----------------------------------------------------------------------------------------
dsc_sum() { printf 'dsc of %s %s\n' "$1" "$2" | sha256sum | cut -c1-64; }
# pin name=version ...: writes the copy's pin file (right checksums) and offers those versions.
pin() {
    local spec
    echo "# pins of the test" >"$copy/scripts/dependency-pins.txt"
    for spec; do
        echo "${spec%%=*} ${spec#*=} $(dsc_sum "${spec%%=*}" "${spec#*=}")" >>"$copy/scripts/dependency-pins.txt"
        echo "${spec%%=*} ${spec#*=}" >>"$fake/offered"
    done
}
run_setup() { bash "$copy/scripts/setup" --prefix-only >"$tmp/out" 2>&1; local rc=$?; [ -z "${VERBOSE:-}" ] || cat "$tmp/out"; return $rc; }
# What a build using the prefix sees: where the link leads, its stamp, its files.
state() { echo "$(readlink -f "$VESK_PREFIX")|$(cat "$VESK_PREFIX/.stamp" 2>/dev/null)|$(cd "$VESK_PREFIX" 2>/dev/null && find . | sort | tr '\n' ' ')"; }
leftovers() { find "$tmp/opt" -mindepth 1 -maxdepth 1 ! -name vesk-mingw32 ! -name vesk-mingw32.lock ! -path "$(readlink -f "$VESK_PREFIX")" | tr '\n' ' '; }
expect_kept() {   # $1: case, $2: state before, $3: text the output must contain
    local rc=$?
    [ $rc != 0 ] || fail "$1: setup reported success"
    [ "$(state)" = "$2" ] || fail "$1: the prefix in use changed: $(state)"
    grep -q "kept the old dependency prefix" "$tmp/out" || fail "$1: no word that the old prefix was kept"
    grep -qF -- "$3" "$tmp/out" || fail "$1: output lacks '$3'"
    [ -z "$(leftovers)" ] || fail "$1: left behind: $(leftovers)"
}
BASE="wxwidgets3.2=3.2.2+dfsg-2 fftw3=3.3.10-1 libpng1.6=1.6.39-2+deb12u5 libjpeg-turbo=1:2.1.5-2 tiff=4.5.0-6+deb12u4"
NEWPNG="wxwidgets3.2=3.2.2+dfsg-2 fftw3=3.3.10-1 libpng1.6=1.6.39-2+deb12u6 libjpeg-turbo=1:2.1.5-2 tiff=4.5.0-6+deb12u4"

# --- cases -------------------------------------------------------------------------------------------
# A plain prefix folder from before the links: a failed fetch leaves it in place.
mkdir -p "$VESK_PREFIX/lib"; echo oldstamp >"$VESK_PREFIX/.stamp"; touch "$VESK_PREFIX/lib/old.a"
pin $BASE; echo "libpng1.6 1.6.39-2+deb12u5" >"$fake/unserved"
before=$(state); run_setup; expect_kept "plain old prefix, fetch fails" "$before" "libpng1.6=1.6.39-2+deb12u5"
[ -d "$VESK_PREFIX" ] && [ ! -L "$VESK_PREFIX" ] || fail "the plain old prefix is no longer a folder"

# The same with everything served: the new build replaces it (a link now), the old folder is gone.
: >"$fake/unserved"
run_setup || fail "first build: $(cat "$tmp/out")"
[ -L "$VESK_PREFIX" ] || fail "the prefix is not a link to a build"
cmp -s "$VESK_PREFIX/share/vesk/dependency-pins.txt" "$copy/scripts/dependency-pins.txt" || fail "the prefix lacks its pin file"
[ "$(ls "$VESK_PREFIX/lib" | tr '\n' ' ')" = "fftw3.a libjpeg-turbo.a libpng1.6.a tiff.a wxwidgets3.2.a " ] || fail "first build: lib holds $(ls "$VESK_PREFIX/lib")"
[ -z "$(leftovers)" ] || fail "first build left behind: $(leftovers)"
grep -q "apt-get source -q --download-only libjpeg-turbo=1:2.1.5-2" "$fake/apt-get.log" || fail "the pinned version was not asked for exactly"

# Unchanged pins: the second run reuses the prefix without fetching anything.
built=$(state); : >"$fake/apt-get.log"
run_setup || fail "second run: $(cat "$tmp/out")"
[ "$(state)" = "$built" ] || fail "second run changed the prefix"
[ ! -s "$fake/apt-get.log" ] || fail "second run fetched: $(cat "$fake/apt-get.log")"
grep -q "up to date" "$tmp/out" || fail "second run does not say it reuses the prefix"

# A pinned version the mirrors no longer offer: named, with the way to update the pin.
: >"$fake/offered"; pin $NEWPNG; grep -v "deb12u6" "$fake/offered" >"$fake/o"; mv "$fake/o" "$fake/offered"
run_setup; expect_kept "pinned version not offered" "$built" "libpng1.6=1.6.39-2+deb12u6 is no longer offered"
grep -qF -- "scripts/setup --update-pins" "$tmp/out" || fail "no word how to update the pin"

# Offered but not served (a 404 for a listed security update).
pin $NEWPNG; echo "libpng1.6 1.6.39-2+deb12u6" >"$fake/unserved"
run_setup; expect_kept "pinned version not served" "$built" "libpng1.6=1.6.39-2+deb12u6 is listed but could not be fetched"
: >"$fake/unserved"

# A .dsc that is not the pinned one.
sed -i 's/^\(tiff .* \)[0-9a-f]\{64\}$/\1'"$(dsc_sum tiff other)"'/' "$copy/scripts/dependency-pins.txt"
run_setup; expect_kept "checksum mismatch" "$built" "does not have the pinned sha256"

# A build step that fails after the fetch.
pin $NEWPNG; echo wxwidgets3.2 >"$fake/fail-build"
run_setup; expect_kept "build fails" "$built" "fake failure in wxwidgets3.2"
: >"$fake/fail-build"

# New pins, all served and built: swapped in, the replaced build removed.
run_setup || fail "update build: $(cat "$tmp/out")"
[ "$(readlink -f "$VESK_PREFIX")" != "${built%%|*}" ] || fail "the new build was not swapped in"
[ ! -e "${built%%|*}" ] || fail "the replaced build was not removed"
grep -q deb12u6 "$VESK_PREFIX/share/vesk/dependency-pins.txt" || fail "the prefix's pin file is not the new one"
[ -z "$(leftovers)" ] || fail "update build left behind: $(leftovers)"

# --- the Russian locale ------------------------------------------------------------------------------
run_full_setup() { bash "$copy/scripts/setup" >"$tmp/out" 2>&1; local rc=$?; [ -z "${VERBOSE:-}" ] || cat "$tmp/out"; return $rc; }
russian_installed() { [ -z "$(LC_ALL=ru_RU.UTF-8 locale 2>&1 >/dev/null)" ]; }
# A fresh machine: no locales package, no locale.gen: the package comes and the locale is generated.
echo locales >"$fake/missing"; : >"$fake/apt-get.log"; rm -f "$fake/locales" "$tmp/etc/locale.gen"
run_full_setup || fail "setup on a machine without the locale: $(cat "$tmp/out")"
grep -q "^apt-get install .* locales" "$fake/apt-get.log" || fail "the locales package was not installed"
russian_installed || fail "setup left ru_RU.UTF-8 not installed"
[ "$(grep -c '^ru_RU.UTF-8 UTF-8$' "$tmp/etc/locale.gen")" = 1 ] || fail "locale.gen does not enable ru_RU.UTF-8 once: $(cat "$tmp/etc/locale.gen")"
grep -qx "# en_US.UTF-8 UTF-8" "$tmp/etc/locale.gen" || fail "locale.gen lost its other lines"

# Once installed, setup leaves it as it is.
: >"$fake/apt-get.log"; : >"$fake/locale-gen.log"
run_full_setup || fail "second setup: $(cat "$tmp/out")"
[ ! -s "$fake/locale-gen.log" ] && [ ! -s "$fake/apt-get.log" ] || fail "second setup generated or installed again"

# A locale.gen of the machine's own without the line: the line is added, the others stay.
printf 'en_US.UTF-8 UTF-8\n' >"$tmp/etc/locale.gen"; rm -f "$fake/locales"
run_full_setup || fail "locale.gen without the line: $(cat "$tmp/out")"
russian_installed || fail "locale.gen without the line: ru_RU.UTF-8 not installed"
grep -qx "en_US.UTF-8 UTF-8" "$tmp/etc/locale.gen" || fail "locale.gen without the line: the machine's own line is gone"

# locale-gen that makes nothing: setup fails and says which locale.
rm -f "$fake/locales"; touch "$fake/locale-gen-fails"
run_full_setup && fail "failed locale-gen: setup reported success"
grep -q "ru_RU.UTF-8" "$tmp/out" || fail "failed locale-gen: no word which locale: $(cat "$tmp/out")"
rm -f "$fake/locale-gen-fails"

[ $failures = 0 ] && echo "setup keeps, replaces and reuses the prefix and installs the Russian locale as it should"
exit $((failures > 0))
