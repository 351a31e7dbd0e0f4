"""On a machine without the web view runtime (Wine has none), vorle.exe shows
the missing-runtime task dialog and, once it is closed, reports the failure
and ends with status 101. Environment: VORLE_EXE, WINDOW_TEXT_EXE."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import dialog_checks  # noqa: E402
from wine_session import SKIP, WineSession, finish, have_wine  # noqa: E402


WS_SYSMENU = 0x00080000


class MissingRuntimeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One prefix for the three: each run ends with its dialog closed.
        cls.wine = cls.enterClassContext(WineSession())

    def test_dialog_then_status_101(self):
        wine = self.wine
        program = wine.start(os.environ["VORLE_EXE"])
        dialog = wine.read_window("Error")
        dialog_checks.check_dialog(self, dialog)
        shot = wine.screenshot("Error", os.path.join(wine.root, "dialog.png"))
        dialog_checks.check_error_icon(self, dialog, shot)
        dialog_checks.check_shown_text(self, shot)
        # The program waits for the user.
        self.assertIsNone(program.poll())
        wine.press("Return", "Error")
        status, _, err = finish(program)
        self.assertEqual(status, 101, err)
        self.assertRegex(err, r"Failed to setup app: .+")

    def test_the_close_box_closes_it_too(self):
        wine = self.wine
        program = wine.start(os.environ["VORLE_EXE"])
        dialog = wine.read_window("Error")
        self.assertIsNotNone(dialog)
        # A dialog that may be cancelled has its system menu, and so the close box.
        self.assertTrue(dialog["frame"]["style"] & WS_SYSMENU)
        left, top, right, bottom = dialog["window"]["rect"]
        width, height = dialog["frame"]["client"]
        caption = (bottom - top) - height
        # The close box sits at the caption's right end.
        wine.click("Error", (right - left) - caption // 2, caption // 2)
        status, _, err = finish(program)
        self.assertEqual(status, 101, err)
        self.assertIn("Failed to setup app: ", err)

    def test_link_opens_the_address_with_the_default_handler(self):
        wine = self.wine
        # The prefix's handler for https addresses writes what it is given.
        opened = os.path.join(wine.prefix, "drive_c", "opened.txt")
        wine.wine("reg", "add", r"HKCR\https\shell\open\command", "/ve", "/t", "REG_SZ",
                  "/d", r"C:\windows\system32\cmd.exe /c echo %1> C:\opened.txt", "/f")
        program = wine.start(os.environ["VORLE_EXE"])
        dialog = wine.read_window("Error")
        self.assertIsNotNone(dialog)
        shot = wine.screenshot("Error", os.path.join(wine.root, "dialog.png"))
        link = dialog_checks.word_centre(shot, "micros")
        self.assertIsNotNone(link, "the address is on the screen")
        wine.click("Error", *link)
        deadline = time.monotonic() + 30
        # The handler creates the file before it writes into it.
        while (not os.path.exists(opened) or not os.path.getsize(opened)) and \
                time.monotonic() < deadline:
            time.sleep(0.2)
        with open(opened) as f:
            self.assertEqual(f.read().strip(), dialog_checks.DOWNLOAD_URL)
        # The dialog stays until it is closed; here with its OK button.
        self.assertIsNone(program.poll())
        window = dialog["window"]["rect"]
        ok = next(c for c in dialog["controls"] if c["class"] == "Button")["rect"]
        wine.click("Error", (ok[0] + ok[2]) // 2 - window[0], (ok[1] + ok[3]) // 2 - window[1])
        status, _, err = finish(program)
        self.assertEqual(status, 101, err)


if __name__ == "__main__":
    if not have_wine():
        sys.exit(SKIP)
    unittest.main()
