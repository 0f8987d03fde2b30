#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Merxa needs.
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-image-formats-plugins qt6-translations-l10n
  qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev sqlite3 libsodium-dev libxlsxwriter-dev libcurl4-openssl-dev libcups2-dev
  libfreexl-dev libzip-dev
  fonts-noto-cjk xvfb xauth xdotool imagemagick
  cups cups-bsd printer-driver-cups-pdf poppler-utils xdg-utils
  openssl python3 python3-xlrd python3-openpyxl python3-aiosmtpd
  dpkg-dev file librsvg2-bin desktop-file-utils appstream
  postgresql libqt6sql6-psql
  libzint-dev zbar-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
