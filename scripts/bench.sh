#!/usr/bin/env bash
# Builds the benchmarks and runs them on one synthetic shop, each printing
# its figures with the load and the floors of the machine beside them:
#   scripts/bench.sh [--all] [DIR]
# DIR (default /tmp/merxa-bench-shop) is filled with 300,000 goods on the
# first run (a few minutes) and grown by bench_till's retail history once.
# --all adds bench_owner and bench_docs, which fill folders of their own
# (the first bench_docs run takes about a quarter of an hour), and the goods
# searches on 3,000,000 goods (/tmp/merxa-bench-shop-3m, made once in about
# a quarter of an hour). The output of
# each benchmark is also kept in DIR/results/NAME.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
all=""
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
shop=${1:-/tmp/merxa-bench-shop}
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build "$BUILD_DIR" --target benchmarks
mkdir -p "$shop/results"
run() {
  local name=$1; shift
  echo "== $name"
  "$@" 2>&1 | grep -v "^This plugin does not support\|XDG_RUNTIME_DIR" | tee "$shop/results/$name.txt"
}
bench=$BUILD_DIR/bench
run bench_goodspanel "$bench/goodspanel/bench_goodspanel" --data-dir "$shop"
run bench_till "$bench/till/bench_till" --data-dir "$shop"
run bench_login "$bench/login/bench_login" --data-dir "$shop"
run bench_memory "$bench/memory/bench_memory" --data-dir "$shop"
run bench_import "$bench/import/bench_import"
# The memory again on a real X server when one can be started.
if command -v Xvfb >/dev/null; then
  for n in $(seq 98 -1 20); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  run bench_memory_xvfb env QT_QPA_PLATFORM=xcb DISPLAY=":$n" "$bench/memory/bench_memory" --data-dir "$shop" || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
fi
if [ -n "$all" ]; then
  run bench_goodspanel_3m "$bench/goodspanel/bench_goodspanel" --data-dir /tmp/merxa-bench-shop-3m \
      --goods 3000000 --searches-only
  run bench_owner "$bench/owner/bench_owner"
  run bench_docs "$bench/docs/bench_docs"
fi
