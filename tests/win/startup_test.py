"""Start-up on Windows, under Wine: the context thread is named for its role
and has an 8 MiB stack, its two failures end the process with their text and
status 101, the package-kind marker reads "msi" once relocated, and the web view's profile folder is the identifier inside the
user's local application-data folder. Environment: STARTUP_PROBE_EXE and
NO_THREAD_PROBE_EXE (the same probe where the system refuses the thread)."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from wine_session import SKIP, WineSession, have_wine  # noqa: E402

PROBE = os.environ.get("STARTUP_PROBE_EXE", "")
NO_THREAD_PROBE = os.environ.get("NO_THREAD_PROBE_EXE", "")


class StartupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = cls.enterClassContext(WineSession())

    def test_context_thread_is_named_with_an_eight_mebibyte_stack(self):
        status, out, err = self.wine.wine(PROBE, "thread")
        self.assertEqual(status, 0, err)
        facts = json.loads(out)
        self.assertEqual(facts["name"], "context-build")
        self.assertEqual(facts["stack_reserved"], 8 * 1024 * 1024)
        self.assertTrue(facts["own_thread"])

    def test_fatal_failures_report_and_end_with_101(self):
        cases = [
            (PROBE, "builder-fails", [r"no memory for the window list",
                                      r"creation of the generated application context failed"]),
            # The system's own description of the error follows the text.
            (NO_THREAD_PROBE, "no-thread",
             [r"unable to create thread with 8MiB stack: \S.+\(os error 8\)"]),
        ]
        for probe, mode, patterns in cases:
            with self.subTest(mode):
                status, out, err = self.wine.wine(probe, mode)
                self.assertEqual(status, 101, err)
                self.assertEqual(out, "")
                for pattern in patterns:
                    self.assertRegex(err, pattern)

    def test_the_marker_reports_msi_at_run_time(self):
        status, out, err = self.wine.wine(PROBE, "package-kind")
        self.assertEqual((status, out.strip()), (0, "msi"), err)

    def test_profile_folder_is_the_identifier_in_local_application_data(self):
        _, local, _ = self.wine.wine("cmd", "/c", "echo %LOCALAPPDATA%")
        local = local.strip()
        self.assertRegex(local, r"^C:\\users\\[^\\]+\\AppData\\Local$")
        status, out, err = self.wine.wine(PROBE, "profile-folder")
        self.assertEqual(status, 0, err)
        folders = json.loads(out)
        self.assertEqual(folders["default"], local + "\\com.quorvane.vorle")
        self.assertEqual(folders["own"], "D:\\own profile")


if __name__ == "__main__":
    if not have_wine():
        sys.exit(SKIP)
    unittest.main()
