"""The web inspector of the test host's window: with the developer tools on
it opens on Ctrl+Shift+I, on F12 and from the context menu's last item
(Inspect Element); with them off none of the three opens it, and the keys
reach the page."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")
TITLE = "frelt-test-host"


class DevtoolsTest(unittest.TestCase):
    def start(self, devtools):
        self.desk = desktop.Desktop(audio=False)
        self.addCleanup(self.desk.close)
        self.harness = host_bridge_test.Harness()
        self.addCleanup(self.harness.close)
        self.desk.env["FRELT_E2E_HARNESS"] = self.harness.url
        self.desk.env["FRELT_E2E_DEVTOOLS"] = devtools
        self.host = self.desk.spawn([HOST])
        self.harness.wait_for(["devtools"])
        self.window = self.desk.wait_for_window(TITLE)[0]
        self.desk.xdotool("windowmove", "--sync", self.window, 20, 20)
        self.desk.xdotool("windowactivate", "--sync", self.window)
        x, y, _, _ = self.desk.geometry(self.window)
        self.desk.xdotool("mousemove", "--sync", x + 200, y + 200)

    def managed_windows(self):
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.desk.env,
                             capture_output=True, text=True, check=True).stdout
        return [int(value, 16) for value in out.split("#", 1)[-1].replace(",", " ").split()]

    def inspector_windows(self, timeout):
        """Windows besides the host's that appear within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            others = [w for w in self.managed_windows() if w != int(self.window)]
            if others or time.monotonic() >= deadline:
                return others
            time.sleep(0.2)

    def open_by(self, way):
        if way == "context menu":
            self.desk.xdotool("click", 3)
            time.sleep(1)  # the menu maps itself; its last item is the inspector's
            self.desk.xdotool("key", "Up", "Return")
        else:
            self.desk.xdotool("key", "--clearmodifiers", way)

    def test_each_way_opens_the_inspector_when_on(self):
        for way in ("ctrl+shift+i", "F12", "context menu"):
            with self.subTest(way=way):
                self.start("on")
                self.open_by(way)
                inspector = self.inspector_windows(timeout=30)
                self.assertEqual(len(inspector), 1, way)
                name = self.desk.xdotool("getwindowname", inspector[0]).strip()
                self.assertIn("Inspector", name)
                self.assertIsNone(self.host.poll())
                self.desk.close()

    def test_no_way_opens_it_when_off(self):
        self.start("off")
        for way in ("ctrl+shift+i", "F12", "context menu"):
            self.open_by(way)
        # The keys went on to the page, which heard the last of them ...
        keys = self.harness.wait_for(["keys"])["keys"]["keys"]
        deadline = time.monotonic() + 30
        while "F12" not in keys and time.monotonic() < deadline:
            time.sleep(0.1)
            keys = self.harness.reports["keys"]["keys"]
        self.assertIn("F12", keys)
        self.assertIn("I", keys)
        # ... and nothing opened an inspector meanwhile.
        self.assertEqual(self.inspector_windows(timeout=3), [])
        self.assertIsNone(self.host.poll())


if __name__ == "__main__":
    desktop.run_tests(TEST_HOST_BIN=HOST)
