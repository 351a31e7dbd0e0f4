"""On a machine without the web view runtime (Wine has none), vorle.exe shows
the missing-runtime task dialog and, once it is closed, reports the failure
and ends with status 101. Environment: VORLE_EXE, WINDOW_TEXT_EXE."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import dialog_checks  # noqa: E402
from wine_session import SKIP, WineSession, finish, have_wine  # noqa: E402


class MissingRuntimeTest(unittest.TestCase):
    def test_dialog_then_status_101(self):
        with WineSession() as wine:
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


if __name__ == "__main__":
    if not have_wine():
        sys.exit(SKIP)
    unittest.main()
