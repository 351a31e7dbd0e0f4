#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the Windows build
# compiles itself (Debian ships them only for Linux): brotli and libpng.
# They are unpacked into deps/debian/, beside node_modules and as disposable.
# apt works on a private list of source indices, so the machine's own apt
# configuration stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(brotli libpng1.6)
dest=deps/debian
want() { ls -d "$dest/$1"-[0-9]* >/dev/null 2>&1 || return 0; return 1; }

missing=()
for package in "${packages[@]}"; do
    want "$package" && missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$dest"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$state/sources.list"
apt_private=(-o "Dir::Etc::sourcelist=$state/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
echo "setup: fetching Debian sources of ${missing[*]}"
apt-get "${apt_private[@]}" -qq update
(cd "$dest" && apt-get "${apt_private[@]}" -qq source "${missing[@]}" >/dev/null)
# Only the unpacked trees are used.
rm -f "$dest"/*.dsc "$dest"/*.tar.*
