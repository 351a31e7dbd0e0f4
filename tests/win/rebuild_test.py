"""Builds the Windows executable a second time, from a copy of the sources in a
folder of another name and length, and compares it byte for byte with the one
this build tree made: where and when a build runs must not show in its output.
Only the executable is rebuilt; the build-time tools are this build's.

    rebuild_test.py SOURCE_DIR EXE HOST_TOOLS
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import pefile

SOURCE, EXE, HOST_TOOLS = sys.argv[1:4]
del sys.argv[1:4]

# Build trees and releases at the top of the source folder are outputs, not sources.
OUTPUTS = ("build", "dist", ".git")


def copy_sources(destination):
    def ignore(folder, names):
        if os.path.samefile(folder, SOURCE):
            return [n for n in names if n.startswith(OUTPUTS)]
        return []

    shutil.copytree(SOURCE, destination, symlinks=True, ignore=ignore)


def where(pe, offset):
    """A differing byte's place, named as a reader of the PE image would."""
    coff = pe.DOS_HEADER.e_lfanew + 4
    if coff + 4 <= offset < coff + 8:
        return "COFF header timestamp"
    if offset < pe.OPTIONAL_HEADER.SizeOfHeaders:
        return "headers"
    for debug in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        start = debug.struct.PointerToRawData
        if start <= offset < start + debug.struct.SizeOfData:
            return "debug record (type %d)" % debug.struct.Type
        entry = debug.struct.get_file_offset()
        if entry <= offset < entry + debug.struct.sizeof():
            return "debug directory"
    for section in pe.sections:
        start = section.PointerToRawData
        if start <= offset < start + section.SizeOfRawData:
            return section.Name.rstrip(b"\0").decode()
    return "past the sections"


def differences(first, second):
    with open(first, "rb") as f:
        a = f.read()
    with open(second, "rb") as f:
        b = f.read()
    if len(a) != len(b):
        return ["sizes %d and %d" % (len(a), len(b))]
    pe = pefile.PE(data=a, fast_load=False)
    places = {}
    for offset, (x, y) in enumerate(zip(a, b)):
        if x != y:
            places.setdefault(where(pe, offset), []).append(offset)
    return ["%s: %d bytes from offset %d" % (name, len(offsets), offsets[0])
            for name, offsets in places.items()]


class RebuildTest(unittest.TestCase):
    def test_second_folder_gives_the_same_executable(self):
        with tempfile.TemporaryDirectory(prefix="vorle-rebuild-") as scratch:
            source = os.path.join(scratch, "a-second-source-folder-of-another-length")
            copy_sources(source)
            env = dict(os.environ)
            env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
            for command in (
                    ["cmake", "--preset", "windows", "-DFRELT_HOST_TOOLS=" + HOST_TOOLS],
                    ["cmake", "--build", "--preset", "windows", "--target", "vorle"]):
                run = subprocess.run(command, cwd=source, env=env, capture_output=True,
                                     text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            rebuilt = os.path.join(source, "build-win", "bin", os.path.basename(EXE))
            self.assertEqual(differences(EXE, rebuilt), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
