#!/usr/bin/env bash
# Collects a release of the checked-out commit into dist/ (make release builds
# it first):
#   vorle.exe, vorle.pdb          build-win/bin/
#   vorle-VERSION.msi             build-win/
#   vorle_VERSION_amd64.deb       build-package/
#   vorle-VERSION.tar.gz          the commit's sources (git archive)
#   SHA256SUMS                    of all of them
#   tools/release.sh clean-check  fails unless the tree is the commit, unchanged
set -euo pipefail
cd "$(dirname "$0")/.."

# What is built must be what the source archive holds: no changed or new file
# that is not ignored.
if [ "${1:-}" = clean-check ]; then
    if ! git rev-parse --verify -q HEAD >/dev/null; then
        echo "release: not a git clone: a release is made from a commit" >&2
        exit 1
    fi
    changes=$(git status --porcelain --untracked-files=normal)
    if [ -n "$changes" ]; then
        echo "release: the tree differs from its commit; commit or remove these first:" >&2
        echo "$changes" >&2
        exit 1
    fi
    exit 0
fi

version=$(sed -n 's/^project(vorle VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
files=(vorle.exe vorle.pdb "vorle-$version.msi" "vorle_${version}_amd64.deb" "vorle-$version.tar.gz")
rm -rf dist
mkdir dist
cp build-win/bin/vorle.exe build-win/bin/vorle.pdb "build-win/vorle-$version.msi" dist/
cp "build-package/vorle_${version}_amd64.deb" dist/
git archive --format=tar.gz --prefix="vorle-$version/" -o "dist/vorle-$version.tar.gz" HEAD
(cd dist && sha256sum "${files[@]}" >SHA256SUMS)
echo "release: dist/ of $(git rev-parse --short HEAD):"
cat dist/SHA256SUMS
