"""Files dragged onto the test host's window from another application: the
page hears drag-enter, drag-over, drag-drop and drag-leave with the paths and
positions, and the web view never opens the dropped file."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")
SOURCE = os.environ.get("DRAG_SOURCE_BIN", "")


class DropTest(unittest.TestCase):
    def setUp(self):
        self.desk = desktop.Desktop(audio=False)
        self.addCleanup(self.desk.close)
        self.harness = host_bridge_test.Harness()
        self.addCleanup(self.harness.close)
        self.desk.env["FRELT_E2E_HARNESS"] = self.harness.url
        self.desk.env["FRELT_E2E_DROPS"] = "1"
        self.file = os.path.join(self.desk.root, "dropped file.txt")
        with open(self.file, "w") as f:
            f.write("never opened\n")
        self.host = self.desk.spawn([HOST])
        self.harness.wait_for(["listening"])
        host_window = self.desk.wait_for_window("frelt-test-host")[0]
        self.desk.spawn([SOURCE, self.file])
        source_window = self.desk.wait_for_window("drag-source")[0]
        self.desk.xdotool("windowmove", "--sync", host_window, 20, 20)
        self.desk.xdotool("windowmove", "--sync", source_window, 900, 100)
        time.sleep(0.5)
        self.host_box = self.desk.geometry(host_window)
        self.source_box = self.desk.geometry(source_window)

    def move(self, x, y):
        self.desk.xdotool("mousemove", x, y)
        time.sleep(0.05)

    def drag_onto_host(self):
        sx, sy, sw, sh = self.source_box
        self.move(sx + sw // 2, sy + sh // 2)
        self.desk.xdotool("mousedown", 1)
        for step in range(1, 6):
            self.move(sx + sw // 2 - step * 10, sy + sh // 2)
        hx, hy, hw, hh = self.host_box
        for x, y in [(hx + hw - 50, hy + 100), (hx + 300, hy + 200), (hx + 200, hy + 240),
                     (hx + 210, hy + 250)]:
            self.move(x, y)
            time.sleep(0.15)

    def events(self, report):
        return [entry["event"] for entry in report["events"]]

    def assert_inside(self, position):
        hx, hy, hw, hh = self.host_box
        self.assertTrue(0 <= position["x"] <= hw and 0 <= position["y"] <= hh, position)

    def test_drag_over_and_away_then_drop(self):
        self.drag_onto_host()
        # Away to an empty part of the screen, and let go there.
        self.move(700, 900)
        time.sleep(0.3)
        self.desk.xdotool("mouseup", 1)
        left = self.harness.wait_for(["drops"], timeout=20)["drops"]
        names = self.events(left)
        self.assertEqual(names[0], "frelt://drag-enter")
        self.assertEqual(names[-1], "frelt://drag-leave")
        self.assertIn("frelt://drag-over", names)
        self.assertNotIn("frelt://drag-drop", names)
        enter = left["events"][0]["payload"]
        self.assertEqual(enter["paths"], [self.file])
        self.assert_inside(enter["position"])

        del self.harness.reports["drops"]
        time.sleep(0.5)
        self.drag_onto_host()
        self.desk.xdotool("mouseup", 1)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            report = self.harness.reports.get("drops")
            if report and "frelt://drag-drop" in self.events(report):
                break
            time.sleep(0.1)
        else:
            self.fail(f"no drop reported: {self.harness.reports.get('drops')}")
        time.sleep(1.0)
        report = self.harness.reports["drops"]
        names = self.events(report)
        dropped = names[len(left["events"]):]
        self.assertEqual(dropped[0], "frelt://drag-enter")
        self.assertEqual(dropped.count("frelt://drag-drop"), 1, "one drop, delivered once")
        self.assertEqual(dropped[-1], "frelt://drag-drop", "no leave after a drop")
        drop = report["events"][-1]["payload"]
        self.assertEqual(drop["paths"], [self.file])
        self.assert_inside(drop["position"])
        # The page is still the app's own page: the file was not opened.
        self.assertTrue(report["url"].startswith("http://127.0.0.1:"), report["url"])
        self.assertIsNone(self.host.poll())


if __name__ == "__main__":
    desktop.run_tests(TEST_HOST_BIN=HOST, DRAG_SOURCE_BIN=SOURCE)
