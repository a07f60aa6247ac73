#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Installs the command-line package alone into a fresh Debian 12 minbase root, runs it there,
# and purges it again: it must bring in no Qt, answer a look-up, and leave no file behind.
# Needs root, debootstrap and the network (the root and the dependencies come from the Debian
# archive); the minbase root is made once and kept as a tarball in the output folder.
#
#   scripts/check-install.sh [PACKAGE_FOLDER] [OUTPUT_FOLDER]
#       (default build/test-package/first, as scripts/check-package.sh leaves it, and build/install)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=${1:-build/test-package/first}
out=${2:-build/install}
mirror=${OKONH_DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "check-install.sh: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "check-install.sh: debootstrap is missing (apt-get install debootstrap)" >&2; exit 1; }
deb=$(ls "$packages"/okonh_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "check-install.sh: no okonh_*.deb in $packages (run scripts/check-package.sh)" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
tarball=$out/minbase-bookworm.tar.gz
root=$out/root
rm -rf "$root"
if [ ! -f "$tarball" ]; then
    debootstrap --variant=minbase --make-tarball="$tarball" bookworm "$out/tarball-work" "$mirror" >"$out/debootstrap.log" 2>&1 ||
        { tail -n 20 "$out/debootstrap.log" >&2; echo "check-install.sh: debootstrap failed" >&2; exit 1; }
    rm -rf "$out/tarball-work"
fi
debootstrap --variant=minbase --unpack-tarball="$tarball" bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log" >&2; echo "check-install.sh: debootstrap failed" >&2; exit 1; }

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
before=$(in_root dpkg-query -W -f='${Package}\n' | sort)
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/tmp/$name" >"$out/install.log" 2>&1 ||
    { tail -n 20 "$out/install.log" >&2; echo "check-install.sh: $name does not install" >&2; exit 1; }
added=$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f='${Package}\n' | sort))
failed=0
if qt=$(grep -iE '(^|lib)qt|qpa' <<<"$added"); then
    echo "check-install.sh: $name brought in Qt: $(tr '\n' ' ' <<<"$qt")" >&2
    failed=1
fi
answer=$(in_root okonh 21241) || { echo "check-install.sh: okonh failed in the fresh root" >&2; failed=1; }
[ "$answer" = $'птицеводство яичное\nпроизводство яиц' ] ||
    { echo "check-install.sh: okonh 21241 answered \"$answer\"" >&2; failed=1; }
files=$(in_root dpkg -L okonh)
size=$(in_root dpkg-query -W -f='${Installed-Size}\n' $added | awk '{ s += $1 } END { print s }')

in_root apt-get purge -y -qq okonh >>"$out/install.log" 2>&1
in_root apt-get autoremove --purge -y -qq >>"$out/install.log" 2>&1
left=$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f='${Package}\n' | sort))
[ -z "$left" ] || { echo "check-install.sh: left installed after the purge: $left" >&2; failed=1; }
while IFS= read -r f; do
    if [ -f "$root$f" ]; then
        echo "check-install.sh: $f is left after the purge" >&2
        failed=1
    fi
done <<<"$files"

[ $failed -eq 0 ] || exit 1
echo "check-install.sh: $name installs into a Debian 12 minbase with $(wc -l <<<"$added") packages" \
    "($((size / 1024)) MiB installed), none of them Qt; it answers, and its purge leaves nothing"
