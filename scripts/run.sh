#!/usr/bin/env bash
# Installs what is missing, builds and starts Merxa. Extra arguments go to the
# program (for example: --data-dir ~/shop1).
#   scripts/run.sh --demo   opens the demo shop in demo/ (made on first use;
#                           logins 管理员 / admin123 and 收银员 / 1234)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ "${1:-}" = "--demo" ]; then
  shift
  demo_dir=${MERXA_DEMO_DIR:-$PWD/demo}
  if [ ! -f "$demo_dir/pos.mdb" ]; then
    build/src/app/merxa-demo --data-dir "$demo_dir" \
      --admin 管理员 --admin-password admin123 --cashier 收银员 --cashier-password 1234
  fi
  exec build/src/app/merxa --data-dir "$demo_dir" "$@"
fi
exec build/src/app/merxa "$@"
