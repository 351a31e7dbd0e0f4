"""The developer tools setting on the Windows host: the web view is told to
allow them exactly when the window's configuration turns them on (the runtime
then opens them on its own keys and context-menu item, which only a real
runtime shows). Environment: LATE_ANSWER_EXE (the shell as vorle assembles
it, PROBE_DEVTOOLS switching the tools on), STANDIN_DLL."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402


class DevtoolsTest(unittest.TestCase):
    def test_setting_follows_the_configuration(self):
        for devtools, allowed in (("on", True), ("off", False), (None, False)):
            with self.subTest(devtools=devtools), s.WineSession() as wine:
                if devtools is not None:
                    wine.env["PROBE_DEVTOOLS"] = devtools
                run = s.run(wine, [{"step": "pump", "turns": 1}, {"step": "close"}],
                            program=os.environ["LATE_ANSWER_EXE"])
                self.assertEqual(run.status, 0, run.err)
                navigations = run.calls("ICoreWebView2.Navigate")
                self.assertEqual(len(navigations), 1)
                settings = navigations[0]["settings"]
                self.assertEqual(settings["AreDevToolsEnabled"], allowed)
                # The browser's own keys and menus stay as they were.
                self.assertTrue(settings["AreBrowserAcceleratorKeysEnabled"])
                self.assertTrue(settings["AreDefaultContextMenusEnabled"])


if __name__ == "__main__":
    unittest.main()
