"""The stripped Windows executable against the stripped Linux one, measured
in the same run; the Windows one's goal is under 2 MB.

    size_bench.py WINDOWS_EXE LINUX_EXE
"""

import os
import shutil
import subprocess
import sys
import tempfile

GOAL = 2 * 1000 * 1000


def stripped_size(path, strip):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "stripped")
        subprocess.run([strip, "-o", out, path], check=True)
        return os.path.getsize(out)


def main():
    windows_exe, linux_exe = sys.argv[1:3]
    # The Windows file needs a strip that knows PE; the Linux one binutils' own.
    strip = shutil.which("llvm-strip-14") or shutil.which("llvm-strip")
    windows = stripped_size(windows_exe, strip)
    linux = stripped_size(linux_exe, "strip")
    print("vorle.exe stripped: %d bytes (goal < %d: %s)" % (windows, GOAL,
                                                            "met" if windows < GOAL else "MISSED"))
    print("vorle (Linux) stripped: %d bytes" % linux)
    print("size ratio Windows / Linux: %.3f" % (windows / linux))


if __name__ == "__main__":
    main()
