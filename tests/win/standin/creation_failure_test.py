"""A runtime that is installed but cannot make the web view: start-up fails
like a window that cannot be created, on standard error with what failed and
the runtime's HRESULT and with status 101, without the missing-runtime dialog
and without a window left behind. Environment: VORLE_EXE, STANDIN_DLL."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

PREFIX = "Failed to setup app: the WebView2 Runtime cannot create a web view: "

CASES = [
    # (the step the stand-in refuses, what standard error names)
    ("environment", "the web view environment could not be created: 0x80070005"),
    ("environment-call", "the web view environment could not be created: 0x8007139F"),
    ("controller", "the web view controller could not be created: 0x80004004"),
    ("controller-call", "the web view controller could not be created: 0x8000FFFF"),
    # What creation fixes must hold: a page without them would run unguarded.
    ("settings", "the web view refused its setting AreDevToolsEnabled: 0x80004005"),
    ("script", "the web view refused the page script 2: 0x80070057"),
]


class CreationFailureTest(unittest.TestCase):
    def test_reported_once_then_status_101_and_no_window(self):
        with s.WineSession() as wine:
            for stage, reported in CASES:
                with self.subTest(stage):
                    self.check(wine, stage, reported)

    def check(self, wine, stage, reported):
        run = s.run(wine, [], fail=stage)
        self.assertEqual(run.status, 101, run.err)
        self.assertEqual(run.err.count("Failed to setup app: "), 1, run.err)
        self.assertIn(PREFIX + reported + "\n", run.err)
        # Nothing went on past the failure.
        self.assertEqual(run.calls("ICoreWebView2.Navigate"), [])
        self.assertEqual([u["shell_windows"] for u in run.events("unloaded")], [0],
                         "a window was left behind")
        if not stage.startswith("environment"):
            released = [l for l in run.events("released") if l["object"] == "environment"]
            self.assertEqual(len(released), 1, "the environment was kept")
        if stage in ("settings", "script"):
            self.assertEqual(len(run.calls("Controller.Close")), 1, "the controller was left open")


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
