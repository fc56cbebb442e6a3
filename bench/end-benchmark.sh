#!/usr/bin/env bash
# The end of a run on every core against one thread and against a plain
# copy of the site: documents JDK java.base (or the entries given) with
# bench/threads-benchmark.sh in tmpfs (/dev/shm) and on disk, and prints
# each side's figures. BEFORE=DIR runs an earlier build's DIR/vantry the
# same way first, so that both stand side by side.
#   bench/end-benchmark.sh [DIR[=PROJECT] ...]
# REPEAT=N (default 5) runs each side N times, in turn, for the medians;
# DISK=DIR (default /var/tmp) is the folder on disk.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- /work/corpus/jdk/java.base=java.base
export REPEAT=${REPEAT:-5}
places=(/dev/shm "${DISK:-/var/tmp}")
for place in "${places[@]}"; do
  if [ -n "${BEFORE:-}" ]; then
    echo "== before ($BEFORE), $place"
    TMPDIR=$place PROGRAM=$BEFORE bash bench/threads-benchmark.sh "$@" || true
  fi
  echo "== this tree, $place"
  TMPDIR=$place bash bench/threads-benchmark.sh "$@"
done
