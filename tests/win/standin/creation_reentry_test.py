"""The window is closed while the runtime is still making its web view: the
host waits for the runtime without handing the shell's own messages to the
core meanwhile, so creation ends first and the close is handled after it, in
the main loop, the ordinary way (status 0). Environment: VORLE_EXE,
STANDIN_DLL."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402


class CreationReentryTest(unittest.TestCase):
    def test_a_close_during_creation_waits_for_it_to_end(self):
        with s.WineSession() as wine:
            wine.env["STANDIN_CLOSE_WHILE_CREATING"] = "1"
            run = s.run(wine, [], timeout=60)
        self.assertEqual(run.status, 0, run.err)
        self.assertNotIn("Failed to setup app", run.err)
        asked = run.index(lambda l: l.get("event") == "close-while-creating")
        shown = run.index(lambda l: l.get("call") == "ICoreWebView2.Navigate")
        closed = run.index(lambda l: l.get("call") == "Controller.Close")
        self.assertIsNotNone(asked)
        self.assertIsNotNone(shown, "creation did not finish")
        self.assertIsNotNone(closed)
        self.assertLess(asked, shown)
        self.assertLess(shown, closed)
        self.assertTrue(run.calls("Controller.Close")[0]["parent_exists"],
                        "the window was gone before its web view was made")


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
