#!/usr/bin/env bash
# Installs what is missing, builds and starts Merxa. Extra arguments go to the
# program (for example: --data-dir ~/shop1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/src/app/merxa "$@"
