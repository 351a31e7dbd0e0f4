#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine, for one profile:
#   tools/setup.sh           build and run vorle   (tools/packages/run.txt)
#   tools/setup.sh package   also the Debian package (+ package.txt)
#   tools/setup.sh windows   also the Windows executable and installer (+ windows.txt)
#   tools/setup.sh release   both of those, for make release (+ package.txt, windows.txt)
#   tools/setup.sh test      also every test, benchmark and fuzz target (+ test.txt,
#                            windows.txt)
# Each installs the missing Debian packages of its lists and the pinned npm
# packages of package-lock.json (without the test driver for run and package).
# Quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

profile=${1:-run}
case $profile in
run) lists="run" ;;
package) lists="run package" ;;
windows) lists="run windows" ;;
release) lists="run package windows" ;;
test) lists="run package windows test" ;;
*)
    echo "setup: unknown profile '$profile' (run, package, windows, release or test)" >&2
    exit 2
    ;;
esac

wanted=""
for list in $lists; do
    wanted="$wanted $(grep -v '^[[:space:]]*#' "tools/packages/$list.txt" | awk 'NF { print $1 }')"
done
# A node from outside Debian (with its own npm) is kept if it is new enough.
command -v node >/dev/null 2>&1 || wanted="$wanted nodejs"
command -v npm >/dev/null 2>&1 || wanted="$wanted npm"

missing=()
for package in $wanted; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        {
            echo "setup: these Debian packages are missing: ${missing[*]}"
            echo "setup: installing them needs root, and sudo is not installed. As root, run"
            echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}"
            echo "setup: then run tools/setup.sh${1:+ $1} again."
        } >&2
        exit 1
    fi
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test driver is a development dependency: only the test profile gets it.
if [ "$profile" = test ]; then npm_set=all; else npm_set=runtime; fi
if ! node tools/npm-check.mjs engines "$npm_set"; then
    echo "setup: install Debian's node (apt-get install nodejs npm) or put a newer node first on PATH." >&2
    exit 1
fi
if ! node tools/npm-check.mjs installed "$npm_set"; then
    if [ "$npm_set" = all ]; then
        echo "setup: npm ci"
        npm ci --no-audit --no-fund
    else
        echo "setup: npm ci --omit=dev"
        npm ci --no-audit --no-fund --omit=dev
    fi
fi

# The Windows build compiles brotli and libpng from Debian's source packages.
case $lists in *windows*) tools/windows-sources.sh ;; esac
