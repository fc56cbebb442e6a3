#!/usr/bin/env bash
# Documents sources with the optimised program and a module, listings on,
# and compares every listing with its source (bench/listing_check.py):
# the text a browser shows of a listing is the source as written.
#   bench/listing-check.sh [-v] [-module=NAME] [vantry options] input...
# Examples:
#   bench/listing-check.sh -v -extensions=h,H /usr/include/FL
#   bench/listing-check.sh -module=vantry-old -accept3slash e2e/corpus/csharp
# SITE=DIR keeps the site there; otherwise it goes to a temporary folder
# under $TMPDIR (else /tmp) that is removed.
set -euo pipefail
if [ $# -eq 0 ]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRY_SANITIZE=OFF \
  -DVANTRY_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-3}" --target vantry vantry-standard vantry-old >/dev/null
check=() program=() inputs=() tab=4 module=vantry-standard
for argument in "$@"; do
  case $argument in
    -v) check+=("$argument") ;;
    -module=*) module=${argument#-module=} ;;
    -source-code-tab-size=*) tab=${argument#*=} program+=("$argument") ;;
    -*) program+=("$argument") ;;
    *) program+=("$argument") inputs+=("$argument") ;;
  esac
done
if [ -n "${SITE:-}" ]; then
  site=$SITE
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/vantry-listings-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  site=$work/site
fi
rm -rf "$site"
mkdir -p "$(dirname "$site")"
env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/vantry" -autorun -overwrite -moduledir="$BUILD/modules" \
  -module="$module" "${program[@]}" "$site/index.html" 2>"$site.log" || { tail -5 "$site.log" >&2; exit 1; }
python3 "$ROOT/bench/listing_check.py" "${check[@]}" -tab="$tab" "$site" "${inputs[@]}"
