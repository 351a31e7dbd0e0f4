"""The Windows Installer package of make package-windows: its tables as
msiinfo lists them, its files as msiextract unpacks them, and an install with
msiexec under Wine, after which the installed vorle.exe behaves as the built
one. Environment: VORLE_MSI, VORLE_EXE, VORLE_CONFIG, SOURCE_DATE_EPOCH (the build's),
WINDOW_TEXT_EXE."""

import filecmp
import glob
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

sys.path.insert(0, os.path.dirname(__file__))
import dialog_checks  # noqa: E402
from wine_session import SKIP, WineSession, finish, have_wine  # noqa: E402

MSI = os.environ.get("VORLE_MSI", "")
EXE = os.environ.get("VORLE_EXE", "")
with open(os.environ.get("VORLE_CONFIG", "/dev/null") or "/dev/null") as f:
    VERSION = json.load(f)["version"] if os.environ.get("VORLE_CONFIG") else ""


def table(name):
    """A table as msiinfo exports it: one dict per row, keyed by column."""
    done = subprocess.run(["msiinfo", "export", MSI, name], capture_output=True, text=True,
                          check=True)
    lines = done.stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]


class PackageTablesTest(unittest.TestCase):
    def test_product(self):
        properties = {row["Property"]: row["Value"] for row in table("Property")}
        expected = {"ProductName": "vorle", "ProductVersion": VERSION, "Manufacturer": "Quorvane",
                    "ALLUSERS": "1", "ARPPRODUCTICON": "app.ico", "ProductLanguage": "1033"}
        for name, value in expected.items():
            with self.subTest(name):
                self.assertEqual(properties.get(name), value)

    def test_per_machine_under_program_files(self):
        directories = {row["Directory"]: row for row in table("Directory")}
        self.assertEqual(directories["INSTALLDIR"]["Directory_Parent"], "ProgramFiles64Folder")
        self.assertEqual(directories["INSTALLDIR"]["DefaultDir"], "vorle")
        files = table("File")
        self.assertEqual([row["FileName"] for row in files], ["vorle.exe"])
        self.assertEqual(os.path.getsize(EXE), int(files[0]["FileSize"]))
        done = subprocess.run(["msiinfo", "suminfo", MSI], capture_output=True, text=True,
                              check=True)
        self.assertIn("Template: x64;1033", done.stdout)

    def test_dated_by_the_commit_and_named_by_its_contents(self):
        done = subprocess.run(["msiinfo", "suminfo", MSI], capture_output=True, text=True,
                              check=True, env=dict(os.environ, TZ="UTC"))
        summary = dict(line.split(": ", 1) for line in done.stdout.splitlines() if ": " in line)
        date = time.asctime(time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"])))
        self.assertEqual((summary["Created"], summary["Last saved"]), (date, date))
        # The package code: name-based (version 5), not drawn at random (version 4).
        self.assertEqual(uuid.UUID(summary["Revision number (UUID)"]).version, 5)

    def test_start_menu_shortcut_with_the_icon(self):
        shortcuts = table("Shortcut")
        self.assertEqual(len(shortcuts), 1)
        shortcut = shortcuts[0]
        self.assertEqual((shortcut["Directory_"], shortcut["Name"], shortcut["Target"],
                          shortcut["Icon_"]),
                         ("ProgramMenuFolder", "vorle", "[INSTALLDIR]vorle.exe", "app.ico"))
        self.assertEqual([row["Name"] for row in table("Icon")], ["app.ico"])

    def test_extracts_the_built_executable(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["msiextract", "-C", folder, MSI], check=True,
                           stdout=subprocess.DEVNULL)
            extracted = glob.glob(os.path.join(folder, "**", "vorle.exe"), recursive=True)
            self.assertEqual(len(extracted), 1)
            self.assertTrue(extracted[0].endswith(os.path.join("vorle", "vorle.exe")))
            # The same bytes as the executable the PE checker reads, marker "MSI" included.
            self.assertTrue(filecmp.cmp(extracted[0], EXE, shallow=False))


@unittest.skipUnless(have_wine(), "Wine is not installed")
class InstallUnderWineTest(unittest.TestCase):
    def test_install_then_run_the_installed_executable(self):
        with WineSession() as wine:
            status, _, err = wine.wine("msiexec", "/i", wine.windows_path(MSI), "/qn",
                                       timeout=300)
            self.assertEqual(status, 0, err)
            installed = os.path.join(wine.prefix, "drive_c", "Program Files", "vorle",
                                     "vorle.exe")
            self.assertTrue(filecmp.cmp(installed, EXE, shallow=False))
            # Wine puts the per-machine Start menu into the user's folder.
            drive = os.path.join(wine.prefix, "drive_c")
            programs = os.path.join("Microsoft", "Windows", "Start Menu", "Programs", "vorle.lnk")
            links = glob.glob(os.path.join(drive, "users", "*", "AppData", "Roaming", programs))
            links += glob.glob(os.path.join(drive, "ProgramData", programs))
            self.assertEqual(len(links), 1, links)
            _, entries, _ = wine.wine(
                "reg", "query", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall", "/s")
            entry = entries[entries.index("DisplayName    REG_SZ    vorle"):]
            for line in ("DisplayVersion    REG_SZ    " + VERSION, "Publisher    REG_SZ    Quorvane"):
                self.assertIn(line, entry.split("\r\n\r\n")[0].replace("\r", ""))

            program = wine.start(wine.windows_path(installed))
            dialog_checks.check_dialog(self, wine.read_window("Error"))
            wine.press("Return", "Error")
            status, _, err = finish(program)
        self.assertEqual(status, 101, err)
        self.assertIn("Failed to setup app: ", err)


if __name__ == "__main__":
    if not os.path.exists(MSI):
        print("no installer package at %r" % MSI)
        sys.exit(1)
    unittest.main()
