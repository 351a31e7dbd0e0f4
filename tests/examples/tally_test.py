"""The example application tally, built from the installed shell, in the
real window: its typed native function (two arguments) reached from the
window menu's accelerator, the menu's check item switching the step, the
tray icon's menu, and the event the native side emits with every sum, which
the page shows in the tray icon's tooltip."""

import os
import re
import subprocess
import sys
import time
import unittest

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e")
sys.path.insert(0, E2E)
import desktop  # noqa: E402
from menu_tray_test import lines_of  # noqa: E402

TALLY = os.environ.get("TALLY_BIN", "")
WATCHER = os.environ.get("SNI_WATCHER_BIN", "")


class TallyTest(unittest.TestCase):
    def setUp(self):
        self.desk = desktop.Desktop(audio=False)
        self.addCleanup(self.desk.close)
        watcher_out = os.path.join(self.desk.root, "watcher.out")
        self.desk.spawn([WATCHER], stdout=watcher_out)
        desktop.wait_until(lambda: lines_of(watcher_out), "the stand-in watcher did not start")
        self.stderr = os.path.join(self.desk.root, "tally.err")
        self.process = self.desk.spawn([TALLY], stderr=self.stderr)
        self.window = self.desk.wait_for_window("tally")[0]
        registered = desktop.wait_until(
            lambda: [line["registered"] for line in lines_of(watcher_out)
                     if "registered" in line], "no tray item registered")
        self.assertEqual(len(registered), 1, registered)
        self.item = registered[0]

    def gdbus(self, path, method, *args):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", self.item,
                                 "--object-path", path, "--method", method, "--", *args],
                                env=self.desk.env, capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def tooltip_says(self, text):
        def says():
            props = self.gdbus("/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                               "org.kde.StatusNotifierItem", "ToolTip")
            return props if f"'{text}'" in props else None
        try:
            desktop.wait_until(says, f"the tooltip never said {text!r}")
        except TimeoutError as error:
            self.fail(f"{error}; stderr: {open(self.stderr).read()[-2000:]}")

    def press(self, keys):
        self.desk.xdotool("windowactivate", "--sync", self.window)
        self.desk.xdotool("key", "--clearmodifiers", keys)

    def test_menu_tray_and_native_events(self):
        self.tooltip_says("Total: 0")
        # The page waits for the window menu before it answers keys.
        time.sleep(1)
        self.press("ctrl+shift+a")
        self.tooltip_says("Total: 1")
        self.press("ctrl+shift+t")  # Count by ten, checked
        self.press("ctrl+shift+a")
        self.tooltip_says("Total: 11")
        layout = self.gdbus("/MenuBar", "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        found = re.search(r"\((\d+), \{[^}]*'label': <'Add'>", layout)
        self.assertIsNotNone(found, layout)
        self.gdbus("/MenuBar", "com.canonical.dbusmenu.Event", found.group(1), "clicked",
                   "<0>", "0")
        self.tooltip_says("Total: 21")
        self.press("ctrl+shift+t")  # unchecked: back to one
        self.press("ctrl+shift+a")
        self.tooltip_says("Total: 22")
        self.assertEqual(self.desk.close_with_keyboard(self.window, self.process), 0)


if __name__ == "__main__":
    desktop.run_tests(TALLY_BIN=TALLY, SNI_WATCHER_BIN=WATCHER)
