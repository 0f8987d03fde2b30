#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Run as root it also
# makes sure a print server runs (starting one when none does) with a PDF
# print queue, so the printing tests print for real. A print queue added here
# is removed again at the end, and a print server started here is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen

QUEUE=MerxaPDF
CUPSD_PID=""
QUEUE_ADDED=""
clean_up() {
  if [ -n "$QUEUE_ADDED" ]; then
    lpadmin -x "$QUEUE" 2>/dev/null || true
  fi
  if [ -n "$CUPSD_PID" ]; then
    kill "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
  fi
}
trap clean_up EXIT

scheduler_running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if [ "$(id -u)" -eq 0 ] && [ -x /usr/sbin/cupsd ]; then
  if ! scheduler_running; then
    mkdir -p /run/cups
    /usr/sbin/cupsd -f &
    CUPSD_PID=$!
    for _ in $(seq 1 50); do scheduler_running && break; sleep 0.2; done
  fi
  if scheduler_running && ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
      && QUEUE_ADDED=1
  fi
  if scheduler_running && lpstat -p "$QUEUE" >/dev/null 2>&1; then
    export MERXA_TEST_PRINTER="$QUEUE"
    out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | head -n1)
    export MERXA_TEST_PDF_DIR="${out//\$\{HOME\}/$HOME}"
  else
    echo "No print queue: the real printing test will be skipped."
  fi
fi

ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure "$@"
