"""Web views with the same profile folder share one environment, created once
with the browser arguments; another folder gets its own, and a window's own
browser arguments replace the default ones. Four web views in one process (a
test program linking the host) against the stand-in.
Environment: TWO_WEBVIEWS_EXE, STANDIN_DLL."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402


class SharedEnvironmentTest(unittest.TestCase):
    def test_one_environment_per_profile_folder(self):
        with s.WineSession() as wine:
            record = s.run(wine, [], timeout=120, program=os.environ["TWO_WEBVIEWS_EXE"])
        self.assertEqual(record.status, 0, record.err)
        created = record.calls("CreateCoreWebView2EnvironmentWithOptions")
        folders = [os.path.basename(c["userDataFolder"].rstrip("\\").replace("\\", "/"))
                   for c in created]
        self.assertEqual(folders, ["profile-shared", "profile-other", "profile-own-arguments"])
        self.assertEqual([c["additionalBrowserArguments"] for c in created],
                         [s.BROWSER_ARGUMENTS, s.BROWSER_ARGUMENTS, "--lang=fr"])
        controllers = record.calls("Environment.CreateCoreWebView2Controller")
        self.assertEqual(sorted(c["environment"] for c in controllers), [1, 1, 2, 3])
        # Each environment is given back once its last web view has gone.
        released = [l["environment"] for l in record.events("released")
                    if l["object"] == "environment"]
        self.assertEqual(sorted(released), [1, 2, 3])
        # A script asked for as soon as a web view exists runs once its first
        # document has begun, not in the document it replaces.
        for webview in range(1, 5):
            with self.subTest(webview=webview):
                began = record.index(lambda l: l.get("event") == "content-loading"
                                     and l["webview"] == webview)
                ran = record.index(lambda l: l.get("call") == "ICoreWebView2.ExecuteScript"
                                   and l["webview"] == webview
                                   and l["script"].startswith("window.early"))
                self.assertIsNotNone(began)
                self.assertIsNotNone(ran, "the early script never ran")
                self.assertLess(began, ran)


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
