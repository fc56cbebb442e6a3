#!/usr/bin/env bash
# Documents a chain of Java classes, Rung1 extends Rung0, ..., RungN extends
# Rung(N-1), and the same N + 1 classes without the chain, on every core and
# on one thread (VANTRY_THREADS=1), and prints the wall and CPU seconds, the
# peak memory and the size of each site. A page draws at most its nearest
# ancestors, so the chain's site grows with N, and so should the run.
#   bench/chain-benchmark.sh [N]            (default 10000)
# The sources and sites go under $TMPDIR (else /tmp); TMPDIR=/dev/shm
# measures the program alone. REPEAT=K runs each case K times, in turn, and
# prints the medians. PROGRAM=DIR runs DIR/vantry with DIR/modules (an
# earlier build, to compare) instead of building this tree.
set -euo pipefail
n=${1:-10000}
cd "$(dirname "$0")/.."
if [ -n "${PROGRAM:-}" ]; then
  program=$PROGRAM
else
  program=${BUILD:-build-bench}
  cmake -S . -B "$program" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRY_SANITIZE=OFF \
    -DVANTRY_TESTS=OFF >/dev/null
  cmake --build "$program" --target vantry vantry-standard >/dev/null
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vantry-chain-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$n" <<'EOF'
import os, sys
work, n = sys.argv[1], int(sys.argv[2])
for case in ("chain", "flat"):
    folder = os.path.join(work, case, "p")
    os.makedirs(folder)
    for i in range(n + 1):
        base = " extends Rung%d" % (i - 1) if case == "chain" and i > 0 else ""
        with open(os.path.join(folder, "Rung%d.java" % i), "w") as out:
            out.write("package p;\n/** Rung %d. */\npublic class Rung%d%s {\n"
                      "    /** Steps. */\n    public void step%d() {}\n}\n" % (i, i, base, i))
EOF

# Runs one case with the thread count and appends "wall cpu peak_KiB site_KiB"
# to $work/time-<case>-<threads>.
run() {
  local case=$1 threads=$2 site="$work/site-$1-$2"
  rm -rf "$site"
  env -u DISPLAY -u WAYLAND_DISPLAY VANTRY_THREADS="$threads" python3 -c '
import os, sys, time
start = time.monotonic()
pid = os.fork()
if pid == 0:
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 1)
    os.dup2(null, 2)
    os.execv(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
wall = time.monotonic() - start
with open(sys.argv[1], "a") as out:
    out.write("%.3f %.3f %d\n" % (wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss))
' "$work/time-$case-$threads" "$program/vantry" -autorun -autoquit -overwrite \
    -module=vantry-standard -moduledir="$program/modules" "$work/$case/p=p" "$site/index.html"
  du -sk "$site" | awk '{ print $1 }' >> "$work/size-$case-$threads"
}

all=$(nproc)
repeat=${REPEAT:-1}
for ((i = 0; i < repeat; ++i)); do
  for case in chain flat; do
    for threads in "$all" 1; do run "$case" "$threads"; done
  done
done
median() {
  python3 -c '
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
print(" ".join(str(statistics.median(column)) for column in zip(*rows)))' "$1"
}
echo "classes: $((n + 1)), program: $program, $(nproc) processors, load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %-8s %9s %9s %10s %10s\n' case threads wall_s cpu_s peak_MB site_MB
for case in chain flat; do
  for threads in "$all" 1; do
    read -r wall cpu peak < <(median "$work/time-$case-$threads")
    size=$(median "$work/size-$case-$threads")
    printf '%-6s %-8s %9.2f %9.2f %10.1f %10.1f\n' "$case" "$threads" "$wall" "$cpu" \
      "$(echo "$peak / 1024" | bc -l)" "$(echo "$size / 1024" | bc -l)"
  done
done
[ "$repeat" -gt 1 ] && echo "(medians of $repeat runs each)"
exit 0
