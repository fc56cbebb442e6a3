#!/usr/bin/env bash
# Reads a corpus of real C++, Java and C# sources with the reader alone, in
# an optimised build, and reports the files whose reading failed and the
# lines not understood (with -v, each of them; with -list=FILE, every type
# and member read; with -expect=FILE, how much of a reference list was read
# and how much of what was read it declares, by kind, and with -v each entry
# not read and each read but not declared, with its kind and file).
#   bench/corpus-check.sh [-v] [-ext=hpp,h] [-list=FILE] [-expect=FILE] path...
#   e.g. bench/corpus-check.sh /usr/include/boost
# Reference lists: bench/clang-reference.py (C++ headers, with the commands
# for FLTK and a subset of Boost), bench/JavaReference.java (Java sources,
# with the command for the JDK's java.base), e2e/corpus/csharp/reference.txt
# (the C# corpus, written by hand):
#   bench/corpus-check.sh -expect=e2e/corpus/csharp/reference.txt e2e/corpus/csharp
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRY_SANITIZE=OFF -DVANTRY_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-3}" --target corpus_check >/dev/null
exec "$BUILD/corpus_check" "$@"
