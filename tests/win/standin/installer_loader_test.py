"""The installer package carries the web view runtime's loader beside the
executable when the build is given one, and holds the executable alone when
it is not, each with a package code of its own. The stand-in loader plays the
vendor's file here. Environment: CMAKE, MAKE_INSTALLER, TEMPLATE, PRODUCT, ICON,
WIXL, MSIBUILD, MSIINFO, FAKETIME, SOURCE_DATE_EPOCH, VORLE_EXE, STANDIN_DLL."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CASES = [
    # (loader given to the build, files the package installs)
    (True, ["WebView2Loader.dll", "vorle.exe"]),
    (False, ["vorle.exe"]),
]


def revision(msi):
    summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True,
                             check=True).stdout
    return next(line for line in summary.splitlines() if line.startswith("Revision"))


def installed_files(msi):
    listed = subprocess.run(["msiextract", "--list", msi], capture_output=True, text=True,
                            check=True)
    return sorted(os.path.basename(line.strip().replace("\\", "/"))
                  for line in listed.stdout.splitlines() if line.strip())


class InstallerLoaderTest(unittest.TestCase):
    def test_loader_beside_the_executable_only_when_given(self):
        env = os.environ
        revisions = set()
        for with_loader, files in CASES:
            with self.subTest(loader=with_loader), tempfile.TemporaryDirectory() as folder:
                msi = os.path.join(folder, "vorle.msi")
                command = [env["CMAKE"], "-DTEMPLATE=" + env["TEMPLATE"],
                           "-DPRODUCT=" + env["PRODUCT"], "-DICON=" + env["ICON"],
                           "-DEXECUTABLE=" + env["VORLE_EXE"], "-DWIXL=" + env["WIXL"],
                           "-DMSIBUILD=" + env["MSIBUILD"], "-DMSIINFO=" + env["MSIINFO"],
                           "-DFAKETIME=" + env["FAKETIME"],
                           "-DSOURCE_DATE_EPOCH=" + env["SOURCE_DATE_EPOCH"], "-DOUTPUT=" + msi]
                if with_loader:
                    command.append("-DLOADER=" + env["STANDIN_DLL"])
                command += ["-P", env["MAKE_INSTALLER"]]
                subprocess.run(command, check=True, capture_output=True)
                self.assertEqual([f for f in installed_files(msi) if f.endswith((".exe", ".dll"))],
                                 files)
                revisions.add(revision(msi))
        # Packages that hold different files never share a package code.
        self.assertEqual(len(revisions), len(CASES))


if __name__ == "__main__":
    if shutil.which("msiextract") is None or not os.path.exists(os.environ.get("WIXL", "")):
        sys.exit(77)
    unittest.main()
