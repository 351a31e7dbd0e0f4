"""Revealing files from a page of the test host in the real window, with no
file manager on the session bus: a path of 30 MiB is refused before it gets
anywhere, many reveals at once open the folder once, and the session bus
going away ends nothing."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")


class RevealTest(unittest.TestCase):
    def setUp(self):
        self.desk = desktop.Desktop(audio=False)
        self.addCleanup(self.desk.close)
        self.harness = host_bridge_test.Harness()
        self.addCleanup(self.harness.close)
        self.folder = os.path.join(self.desk.root, "shown")
        os.makedirs(self.folder)
        open(os.path.join(self.folder, "item.txt"), "w").close()
        self.opened = self.default_folder_handler()
        self.desk.env["FRELT_E2E_HARNESS"] = self.harness.url
        self.desk.env["FRELT_E2E_REVEAL"] = self.folder
        self.stderr = os.path.join(self.desk.root, "host.err")
        self.host = self.desk.spawn([HOST], stderr=self.stderr)
        self.addCleanup(lambda: self.host.poll() is None and self.host.terminate())

    def default_folder_handler(self):
        """The desktop's handler for folders: it only writes down the addresses
        it is given; returns the file it writes them to."""
        opened = os.path.join(self.desk.root, "opened.txt")
        open(opened, "w").close()
        handler = os.path.join(self.desk.root, "folders.sh")
        with open(handler, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
        os.chmod(handler, 0o755)
        applications = os.path.join(self.desk.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "recording-folders.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recording folders\n"
                    f"Exec={handler} %u\nMimeType=inode/directory;\n")
        with open(os.path.join(self.desk.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ninode/directory=recording-folders.desktop\n")
        return opened

    def opened_addresses(self):
        with open(self.opened) as f:
            return f.read().split()

    def test_hostile_reveals_end_nothing_and_open_one_folder(self):
        try:
            reports = self.harness.wait_for(["reveal"], timeout=90)["reveal"]
        except TimeoutError as error:
            raise AssertionError(f"{error}; stderr: {open(self.stderr).read()[-3000:]}")
        self.assertIsNone(self.host.poll(), open(self.stderr).read()[-3000:])
        huge = reports["huge"]["err"]
        self.assertIn("the path is 31457285 bytes long, more than the 4095 this system takes",
                      huge)
        self.assertLess(len(huge), 300)
        # No file manager answers: the folder is opened for the first reveal,
        # and the others asked for with it are answered as that one was.
        self.assertEqual(reports["together"], ["shown"] * 300)
        self.assertEqual(reports["after"], {"ok": None})
        deadline = time.monotonic() + 20
        while not self.opened_addresses() and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(1.0)  # a second launch, had there been one, would be written by now
        self.assertEqual(self.opened_addresses(), [self.folder])

        # The session bus goes away: the program goes on.
        for name, process in self.desk.processes:
            if name == "dbus-daemon":
                process.kill()
                process.wait(timeout=10)
        time.sleep(2.0)
        self.assertIsNone(self.host.poll(), open(self.stderr).read()[-3000:])


if __name__ == "__main__":
    desktop.run_tests(TEST_HOST_BIN=HOST)
