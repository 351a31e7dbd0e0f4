"""Menus and a tray icon of a page on the shell, in the real window: the menu
bar above the web view, its item chosen by pointer and by accelerator, a
context menu, and the tray icon as a StatusNotifierItem seen by a stand-in
watcher on the test's session bus, until the program ends."""

import json
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from host_bridge_test import Harness  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")
WATCHER = os.environ.get("SNI_WATCHER_BIN", "")
TITLE = "frelt-test-host"
WIDTH, HEIGHT = 640, 480


def lines_of(path):
    try:
        with open(path) as stream:
            return [json.loads(line) for line in stream if line.strip()]
    except FileNotFoundError:
        return []


class MenuTrayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(audio=False)
        cls.watcher_out = os.path.join(cls.desk.root, "watcher.out")
        cls.desk.spawn([WATCHER], stdout=cls.watcher_out)
        desktop.wait_until(lambda: lines_of(cls.watcher_out), "the stand-in watcher did not start")
        cls.harness = Harness()
        cls.desk.env["FRELT_E2E_HARNESS"] = cls.harness.url
        cls.desk.env["FRELT_E2E_MENUS"] = "1"
        cls.stderr = os.path.join(cls.desk.root, "host.err")
        cls.process = cls.desk.spawn([HOST], stderr=cls.stderr)
        try:
            cls.harness.wait_for(["menus"])
            cls.window = cls.desk.wait_for_window(TITLE)[0]
            cls.ready = desktop.wait_until(
                lambda: next((size for size in (cls.harness.reports.get(name)
                                                for name in ("size", "menus"))
                              if size and size["height"] < HEIGHT), None),
                "the web view never gave room to the menu bar")
        except TimeoutError as error:
            raise AssertionError(f"{error}; stderr: {open(cls.stderr).read()[-3000:]}")
        cls.bar = HEIGHT - cls.ready["height"]

    @classmethod
    def tearDownClass(cls):
        if cls.process.poll() is None:
            cls.process.kill()
        cls.harness.close()
        cls.desk.close()

    def heard(self, count):
        try:
            return self.harness.wait_for_events(count)
        except TimeoutError:
            self.fail(f"heard {self.harness.reports.get('heard')}; "
                      f"stderr: {open(self.stderr).read()[-2000:]}")

    def click(self, x, y, button=1):
        self.desk.xdotool("mousemove", "--window", self.window, x, y)
        time.sleep(0.2)
        self.desk.xdotool("mousedown", button)
        time.sleep(0.1)
        self.desk.xdotool("mouseup", button)
        time.sleep(0.4)

    def menu_open(self, x=30, y=None, drawn=True):
        """Waits until a menu is drawn over the web view's white at (x, y),
        by default the first item under the bar's first title (or is gone)."""
        y = self.bar + 16 if y is None else y

        def shown():
            width, _, rgb = self.desk.pixels(self.window)
            at = (y * width + x) * 3
            return (tuple(rgb[at:at + 3]) != (255, 255, 255)) == drawn
        desktop.wait_until(shown, f"no menu {'opened' if drawn else 'closed'} at {x}, {y}", timeout=20)

    def gdbus(self, name, path, method, *args):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", name, "--object-path",
                                 path, "--method", method, "--", *args], env=self.desk.env,
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_menus_and_tray(self):
        # The bar takes the top of the client area; the web view keeps the rest.
        self.assertEqual(self.ready["width"], WIDTH)
        self.assertGreater(self.bar, 10)
        self.assertLess(self.bar, 60)
        width, _, rgb = self.desk.pixels(self.window)

        def pixel(x, y):
            at = (y * width + x) * 3
            return tuple(rgb[at:at + 3])
        self.assertNotEqual(pixel(2, self.bar // 2), (255, 255, 255), "no menu bar drawn")
        self.assertEqual(pixel(WIDTH // 2, self.bar + 40), (255, 255, 255))

        # By pointer: open "Tools", choose its first item.
        self.desk.xdotool("windowactivate", "--sync", self.window)
        self.click(20, self.bar // 2)
        self.click(30, self.bar + 16)
        self.assertEqual(self.heard(1)[0], {"event": "frelt://menu", "payload": {"id": "ping"}})

        # By accelerator, with the focus in the web view.
        self.click(WIDTH // 2, HEIGHT // 2)
        self.desk.xdotool("key", "--clearmodifiers", "ctrl+shift+k")
        self.assertEqual(self.heard(2)[1]["payload"], {"id": "ping"})

        # A menu opened by a click stays open while the page changes a tray
        # tooltip and another menu's item, and while it changes the open
        # menu's own item in place: its item is still there to be chosen.
        for count, cue in ((3, "elsewhere"), (4, "own")):
            self.click(20, self.bar // 2)
            self.menu_open()
            self.harness.cue(cue)
            self.assertEqual(self.harness.wait_for([f"changed-{cue}"])[f"changed-{cue}"],
                             {"ok": None})
            self.click(30, self.bar + 16)
            self.assertEqual(self.heard(count)[count - 1]["payload"], {"id": "ping"}, cue)
        # A change of the open menu's shape replaces the bar: the menu closes.
        self.click(20, self.bar // 2)
        self.menu_open()
        self.harness.cue("shape")
        self.assertEqual(self.harness.wait_for(["changed-shape"])["changed-shape"], {"ok": None})
        self.menu_open(drawn=False)

        # Alt and the mnemonic's letter open the menu with the focus inside
        # the web view; Return chooses its first item.
        self.click(WIDTH // 2, HEIGHT // 2)
        self.desk.xdotool("key", "--clearmodifiers", "alt+t")
        self.menu_open()
        self.desk.xdotool("key", "--clearmodifiers", "Return")
        self.assertEqual(self.heard(5)[4]["payload"], {"id": "ping"})

        # A context menu where the page was right-clicked.
        self.click(200, self.bar + 150, button=3)
        self.click(215, self.bar + 150 + 14)
        self.assertEqual(self.heard(6)[5], {"event": "frelt://menu", "payload": {"id": "hello"}})
        # Open again, it closes when the page closes its menu.
        self.click(200, self.bar + 150, button=3)
        self.menu_open(215, self.bar + 150 + 14)
        self.harness.cue("context")
        self.assertEqual(self.harness.wait_for(["changed-context"])["changed-context"],
                         {"ok": None})
        self.menu_open(215, self.bar + 150 + 14, drawn=False)

        # The tray icon, as the desktop's watcher sees it.
        registered = desktop.wait_until(
            lambda: [line["registered"] for line in lines_of(self.watcher_out)
                     if "registered" in line], "no tray item registered")
        self.assertEqual(len(registered), 1, registered)
        item = registered[0]
        props = self.gdbus(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.GetAll",
                           "org.kde.StatusNotifierItem")
        for expected in ("'Title': <'Status'>", "'Status': <'Active'>", "'Busy'",
                         "'Menu': <objectpath '/MenuBar'>", "'ItemIsMenu': <true>"):
            self.assertIn(expected, props)
        # One 2 x 2 pixmap, red, ARGB in network order.
        self.assertRegex(props, r"'IconPixmap': <\[\(2, 2, \[byte 0xff, 0xff, 0x00, 0x00")
        layout = self.gdbus(item, "/MenuBar", "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        found = re.search(r"\((\d+), \{[^}]*'label': <'From tray'>", layout)
        self.assertIsNotNone(found, layout)
        self.gdbus(item, "/MenuBar", "com.canonical.dbusmenu.Event", found.group(1), "clicked",
                   "<0>", "0")
        self.assertEqual(self.heard(7)[6], {"event": "frelt://menu", "payload": {"id": "from-tray"}})
        # As hosts send clicks to a menu of dbusmenu version 3.
        self.gdbus(item, "/MenuBar", "com.canonical.dbusmenu.EventGroup",
                   f"[({found.group(1)}, 'clicked', <0>, 0)]")
        self.assertEqual(self.heard(8)[7], {"event": "frelt://menu", "payload": {"id": "from-tray"}})
        self.gdbus(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "10", "20")
        self.assertEqual(self.heard(9)[8], {"event": "frelt://tray", "payload": {
            "id": "status", "kind": "click", "button": "left", "position": {"x": 10, "y": 20}}})

        # Gone from the bus with the program.
        self.assertEqual(self.desk.close_with_keyboard(self.window, self.process), 0)
        desktop.wait_until(lambda: {"gone": item} in lines_of(self.watcher_out),
                   "the tray item outlived the program")


if __name__ == "__main__":
    unittest.main()
