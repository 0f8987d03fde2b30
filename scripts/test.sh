#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Run as root it also
# makes sure a print server runs (starting one when none does) with a PDF
# print queue and a raw receipt-printer queue (socket://127.0.0.1:PORT, its
# listener a small script that keeps each job), so the printing tests print
# for real. The queues added here are removed again at the end, the listener
# and a print server started here are stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen

QUEUE=MerxaPDF
CUPSD_PID=""
QUEUE_ADDED=""
RECEIPT_QUEUE=""
RECEIPT_PID=""
RECEIPT_DIR=""
clean_up() {
  if [ -n "$QUEUE_ADDED" ]; then
    lpadmin -x "$QUEUE" 2>/dev/null || true
  fi
  if [ -n "$RECEIPT_QUEUE" ]; then
    lpadmin -x "$RECEIPT_QUEUE" 2>/dev/null || true
  fi
  if [ -n "$RECEIPT_PID" ]; then
    kill "$RECEIPT_PID" 2>/dev/null || true
    wait "$RECEIPT_PID" 2>/dev/null || true
  fi
  if [ -n "$RECEIPT_DIR" ]; then
    rm -rf "$RECEIPT_DIR"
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
  # The receipt printer: a listener on a free loopback port and a raw queue
  # named after the port, so that two runs side by side do not meet.
  if scheduler_running; then
    RECEIPT_DIR=$(mktemp -d /tmp/merxa-receipt.XXXXXX)
    python3 tests/output/receipt_printer.py "$RECEIPT_DIR/jobs" "$RECEIPT_DIR/port" &
    RECEIPT_PID=$!
    for _ in $(seq 1 50); do [ -s "$RECEIPT_DIR/port" ] && break; sleep 0.1; done
    if [ -s "$RECEIPT_DIR/port" ]; then
      port=$(cat "$RECEIPT_DIR/port")
      if lpadmin -p "MerxaReceipt$port" -E -v "socket://127.0.0.1:$port" 2>/dev/null; then
        RECEIPT_QUEUE="MerxaReceipt$port"
        export MERXA_TEST_RECEIPT_PRINTER="$RECEIPT_QUEUE"
        export MERXA_TEST_RECEIPT_DIR="$RECEIPT_DIR/jobs"
      fi
    fi
    [ -n "$RECEIPT_QUEUE" ] || echo "No receipt queue: the real receipt printer test will be skipped."
  fi
fi

ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure "$@"
