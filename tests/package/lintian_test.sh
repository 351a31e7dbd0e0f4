#!/bin/sh
# lintian_test.sh BUILD_DIR: packs BUILD_DIR's installation into a Debian
# package and fails on any tag lintian reports, pedantic ones included. A tag
# that has to stay is overridden, with its reason, in
# native/packaging/lintian-overrides.
set -eu
build=$1
if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed (tools/setup.sh test installs it)"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
set -- "$out"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "cpack made no single package: $*"; exit 1; }
dpkg-deb --info "$1"
dpkg-deb --contents "$1"
lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$1"
