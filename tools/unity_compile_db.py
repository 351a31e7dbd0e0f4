#!/usr/bin/env python3
"""Writes a compilation database with one entry per source from a build whose
targets are compiled several sources to a file (CMake's unity build), for
clang-tidy to check every source on its own.

    unity_compile_db.py BUILD_DIR OUT_DIR

BUILD_DIR/compile_commands.json names only the unity files; each source a unity
file includes gets that file's command, compiled alone. So a source that lacks
an include another source of its batch happens to bring is reported too.
Entries of sources compiled on their own are kept as they are.
"""

import json
import os
import re
import shlex
import sys

UNITY_FILE = re.compile(r"/Unity/unity_[0-9]+_(c|cxx)\.(c|cxx)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def included_sources(unity_file):
    with open(unity_file, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def per_source(entries):
    out = []
    for entry in entries:
        directory = entry["directory"]
        unity = os.path.join(directory, entry["file"])
        if not UNITY_FILE.search(unity):
            out.append(entry)
            continue
        args = arguments(entry)
        where = [i for i, a in enumerate(args) if os.path.join(directory, a) == unity]
        if len(where) != 1:
            raise SystemExit("%s: its command names it %d times" % (unity, len(where)))
        for source in included_sources(unity):
            source = os.path.join(os.path.dirname(unity), source)
            own = list(args)
            own[where[0]] = source
            out.append({"directory": directory, "arguments": own, "file": source})
    return out


def main(build_dir, out_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, "compile_commands.json")
    with open(path + ".new", "w", encoding="utf-8") as f:
        json.dump(per_source(entries), f, indent=1)
    os.replace(path + ".new", path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
