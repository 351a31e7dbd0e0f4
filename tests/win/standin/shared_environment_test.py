"""Web views with the same profile folder share one environment, created once
with the browser arguments; another folder gets its own, and a window's own
browser arguments replace the default ones. Four web views in one process (a
test program linking the host) against the stand-in.
Environment: TWO_WEBVIEWS_EXE, STANDIN_DLL."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402


class SharedEnvironmentTest(unittest.TestCase):
    def test_one_environment_per_profile_folder(self):
        with s.WineSession() as wine:
            app = os.path.join(wine.root, "app")
            os.makedirs(app)
            shutil.copy(os.environ["TWO_WEBVIEWS_EXE"], os.path.join(app, "probe.exe"))
            shutil.copy(os.environ["STANDIN_DLL"], os.path.join(app, "WebView2Loader.dll"))
            log = os.path.join(wine.root, "standin.jsonl")
            wine.env["STANDIN_LOG"] = wine.windows_path(log)
            status, _, err = wine.wine(os.path.join(app, "probe.exe"), timeout=120)
            record = s.Run(status, "", err, s.read_record(log))
        self.assertEqual(status, 0, err)
        created = record.calls("CreateCoreWebView2EnvironmentWithOptions")
        folders = [os.path.basename(c["userDataFolder"].rstrip("\\").replace("\\", "/"))
                   for c in created]
        self.assertEqual(folders, ["profile-shared", "profile-other", "profile-own-arguments"])
        default = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
                   "--autoplay-policy=no-user-gesture-required")
        self.assertEqual([c["additionalBrowserArguments"] for c in created],
                         [default, default, "--lang=fr"])
        controllers = record.calls("Environment.CreateCoreWebView2Controller")
        self.assertEqual(sorted(c["environment"] for c in controllers), [1, 1, 2, 3])
        # Each environment is given back once its last web view has gone.
        released = [l["environment"] for l in record.events("released")
                    if l["object"] == "environment"]
        self.assertEqual(sorted(released), [1, 2, 3])


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
