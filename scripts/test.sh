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
trap 'clean_up; stop_pg' EXIT

# A private PostgreSQL cluster for the server-mode tests: initdb into a
# temporary folder as the postgres user, listening on a free loopback port,
# stopped and removed at the end. The tests read its coordinates from
# MERXA_TEST_PG_HOST/PORT/USER; without root they skip the server tests.
PG_DIR=""
PG_BIN=/usr/lib/postgresql/15/bin
stop_pg() {
  if [ -n "$PG_DIR" ]; then
    su postgres -s /bin/sh -c "$PG_BIN/pg_ctl -D '$PG_DIR/data' -m immediate stop" >/dev/null 2>&1 || true
    rm -rf "$PG_DIR"
  fi
}
if [ "$(id -u)" -eq 0 ] && [ -x "$PG_BIN/initdb" ]; then
  PG_DIR=$(mktemp -d /tmp/merxa-pg.XXXXXX)
  chown postgres "$PG_DIR"
  PG_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  # The role merxa_pw signs in with a password (the wrong-password test);
  # every other role is trusted on the loopback.
  if su postgres -s /bin/sh -c "$PG_BIN/initdb -D '$PG_DIR/data' -U postgres -A trust -E UTF8 --locale=C.UTF-8" >/dev/null \
    && sed -i '/^# TYPE/a host all merxa_pw 127.0.0.1/32 scram-sha-256' "$PG_DIR/data/pg_hba.conf" \
    && su postgres -s /bin/sh -c "$PG_BIN/pg_ctl -D '$PG_DIR/data' -l '$PG_DIR/log' -w -o \"-h 127.0.0.1 -p $PG_PORT -k '$PG_DIR' -c fsync=off -c max_connections=200\" start" >/dev/null; then
    export MERXA_TEST_PG_HOST=127.0.0.1 MERXA_TEST_PG_PORT=$PG_PORT MERXA_TEST_PG_USER=postgres
  else
    echo "PostgreSQL did not start: the server tests will be skipped."
  fi
else
  echo "Not root: the server tests will be skipped."
fi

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
