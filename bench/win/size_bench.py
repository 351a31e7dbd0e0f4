"""The stripped Windows executable against the stripped Linux one, measured
in the same run (the Windows one's goal is under 1.6 MB), and where the
Windows one's bytes go: per section of the image, and per library and per
object (from the linker's map, which the build writes beside the executable)
within each section.

    size_bench.py WINDOWS_EXE LINUX_EXE [MAP]
"""

import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pefile

GOAL = 1600 * 1000
TOP = 25

# A line of lld's map for one input section: address, size, alignment, then
# "file:(section)" indented past the output section's column.
INPUT = re.compile(r"^[0-9a-f]+ ([0-9a-f]+) +\d+ {9}(\S.*):\((\S+)\)$")
OUTPUT = re.compile(r"^[0-9a-f]+ [0-9a-f]+ +\d+ (\.\S+)$")
# MinGW-w64's own libraries name their members after themselves; an import
# library's members are the DLL's name with a number.
MEMBER_PREFIX = re.compile(r"^lib64_(lib\w+?)_a-|^(libwinpthread)_la-")
IMPORT_MEMBER = re.compile(r"^lib(\w+?)(?:s\d+|h|t)\.o$|^(\w+)_dll_d\d+\.o$")


def stripped_size(path, strip):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "stripped")
        subprocess.run([strip, "-o", out, path], check=True)
        return os.path.getsize(out)


def archive_members(archives):
    """Member name -> archive name for the given static libraries."""
    owner = {}
    ar = shutil.which("llvm-ar-14") or shutil.which("llvm-ar") or "ar"
    for archive in archives:
        listed = subprocess.run([ar, "t", archive], capture_output=True, text=True)
        for member in listed.stdout.split():
            owner.setdefault(os.path.basename(member), os.path.basename(archive))
    return owner


def library_of(name, owner):
    base = os.path.basename(name)
    if base in owner:
        return owner[base]
    prefix = MEMBER_PREFIX.match(base)
    if prefix:
        return (prefix.group(1) or prefix.group(2)) + ".a"
    imports = IMPORT_MEMBER.match(base)
    if imports:
        return (imports.group(1) or imports.group(2)) + " (imports)"
    return "objects"


def map_sizes(map_path, kept, owner):
    """(output section, library, object) -> bytes, for the sections the image keeps."""
    sizes = collections.Counter()
    section = None
    with open(map_path) as lines:
        for line in lines:
            line = line.rstrip("\n")
            out = OUTPUT.match(line)
            if out:
                section = out.group(1)
                continue
            entry = INPUT.match(line)
            if not entry or section not in kept:
                continue
            size = int(entry.group(1), 16)
            name = entry.group(2)
            sizes[(section, library_of(name, owner), os.path.basename(name))] += size
    return sizes


def print_breakdown(pe, map_path):
    sections = [(s.Name.rstrip(b"\0").decode(), s.SizeOfRawData) for s in pe.sections]
    print("per section (bytes in the file):")
    for name, size in sections:
        print("  %-9s %9d" % (name, size))
    if not map_path or not os.path.exists(map_path):
        return
    # The C++ runtime's, and the one third-party library MinGW-w64 itself ships.
    toolchain = (glob.glob("/usr/lib/gcc/x86_64-w64-mingw32/*-posix/*.a") +
                 glob.glob("/usr/x86_64-w64-mingw32/lib/libz.a"))
    build = glob.glob(os.path.join(os.path.dirname(map_path), "..", "**", "*.a"), recursive=True)
    owner = archive_members(build + toolchain)
    sizes = map_sizes(map_path, {name for name, _ in sections}, owner)
    per_library = collections.Counter()
    per_library_section = collections.Counter()
    per_object = collections.Counter()
    for (section, library, obj), size in sizes.items():
        per_library[library] += size
        per_library_section[(library, section)] += size
        per_object[(library, obj)] += size
    names = [name for name, _ in sections]
    print("per library (bytes before section alignment; %s):" % " ".join(names))
    for library, size in per_library.most_common():
        split = " ".join("%s %d" % (s, per_library_section[(library, s)]) for s in names
                         if per_library_section[(library, s)])
        print("  %-28s %9d  %s" % (library, size, split))
    print("the %d largest objects:" % TOP)
    for (library, obj), size in per_object.most_common(TOP):
        print("  %9d  %s(%s)" % (size, library, obj))


def main():
    windows_exe, linux_exe = sys.argv[1:3]
    map_path = sys.argv[3] if len(sys.argv) > 3 else None
    # The Windows file needs a strip that knows PE; the Linux one binutils' own.
    strip = shutil.which("llvm-strip-14") or shutil.which("llvm-strip")
    windows = stripped_size(windows_exe, strip)
    linux = stripped_size(linux_exe, "strip")
    print("vorle.exe stripped: %d bytes (goal < %d: %s)" % (windows, GOAL,
                                                            "met" if windows < GOAL else "MISSED"))
    print("vorle (Linux) stripped: %d bytes" % linux)
    print("size ratio Windows / Linux: %.3f" % (windows / linux))
    print_breakdown(pefile.PE(windows_exe, fast_load=True), map_path)


if __name__ == "__main__":
    main()
