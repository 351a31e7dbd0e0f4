"""The runtime's browser process exits and takes the web view with it: the
core decides, as for a page whose content process ended, and the host makes
a new web view for the window: the start page again while the core says
reload, its error page once the page has died right after each of several
reloads in a row. Environment: VORLE_EXE, STANDIN_DLL."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

# The core reloads three times in a row, then shows its error page.
RELOADS = 3

SCENARIO = [
    # Every web view but the last loses its browser as soon as it is shown;
    # the last one, with the error page, closes the window.
    {"step": "process_failed", "kind": 0, "webviews": list(range(1, RELOADS + 2))},
    {"step": "pump", "turns": 3},
    {"step": "close"},
]


class BrowserExitTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with s.WineSession() as wine:
            cls.session = s.run(wine, SCENARIO)

    def test_a_new_web_view_each_time_on_the_one_environment(self):
        run = self.session
        self.assertEqual(run.status, 0, run.err)
        self.assertEqual(len(run.calls("CreateCoreWebView2EnvironmentWithOptions")), 1)
        self.assertEqual(len(run.calls("Environment.CreateCoreWebView2Controller")), RELOADS + 2)
        shown = run.calls("ICoreWebView2.Navigate") + run.calls("ICoreWebView2.NavigateToString")
        self.assertEqual(sorted(line["webview"] for line in shown), list(range(1, RELOADS + 3)))
        scripts = len([l for l in run.calls("ICoreWebView2.AddScriptToExecuteOnDocumentCreated")
                       if l["index"] == 1])
        self.assertEqual(scripts, RELOADS + 2, "each new web view gets the init scripts")
        for line in shown:
            with self.subTest(webview=line["webview"]):
                self.assertFalse(line["gone"], "asked of a web view the runtime had closed")
                self.assertGreater(line["scripts_before"], 0)
                self.assertFalse(line["settings"]["AreDevToolsEnabled"])
                self.assertFalse(line["settings"]["IsStatusBarEnabled"])
        self.assertEqual([d["value"] for d in run.calls("Controller.put_AllowExternalDrop")],
                         [False] * (RELOADS + 2))
        self.assertEqual(run.calls("ICoreWebView2.Reload"), [], "a closed web view cannot reload")

    def test_start_page_while_the_core_says_reload_then_its_error_page(self):
        run = self.session
        self.assertEqual([n["uri"] for n in run.calls("ICoreWebView2.Navigate")],
                         [s.ORIGIN + "/"] * (RELOADS + 1))
        error_pages = run.calls("ICoreWebView2.NavigateToString")
        self.assertEqual(len(error_pages), 1)
        self.assertEqual(error_pages[0]["webview"], RELOADS + 2)
        self.assertIn("stopped working several times in a row", error_pages[0]["html"])
        said = "the web content of `main` ended (its browser process exited); "
        self.assertEqual(run.err.count(said + "reloading the page"), RELOADS, run.err)
        self.assertEqual(run.err.count(said + "it ended again right after each reload"), 1)

    def test_the_new_web_view_is_made_after_the_runtime_event_returned(self):
        run = self.session
        lines = run.lines
        handled = {line["webview"]: n for n, line in enumerate(lines)
                   if line.get("event") == "process-failed-handled"}
        self.assertEqual(sorted(handled), list(range(1, RELOADS + 2)))
        closes = [n for n, line in enumerate(lines) if line.get("call") == "Controller.Close"]
        made = [n for n, line in enumerate(lines)
                if line.get("call") == "Environment.CreateCoreWebView2Controller"]
        for webview, at in handled.items():
            with self.subTest(webview=webview):
                # The web view's own close and its successor come after the
                # event is over, never inside the runtime's call.
                self.assertGreater(closes[webview - 1], at)
                self.assertGreater(made[webview], at)

    def test_every_controller_closed_once_and_released_before_the_environment(self):
        run = self.session
        closes = run.calls("Controller.Close")
        self.assertEqual([c["again"] for c in closes], [False] * (RELOADS + 2))
        released = [l["object"] for l in run.lines if l.get("event") == "released"
                    and l["object"] in ("controller", "environment")]
        self.assertEqual(released, ["controller"] * (RELOADS + 2) + ["environment"])


class ErrorPageLostTooTest(unittest.TestCase):
    """The web view with the error page loses its browser as well: nothing is
    made again, and the program ends as after a fatal error."""

    @classmethod
    def setUpClass(cls):
        with s.WineSession() as wine:
            cls.session = s.run(wine, [
                {"step": "process_failed", "kind": 0, "webviews": list(range(1, RELOADS + 3))},
                {"step": "pump", "turns": 3},
            ])

    def test_the_program_ends_with_101_and_says_why(self):
        run = self.session
        self.assertEqual(run.status, 101, run.err)
        self.assertEqual(len(run.calls("Environment.CreateCoreWebView2Controller")), RELOADS + 2)
        self.assertEqual(len(run.calls("ICoreWebView2.NavigateToString")), 1)
        self.assertIn("fatal: the web content of `main` ended (its browser process exited) "
                      "while its error page was shown", run.err)
        released = [l["object"] for l in run.lines if l.get("event") == "released"
                    and l["object"] in ("controller", "environment")]
        self.assertEqual(released[-1:], ["environment"], run.err)


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
