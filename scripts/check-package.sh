#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Builds the Debian packages from debian/ as a distribution would, twice, and checks them:
# lintian at --pedantic on the source and every binary package (any tag fails; overrides are
# explained where they are written), the two builds byte for byte, the metainfo, the menu entry
# and the man pages as installed, the software-centre catalogue appstreamcli composes from
# them, and that the command-line package alone pulls in no Qt.
#
# The sources are copied (the files git knows, committed or not) so that the worktree stays
# clean; the tests are not run again inside the package build (nocheck).
#
#   scripts/check-package.sh [OUTPUT_FOLDER]      (default build/package)
#
# Environment: OKONH_JOBS (build jobs, default the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/package}
jobs=${OKONH_JOBS:-$(nproc)}
for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate mandoc apt-get; do
    command -v "$tool" >/dev/null || { echo "check-package.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -x /usr/libexec/appstreamcli-compose ] || { echo "check-package.sh: appstream-compose is missing (scripts/setup.sh installs it)" >&2; exit 1; }

version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
failed=0
fail() { echo "check-package.sh: $*" >&2; failed=1; }

copy_sources() { # FOLDER
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$1"
}

# The two builds differ in what a reproducible build must not depend on: the folder (and the
# length of its path), the time zone, the locale and the umask. dpkg-buildpackage takes
# SOURCE_DATE_EPOCH from the newest changelog entry.
build() { # NAME FOLDER TZ LC_ALL UMASK
    local name=$1 dir=$2 start
    copy_sources "$dir/okonh-$version"
    start=$(date +%s)
    if ! (cd "$dir/okonh-$version" && umask "$5" &&
        TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
            dpkg-buildpackage -us -uc -b -Pnocheck >"$dir/build.log" 2>&1); then
        tail -n 40 "$dir/build.log" >&2
        echo "check-package.sh: the $name package build failed (log: $dir/build.log)" >&2
        exit 1
    fi
    echo "check-package.sh: $name build done in $(($(date +%s) - start)) s"
}
build first "$out/first" UTC C.UTF-8 022
build second "$out/build-of-the-same-sources-again" Pacific/Kiritimati C 002

# The source package, made from a clean copy as dpkg-source would take it from the archive.
copy_sources "$out/source/okonh-$version"
(cd "$out/source" && dpkg-source -b "okonh-$version" >/dev/null)

mapfile -t debs < <(cd "$out/first" && ls ./*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "check-package.sh: the build made no package" >&2; exit 1; }

# Reproducible: the same bytes from both builds.
for deb in "${debs[@]}"; do
    second="$out/build-of-the-same-sources-again/$deb"
    if [ ! -f "$second" ]; then
        fail "the second build made no ${deb#./}"
    elif ! cmp -s "$out/first/$deb" "$second"; then
        fail "${deb#./} differs between the two builds:"
        mkdir -p "$out/diff/a" "$out/diff/b"
        dpkg-deb -R "$out/first/$deb" "$out/diff/a/${deb#./}"
        dpkg-deb -R "$second" "$out/diff/b/${deb#./}"
        diff -rq "$out/diff/a/${deb#./}" "$out/diff/b/${deb#./}" >&2 || true
    fi
done

# lintian warns that it runs as root on machines where the tests do; that says nothing of the
# packages.
lint() {
    local report
    report=$(lintian --pedantic --display-info --fail-on none "$@" 2> >(grep -v 'running with root privileges' >&2))
    [ -z "$report" ] || echo "$report"
    if grep -q '^[EWIP]: ' <<<"$report"; then
        fail "lintian --pedantic reports the tags above on ${*##*/}"
    fi
}
lint "$out/source/okonh_${version}.dsc"
lint "$out/first"/okonh_"${version}"_*.changes

# What the packages install, checked as the desktop, a software centre and man read it.
root=$out/root
mkdir -p "$root"
for deb in "${debs[@]}"; do dpkg-deb -x "$out/first/$deb" "$root"; done
for metainfo in "$root"/usr/share/metainfo/*.xml; do
    appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
        { appstreamcli validate --pedantic --no-net "$metainfo" >&2; fail "${metainfo#"$root"} is not valid AppStream"; }
done
for desktop in "$root"/usr/share/applications/*.desktop; do
    desktop-file-validate "$desktop" >&2 || fail "${desktop#"$root"} is not a valid desktop entry"
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
    mandoc -Tlint -W warning "$page" >&2 || fail "mandoc -Tlint finds faults in ${page#"$root"}"
done
appstreamcli compose --no-net --origin=okonh --result-root="$out/catalogue" --prefix=/usr "$root" >"$out/compose.log" 2>&1 ||
    { cat "$out/compose.log" >&2; fail "appstreamcli compose failed on the packages"; }
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    id=$(basename "$metainfo" .metainfo.xml)
    zgrep -q "<id>$id</id>" "$out"/catalogue/usr/share/swcatalog/xml/okonh.xml.gz 2>/dev/null ||
        { cat "$out/compose.log" >&2; fail "appstreamcli compose does not list $id"; }
done

# The command line alone, installed on a system that holds nothing yet: apt's simulation with an
# empty package database lists everything it would bring in.
status=$out/empty-status
: >"$status"
cli_deb=$(printf '%s\n' "${debs[@]}" | grep -E '^\./okonh_[^/]*\.deb$')
if ! apt-get --simulate -o Dir::State::status="$status" -o Debug::NoLocking=1 install "$out/first/$cli_deb" >"$out/install-cli.txt" 2>&1; then
    cat "$out/install-cli.txt" >&2
    fail "apt-get cannot install ${cli_deb#./} alone"
elif qt=$(grep '^Inst ' "$out/install-cli.txt" | grep -iE '^Inst (lib)?qt|^Inst [^ ]*(qt6|qpa)' | cut -d' ' -f2); [ -n "$qt" ]; then
    fail "${cli_deb#./} alone pulls in Qt: $(tr '\n' ' ' <<<"$qt")"
else
    echo "check-package.sh: ${cli_deb#./} alone installs $(grep -c '^Inst ' "$out/install-cli.txt") packages on an empty system, no Qt among them"
fi

[ $failed -eq 0 ] || exit 1
echo "check-package.sh: lintian --pedantic passes the source and ${debs[*]#./}; both builds are identical"
