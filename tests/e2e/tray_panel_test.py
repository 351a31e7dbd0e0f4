"""A page's tray icon in a real desktop tray host: Debian's xfce4-panel, whose
status tray is a StatusNotifierWatcher and host built on the reference
dbusmenu client, on the test's own X display and session bus. The icon is
read off the panel, clicked with the real pointer, its menu read through a
real dbusmenu client, and gone with the program."""

import json
import os
import re
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from host_bridge_test import Harness  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")
WATCHER = os.environ.get("SNI_WATCHER_BIN", "")
DUMPER = "/usr/libexec/dbusmenu-dumper"
PANEL_HEIGHT = 32

# One panel along the top of the screen holding only the status tray.
PANEL_CONFIG = f"""<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="{PANEL_HEIGHT}"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""


class TrayPanelTest(unittest.TestCase):
    def setUp(self):
        self.desk = desktop.Desktop(audio=False, window_manager=True)
        self.addCleanup(self.desk.close)
        folder = os.path.join(self.desk.env["XDG_CONFIG_HOME"], "xfce4", "xfconf",
                              "xfce-perchannel-xml")
        os.makedirs(folder)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as config:
            config.write(PANEL_CONFIG)
        self.desk.spawn(["xfce4-panel", "--disable-wm-check"],
                        stderr=os.path.join(self.desk.root, "panel.err"))
        desktop.wait_until(lambda: "org.kde.StatusNotifierWatcher" in self.names(),
                   "the panel took no StatusNotifierWatcher")
        self.harness = Harness()
        self.addCleanup(self.harness.close)
        self.desk.env["FRELT_E2E_HARNESS"] = self.harness.url
        self.desk.env["FRELT_E2E_TRAY"] = "1"
        self.desk.env["FRELT_LOG"] = "error"
        self.stderr = os.path.join(self.desk.root, "host.err")
        self.process = self.desk.spawn([HOST], stderr=self.stderr)
        self.addCleanup(lambda: self.process.poll() is None and self.process.kill())
        try:
            self.harness.wait_for(["tray"])
            # Out of the panel's way, wherever the window manager put it.
            window = self.desk.wait_for_window("frelt-test-host")[0]
            self.desk.xdotool("windowmove", "--sync", window, 300, 300)
        except TimeoutError as error:
            raise AssertionError(f"{error}; stderr: {self.host_errors()}")

    def read(self, path):
        try:
            with open(path) as stream:
                return stream.read()
        except FileNotFoundError:
            return ""

    def host_errors(self):
        return self.read(self.stderr)[-3000:]

    def names(self):
        return self.gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.ListNames")

    def gdbus(self, name, path, method, *args):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", name, "--object-path",
                                 path, "--method", method, "--", *args], env=self.desk.env,
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def item_name(self):
        found = re.search(r"'(org\.kde\.StatusNotifierItem-\d+-\d+)'", self.names())
        return found.group(1) if found else None

    def registered(self):
        return self.gdbus("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                          "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
                          "RegisteredStatusNotifierItems")

    def screen(self):
        out = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.desk.env, check=True, timeout=30,
                             capture_output=True).stdout
        return 1280, out

    def red_in_panel(self):
        """The bounding box of the icon's red pixels in the panel, or None."""
        width, rgb = self.screen()
        xs, ys = [], []
        for y in range(PANEL_HEIGHT):
            for x in range(width):
                at = (y * width + x) * 3
                if rgb[at] > 200 and rgb[at + 1] < 60 and rgb[at + 2] < 60:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None

    def heard(self, count):
        try:
            return self.harness.wait_for_events(count)
        except TimeoutError:
            self.fail(f"heard {self.harness.reports.get('heard')}; "
                      f"stderr: {self.host_errors()}")

    def unavailable(self, tray_id):
        """The `unavailable` tray event the page heard for the icon, or None."""
        for event in self.harness.events_heard():
            payload = event["payload"]
            if event["event"] == "frelt://tray" and payload.get("kind") == "unavailable" \
                    and payload.get("id") == tray_id:
                return payload
        return None

    def dump_menu(self, name):
        result = subprocess.run([DUMPER, f"--dbus-name={name}", "--dbus-object=/MenuBar"],
                                env=self.desk.env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def menu_rows(self, x):
        """The top and bottom rows of the open menu below the panel, at column x."""
        width, rgb = self.screen()
        rows = [y for y in range(PANEL_HEIGHT + 1, 300)
                if rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\xff\xff\xff"]
        return (rows[0], rows[-1]) if len(rows) > 20 else None

    def choose(self, icon, item, items):
        """Opens the icon's menu with a click and clicks its item'th item."""
        x, y = (icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2
        self.desk.xdotool("mousemove", x, y, "click", "1")
        top, bottom = desktop.wait_until(lambda: self.menu_rows(x), "the panel opened no menu")
        step = (bottom - top) / items
        self.desk.xdotool("mousemove", x + 40, int(top + step * (item + 0.5)))
        time.sleep(0.3)
        self.desk.xdotool("click", "1")

    def menu_call(self, name, method, *args):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", name, "--object-path",
                                 "/MenuBar", "--method", "com.canonical.dbusmenu." + method,
                                 "--", *args], env=self.desk.env, capture_output=True,
                                text=True, timeout=20)
        return result.stdout.strip() if result.returncode == 0 else "error"

    def signals_of(self, log, sender):
        return re.findall(rf"signal .*sender={re.escape(sender)} .*member=(\w+)", self.read(log))

    def test_icon_menu_and_exit(self):
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        desktop.wait_until(lambda: name in self.registered(), "the icon never registered")
        props = self.gdbus(name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.GetAll",
                           "org.kde.StatusNotifierItem")
        # The same Id in every run; the tooltip shown as the page typed it.
        self.assertIn("'Id': <'org.frelt.testhost-panel'>", props)
        # A NUL cuts nothing off.
        self.assertIn("'Ready &lt;b&gt;&amp;amp;&lt;/b&gt;\ufffd!'", props)
        self.assertIn("'Title': <'Pan\ufffdel'>", props)

        # The menu as the reference client reads it: a literal underscore,
        # GDK's key names.
        menu = self.dump_menu(name)
        self.assertIn("\"label\": 'show__grid'", menu)
        self.assertIn("\"shortcut\": [['Control', 'Page_Up']]", menu)
        self.assertIn("\"toggle-state\": 0", menu)
        self.assertRegex(menu, r'"icon-data": .*0x89, 0x50, 0x4e, 0x47')  # a PNG file

        # What the panel never asks: unknown ids are errors, properties real.
        for args, answer in (
                (("GetProperty", "1", "label"), "(<'show__grid'>,)"),
                (("GetProperty", "999", "label"), "error"),
                (("GetLayout", "999", "-1", "[]"), "error"),
                (("EventGroup", "[(999, 'clicked', <0>, 0)]"), "error"),
                (("AboutToShow", "999"), "error")):
            self.assertEqual(self.menu_call(name, *args), answer, args)
        # One call may name only so many ids: the library looks up each one.
        many = "[" + ", ".join(["1"] * 5000) + "]"
        self.assertEqual(self.menu_call(name, "GetGroupProperties", many, "['label']"), "error")
        self.assertEqual(self.menu_call(name, "AboutToShowGroup", many), "error")
        self.assertIn("'show__grid'", self.menu_call(name, "GetGroupProperties", "[1, 2]",
                                                     "['label']"))

        # The panel draws the icon's own pixels; a click opens its menu, and
        # choosing the check item reaches the page and toggles it.
        icon = desktop.wait_until(self.red_in_panel, "the icon's pixels never showed in the panel")
        self.assertGreaterEqual(icon[2] - icon[0], 10)
        self.choose(icon, 0, 3)
        self.assertEqual(self.heard(1)[0], {"event": "frelt://menu", "grid": True,
                                            "payload": {"id": "grid", "checked": True}})
        desktop.wait_until(lambda: "\"toggle-state\": 1" in self.dump_menu(name),
                   "the menu never showed the item checked")

        # Only what changed goes out: a tooltip its one signal, a menu item's
        # text its properties, neither the icon nor the menu's layout.
        owner = re.search(r"'(:[\d.]+)'", self.gdbus(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetNameOwner",
            name)).group(1)
        log = os.path.join(self.desk.root, "signals.log")
        self.desk.spawn(["dbus-monitor", "--session", f"type='signal',sender='{owner}'"],
                        stdout=log)
        desktop.wait_until(lambda: os.path.getsize(log) > 0, "dbus-monitor did not start")
        for method, heard in (("SecondaryActivate", 2), ("ContextMenu", 3),
                              ("SecondaryActivate", 4)):
            self.gdbus(name, "/StatusNotifierItem", "org.kde.StatusNotifierItem." + method,
                       "1", "2")
            self.heard(heard)
        desktop.wait_until(lambda: self.signals_of(log, owner).count("NewToolTip") == 2,
                   "the second tooltip was never told")
        self.assertEqual(self.signals_of(log, owner),
                         ["NewToolTip", "ItemsPropertiesUpdated", "NewToolTip"])
        self.assertIn("'Save all'", self.dump_menu(name))

        # Gone from the panel and the watcher with the program.
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.assertEqual(self.desk.close_with_keyboard(window, self.process), 0)
        desktop.wait_until(lambda: name not in self.registered(), "the watcher kept the icon")
        desktop.wait_until(lambda: self.red_in_panel() is None, "the panel kept the icon")

    def test_bus_gone(self):
        # The session bus ends under a running icon: the icon goes with it,
        # the program does not.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        desktop.wait_until(lambda: name in self.registered(), "the icon never registered")
        bus = next(process for label, process in self.desk.processes if label == "dbus-daemon")
        panel = next(process for label, process in self.desk.processes if label == "xfce4-panel")
        bus.kill()
        bus.wait(timeout=10)
        panel.wait(timeout=30)  # it ends once it sees the bus go
        desktop.wait_until(lambda: "lost its session bus" in self.host_errors(),
                   "the host never noticed the bus go")
        # The page is told its icon is gone, with why.
        try:
            told = desktop.wait_until(lambda: self.unavailable("panel"), "the page was never told", 10)
        except TimeoutError as error:
            self.fail(f"{error}; heard {self.harness.reports.get('heard')}; "
                      f"stderr: {self.host_errors()}")
        self.assertIn("lost its session bus", told["reason"])
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.assertIsNone(self.process.poll(), self.host_errors())
        self.assertEqual(self.desk.close_with_keyboard(window, self.process), 0)


    def test_stopped_bus(self):
        # A session bus that stops answering holds up neither a new icon,
        # nor closing it, nor the end of the program.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        desktop.wait_until(lambda: name in self.registered(), "the icon never registered")
        bus = next(process for label, process in self.desk.processes if label == "dbus-daemon")
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.desk.xdotool("windowactivate", "--sync", window)
        self.desk.xdotool("mousemove", "--window", window, 300, 200, "click", "1")
        os.kill(bus.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, bus.pid, signal.SIGCONT)
        self.desk.xdotool("key", "n")
        # GLib's own waits on the bus are of 25 s: these deadlines are well below.
        self.harness.wait_for(["second-made"], timeout=10)
        self.desk.xdotool("key", "c")
        self.harness.wait_for(["second-closed"], timeout=10)
        self.assertEqual(self.desk.close_with_keyboard(window, self.process, timeout=15), 0)


    def test_squatted_name(self):
        # Another process holds the name the next icon would take: the icon
        # is not registered in its place, and the host says why.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        prefix, key = name.rsplit("-", 1)
        squatted = f"{prefix}-{int(key) + 1}"  # keys are handed out in order
        out = os.path.join(self.desk.root, "squatter.out")
        self.desk.spawn([WATCHER, squatted], stdout=out)
        desktop.wait_until(lambda: "owned" in self.read(out), "the squatter never owned the name")
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.desk.xdotool("windowactivate", "--sync", window)
        self.desk.xdotool("mousemove", "--window", window, 300, 200, "click", "1")
        self.desk.xdotool("key", "n")
        self.harness.wait_for(["second-made"], timeout=30)
        desktop.wait_until(lambda: "belongs to another process" in self.host_errors(),
                   "the host never noticed the squatter")
        self.assertIn(squatted, self.host_errors())
        self.assertNotIn(squatted, self.registered())
        self.assertIn(name, self.registered())
        # The page hears that its second icon is not shown, and why; the
        # first is told nothing.
        told = desktop.wait_until(lambda: self.unavailable("second"), "the page was never told")
        self.assertEqual(set(told), {"id", "kind", "reason"})
        self.assertIn(squatted + " belongs to another process", told["reason"])
        self.assertIsNone(self.unavailable("panel"))


    def test_menu_served_only_at_the_item(self):
        # The menu library's own object, on the program's shared connection,
        # answers the program alone: a process on the bus reaches the menu
        # only through the icon's name, where each call is bounded.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        pid = self.gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.GetConnectionUnixProcessID", name)
        unique = re.findall(r"'(:[\d.]+)'", self.names())
        served = []
        for connection in unique:
            result = subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                 "/org/freedesktop/DBus", "--method",
                 "org.freedesktop.DBus.GetConnectionUnixProcessID", connection],
                env=self.desk.env, capture_output=True, text=True, timeout=20)
            if result.stdout != pid:
                continue
            nodes = subprocess.run(["gdbus", "introspect", "--session", "--dest", connection,
                                    "--object-path", "/org/frelt/TrayMenu"], env=self.desk.env,
                                   capture_output=True, text=True, timeout=20).stdout
            for node in re.findall(r"node (\d+)", nodes):
                served.append((connection, "/org/frelt/TrayMenu/" + node))
        self.assertTrue(served, "the menu library's object was not found")
        for connection, path in served:
            result = subprocess.run(
                ["gdbus", "call", "--session", "--dest", connection, "--object-path", path,
                 "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]"],
                env=self.desk.env, capture_output=True, text=True, timeout=20)
            self.assertNotEqual(result.returncode, 0, result.stdout[:200])
            self.assertIn("AccessDenied", result.stderr)
        # At the icon's name an id named many times is answered once.
        many = "[" + ", ".join(["1"] * 4000) + "]"
        answer = self.menu_call(name, "GetGroupProperties", many, "['label']")
        self.assertEqual(answer.count("'show__grid'"), 1, answer[:300])
        self.assertEqual(self.menu_call(name, "AboutToShowGroup", many), "(@ai [], @ai [])")

    def test_big_icon(self):
        # An icon of the largest size a page may decode reaches the desktop
        # no larger than a panel can use, and many hosts asking for it at
        # once are each answered.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.desk.xdotool("windowactivate", "--sync", window)
        self.desk.xdotool("mousemove", "--window", window, 300, 200, "click", "1")
        self.desk.xdotool("key", "b")
        self.assertEqual(self.harness.wait_for(["big-icon"], timeout=60)["big-icon"], {"ok": None})
        out = os.path.join(self.desk.root, "pixmaps.out")
        asking = self.desk.spawn([WATCHER, "--pixmaps", name, "30"], stdout=out)
        self.assertEqual(asking.wait(timeout=120), 0)
        answer = json.loads(self.read(out))
        print(f"30 IconPixmap answers of a 2048x2048 icon: {answer['seconds']} s",
              file=sys.stderr)
        self.assertEqual(answer["answers"], 30)
        self.assertEqual((answer["width"], answer["height"]), (256, 256))
        self.assertIsNotNone(desktop.wait_until(self.red_in_panel, "the panel shows no icon"))

    def test_click_flood(self):
        # A process on the bus sends thousands of clicks at once: the page
        # hears a few, the last one among them, not one event per call.
        name = desktop.wait_until(self.item_name, "the icon never took its bus name")
        count = 5000
        out = os.path.join(self.desk.root, "flood.out")
        flood = self.desk.spawn([WATCHER, "--flood", name, str(count)], stdout=out)
        self.assertEqual(flood.wait(timeout=120), 0)
        last = {"x": count - 1, "y": count - 1}
        clicks = desktop.wait_until(
            lambda: (lambda heard: heard if heard and heard[-1]["payload"]["position"] == last
                     else None)([event for event in self.harness.events_heard()
                                 if event["event"] == "frelt://tray"]),
            "the last click never reached the page", timeout=60)
        self.assertLess(len(clicks), count // 10)


if __name__ == "__main__":
    desktop.skip_if_missing(["xfce4-panel", DUMPER])
    desktop.run_tests(TEST_HOST_BIN=HOST, SNI_WATCHER_BIN=WATCHER)
