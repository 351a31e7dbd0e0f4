"""The example application's own Debian package, made by frelt_add_app from
its configuration: its name, version, maintainer and description, the
program, its desktop entry and icon, and nothing of the shell's SDK."""

import glob
import os
import subprocess
import unittest

OUT = os.environ.get("TALLY_OUT", "")


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb", *args], capture_output=True, text=True,
                          check=True).stdout


class TallyDebTest(unittest.TestCase):
    def test_package_from_the_configuration(self):
        debs = glob.glob(os.path.join(OUT, "*.deb"))
        self.assertEqual([os.path.basename(d) for d in debs], ["tally_0.2.0_amd64.deb"])
        deb = debs[0]
        fields = {
            "Package": "tally",
            "Version": "0.2.0",
            "Maintainer": "frelt examples <examples@frelt.invalid>",
            "Description": "A running total, kept in a window and a tray icon.",
        }
        for field, value in fields.items():
            with self.subTest(field=field):
                self.assertEqual(dpkg_deb("-f", deb, field).strip(), value)
        self.assertIn("libwebkit2gtk-4.1", dpkg_deb("-f", deb, "Depends"))
        files = [line.split()[-1] for line in dpkg_deb("-c", deb).splitlines()]
        for path in ("./usr/bin/tally",
                     "./usr/share/applications/org.frelt.examples.tally.desktop",
                     "./usr/share/icons/hicolor/256x256/apps/tally.png",
                     "./usr/share/icons/hicolor/32x32/apps/tally.png"):
            with self.subTest(path=path):
                self.assertIn(path, files)
        self.assertEqual([f for f in files if "/include/" in f or "/libexec/" in f or f.endswith(".a")], [])


if __name__ == "__main__":
    unittest.main()
