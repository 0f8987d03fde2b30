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

# The Debian package, installed as a shop owner installs it (root only):
# built from this build, installed with apt-get, started under Xvfb in a
# fresh home until its first-administrator window shows, its menu entry and
# software-centre description validated, then purged together with any
# package the installation pulled in. Skipped when merxa is installed
# already, so an installation of the machine's owner is never touched.
package_check() (
  set -euo pipefail
  if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the package test is skipped."
    return 0
  fi
  if dpkg-query -W -f='${Status}' merxa 2>/dev/null | grep -q "ok installed"; then
    echo "merxa is installed on this machine: the package test is skipped."
    return 0
  fi
  installed() { dpkg-query -W -f='${Package} ${Status}\n' | awk '$NF == "installed" { print $1 }' | sort; }
  local deb before home xvfb="" app="" display="" fail=0
  deb=$(scripts/package.sh | tee /dev/stderr | tail -n1)
  deb=$(realpath "$deb")
  before=$(installed)
  home=$(mktemp -d /tmp/merxa-package-home.XXXXXX)
  finish() {
    [ -n "$app" ] && { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq merxa >/dev/null 2>&1 || true
    local added
    added=$(comm -13 <(echo "$before") <(installed) | tr '\n' ' ')
    if [ -n "${added// }" ]; then
      DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null 2>&1 || true
    fi
    rm -rf "$home"
  }
  trap finish EXIT
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  check() { if "$@"; then echo "  ok: $*"; else echo "  FAILED: $*"; fail=1; fi; }
  echo "Package $(basename "$deb"):"
  check test -x /usr/bin/merxa
  check test -x /usr/bin/merxa-demo
  check test -f /usr/share/merxa/skin/template.qss
  check test -f /usr/share/merxa/help/index.html
  check test -f /usr/share/icons/hicolor/48x48/apps/org.merxa.Merxa.png
  check test -f /usr/share/man/man1/merxa.1.gz
  check desktop-file-validate /usr/share/applications/org.merxa.Merxa.desktop
  check appstreamcli validate --no-net /usr/share/metainfo/org.merxa.Merxa.metainfo.xml
  check sh -c 'env -u DISPLAY -u WAYLAND_DISPLAY merxa --version | grep -qx "Merxa [0-9.]*"'
  check sh -c 'env -u DISPLAY -u WAYLAND_DISPLAY merxa --help | grep -q -- "--data-dir"'
  # A display of its own, then the program as a new user starts it: no
  # data folder given, so the shop goes into that user's data folder.
  for n in $(seq 99 -1 20); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$display" LANG=C.UTF-8 merxa >"$home/merxa.log" 2>&1 &
  app=$!
  # A new shop first asks where its data lives; Enter takes 本机数据库.
  check sh -c "timeout 30 env DISPLAY=$display xdotool search --sync --limit 1 --name '^选择数据库$' windowfocus --sync && env DISPLAY=$display xdotool key Return"
  check sh -c "timeout 30 env DISPLAY=$display xdotool search --sync --name '^建立系统管理员$' >/dev/null"
  check test -f "$home/.local/share/Merxa/pos.mdb"
  check sh -c "! grep -q 皮肤 '$home/merxa.log'"
  return $fail
)

ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure "$@"
package_check
