"""Pages asking for new windows on the test host: a link with a target and a
script's window.open, each clicked as a person would (WebKitGTK opens no
script window without a gesture), to a local file and to another origin. The
core refuses the file's address, a link to another origin goes to the system's
browser, the shell opens no second window and loads neither address itself,
the page stays where it was, and the program keeps running."""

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


class NewWindowTest(unittest.TestCase):
    def setUp(self):
        self.desk = desktop.Desktop(audio=False)
        self.addCleanup(self.desk.close)
        self.harness = host_bridge_test.Harness()
        self.addCleanup(self.harness.close)
        self.file = os.path.join(self.desk.root, "never opened.html")
        with open(self.file, "w") as f:
            f.write("<title>opened from a file</title>\n")
        self.desk.env["FRELT_E2E_HARNESS"] = self.harness.url
        self.file_url = "file://" + self.file.replace(" ", "%20")
        self.desk.env["FRELT_E2E_NEW_WINDOWS"] = self.file_url
        self.handed_over = self.default_browser()
        # The core's verdicts are written as diagnostics.
        self.desk.env["FRELT_LOG"] = "debug"
        self.stderr = os.path.join(self.desk.root, "host.err")
        self.host = self.desk.spawn([HOST], stderr=self.stderr)
        self.layout = self.harness.wait_for(["new-windows"])["new-windows"]
        self.window = self.desk.wait_for_window(TITLE)[0]
        self.desk.xdotool("windowmove", "--sync", self.window, 20, 20)
        self.desk.xdotool("windowactivate", "--sync", self.window)
        time.sleep(0.5)

    def default_browser(self):
        """A desktop's default web browser that only writes down the addresses
        it is given; returns the file it writes them to."""
        handed_over = os.path.join(self.desk.root, "handed-over.txt")
        open(handed_over, "w").close()
        browser = os.path.join(self.desk.root, "browser.sh")
        with open(browser, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{handed_over}"\n')
        os.chmod(browser, 0o755)
        applications = os.path.join(self.desk.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "recording-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recording browser\n"
                    f"Exec={browser} %u\nMimeType=x-scheme-handler/http;\n")
        os.makedirs(self.desk.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.desk.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=recording-browser.desktop\n")
        return handed_over

    def wait_for_handover(self, timeout=30):
        """The addresses the browser was given, once it was given any."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(self.handed_over) as f:
                addresses = f.read().split()
            if addresses:
                return addresses
            time.sleep(0.1)
        return []

    def managed_windows(self):
        """Every top-level window the window manager manages on this desktop."""
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.desk.env,
                             capture_output=True, text=True, check=True).stdout
        return [int(value, 16) for value in out.split("#", 1)[-1].replace(",", " ").split()]

    def click(self, name):
        x, y, width, _ = self.desk.geometry(self.window)
        band = self.layout["names"].index(name)
        self.desk.xdotool("mousemove", "--sync", x + width // 2,
                          y + band * self.layout["height"] + self.layout["height"] // 2)
        self.desk.xdotool("click", 1)
        return self.harness.wait_for(["click-" + name], timeout=30)["click-" + name]["clicked"]

    def test_new_window_requests_open_nothing(self):
        start = None
        for name in ["link-file", "link-foreign", "script-file", "script-foreign"]:
            with self.subTest(name=name):
                clicked = self.click(name)
                self.assertEqual(clicked[-1]["name"], name)
                # window.open hands the page no window.
                self.assertFalse(clicked[-1]["opened"], clicked[-1])
                start = start or clicked[0]["url"]
        # The page answers a click after all of them, from the document it started with.
        clicked = self.click("last")
        self.assertEqual([entry["name"] for entry in clicked],
                         ["link-file", "link-foreign", "script-file", "script-foreign", "last"])
        self.assertEqual({entry["url"] for entry in clicked}, {start})
        self.assertTrue(start.startswith("http://127.0.0.1:"), start)
        self.assertEqual(self.desk.windows_named(TITLE), [self.window])
        self.assertEqual(self.managed_windows(), [int(self.window)])
        # The core refused the file's address; WebKit itself may refuse the
        # file link before the shell hears of it.
        with open(self.stderr) as f:
            refused = [line for line in f if "the navigation to" in line]
        self.assertTrue(refused, "window.open of the file reached no refusal")
        self.assertTrue(all(self.file_url in line for line in refused), refused)
        # The other origin's link is the system's to open, as every link to a new window.
        self.assertEqual(self.wait_for_handover(), [self.harness.url + "/opened.html?link"])
        # Neither the other origin's page nor the file was loaded anywhere.
        self.assertEqual([path for path in self.harness.fetched if "opened" in path], [])
        self.assertIsNone(self.host.poll())


if __name__ == "__main__":
    desktop.run_tests(TEST_HOST_BIN=HOST)
