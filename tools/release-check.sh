#!/usr/bin/env bash
# Makes the release of the checked-out commit twice, by the README's commands,
# in two fresh clones whose folders differ in name and length, one after the
# other, and compares the two SHA256SUMS. The symbol file names the folders it
# was built in, so it alone may differ (its identity, in vorle.exe, may not).
#   tools/release-check.sh [SCRATCH]   (SCRATCH: where the clones go; kept on failure)
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=${1:-$(mktemp -d "${TMPDIR:-/tmp}/vorle-release-check.XXXXXX")}
mkdir -p "$scratch"
first=$scratch/r1
second=$scratch/second-release-clone-in-a-longer-folder
# Both clones hold the commit checked out now, whatever is committed meanwhile.
commit=$(git rev-parse HEAD)
for clone in "$first" "$second"; do
    rm -rf "$clone"
    git clone -q --no-hardlinks . "$clone"
    git -C "$clone" checkout -q --detach "$commit"
done
for clone in "$first" "$second"; do
    echo "release-check: make release of ${commit:0:7} in $clone ($(date -u +%T))"
    if ! (cd "$clone" && make release >"$clone.log" 2>&1); then
        echo "release-check: make release failed in $clone; its output is $clone.log" >&2
        exit 1
    fi
done
if diff <(grep -v ' vorle\.pdb$' "$first/dist/SHA256SUMS") \
    <(grep -v ' vorle\.pdb$' "$second/dist/SHA256SUMS"); then
    cat "$first/dist/SHA256SUMS"
    echo "release-check: both releases are the same"
    rm -rf "$scratch"
else
    echo "release-check: the releases differ (left: $first, right: $second)" >&2
    exit 1
fi
