#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Installs what building and testing need on Debian 12; quiet and quick when all is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config gettext
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-dejavu-extra xvfb xauth
    clang libclang-rt-14-dev dpkg-dev time xdotool imagemagick
    desktop-file-utils man-db groff-base file
    libstemmer-dev libhunspell-dev hunspell-ru libuchardet-dev libshp-dev libxml2-dev libzip-dev
    libgsf-1-dev libpoppler-cpp-dev libxxhash-dev
    qt6-translations-l10n lintian clang-format-14
    debhelper appstream appstream-compose mandoc bash-completion zsh fish debootstrap
    openbox at-spi2-core dbus-daemon python3-pyatspi
)
if [ "${OKONH_SETUP_EXTRA:-}" != "" ]; then
    read -r -a extra <<<"$OKONH_SETUP_EXTRA"
    packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
