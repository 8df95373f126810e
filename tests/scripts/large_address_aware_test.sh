#!/usr/bin/env bash
# Fails for every given executable whose PE header lacks IMAGE_FILE_LARGE_ADDRESS_AWARE (0x20): without it a
# 32-bit program gets 2 GB of address space instead of 4 under 64-bit Windows.
# Usage: large_address_aware_test.sh OBJDUMP program.exe...
set -uo pipefail
objdump=$1; shift
[ $# -gt 0 ] || { echo "no executables given"; exit 1; }
bad=0
for exe; do
    c=$("$objdump" -p "$exe" 2>/dev/null | awk '/^Characteristics/ {print $2; exit}')
    if [ -z "$c" ]; then echo "cannot read the PE header of $exe"; bad=1
    elif (( (c & 0x20) == 0 )); then echo "not large-address-aware (characteristics $c): $exe"; bad=1
    fi
done
[ $bad = 0 ] && echo "$# executables are large-address-aware"
exit $bad
