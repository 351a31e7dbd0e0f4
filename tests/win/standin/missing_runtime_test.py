"""The missing-runtime dialog, and status 101 once it is closed, both when no
loader library is beside the executable and when the loader reports that no
runtime is installed. Environment: VORLE_EXE, STANDIN_DLL, WINDOW_TEXT_EXE."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import dialog_checks  # noqa: E402
import standin_session as s  # noqa: E402

CASES = [
    # (what is missing, the loader is beside the executable)
    ("no loader library", False),
    ("a loader that finds no runtime", True),
]


class MissingRuntimeTest(unittest.TestCase):
    def test_dialog_then_status_101(self):
        with s.WineSession() as wine:
            for name, loader in CASES:
                with self.subTest(name):
                    self.check(wine, loader)

    def check(self, wine, loader):
        process, log = s.start(wine, [], loader=loader, runtime=False)
        dialog = wine.read_window("Error")
        dialog_checks.check_dialog(self, dialog)
        self.assertIsNone(process.poll(), "the program waits for the user")
        wine.press("Return", "Error")
        status, _, err = s.finish(process)
        self.assertEqual(status, 101, err)
        self.assertRegex(err, r"Failed to setup app: .+")
        record = s.read_record(log)
        if loader:
            asked = [l for l in record
                     if l.get("call") == "GetAvailableCoreWebView2BrowserVersionString"]
            self.assertEqual(len(asked), 1)
            self.assertFalse(asked[0]["installed"])
        # Nothing was created without a runtime.
        self.assertEqual([l for l in record if "Environment" in l.get("call", "")], [])


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
