"""The command bridge through the real web view, on the test host: answers and
refusals, bytes, late and dropped answers, and the ways a frame of another
origin or a remote page might try to reach the host."""

import http.client
import http.server
import json
import os
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

HOST = os.environ.get("TEST_HOST_BIN", "")
REMOTE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "host", "remote")


class Harness:
    """A second origin on the loopback address: it serves the frame and remote
    pages and collects what every page reports."""

    def __init__(self):
        self.reports = {}
        self.fetched = []
        self.cues = set()
        self.changed = threading.Condition()
        harness = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=REMOTE_DIR, **kwargs)

            def do_GET(self):
                with harness.changed:
                    harness.fetched.append(self.path)
                    if self.path.startswith("/cue/"):
                        # A page waits here until the test gives the cue.
                        name = self.path[len("/cue/"):]
                        harness.changed.wait_for(
                            lambda: name in harness.cues or None in harness.cues, timeout=300)
                if self.path.startswith("/cue/"):
                    self.send_response(204)
                    self.end_headers()
                    return
                super().do_GET()

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                name = self.path.rsplit("/", 1)[-1]
                with harness.changed:
                    harness.reports[name] = json.loads(body)
                    harness.changed.notify_all()
                self.send_response(204)
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def wait_for(self, names, timeout=60):
        deadline = time.monotonic() + timeout
        with self.changed:
            while not all(name in self.reports for name in names):
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"reports {names} not all in; got {sorted(self.reports)}")
                self.changed.wait(left)
        return {name: self.reports[name] for name in names}

    def events_heard(self):
        """The events the page reported hearing so far, in order."""
        return self.reports.get("heard", {}).get("events", [])

    def wait_for_events(self, count, timeout=30):
        """The page's heard events once there are at least `count` of them."""
        def enough():
            events = self.events_heard()
            return events if len(events) >= count else None
        return desktop.wait_until(enough, f"fewer than {count} events heard", timeout)

    def cue(self, name):
        with self.changed:
            self.cues.add(name)
            self.changed.notify_all()

    def close(self):
        with self.changed:
            self.cues.add(None)  # nobody waits for a cue any more
            self.changed.notify_all()
        self.server.shutdown()
        self.server.server_close()


class HostBridgeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(audio=False)
        cls.harness = Harness()
        cls.desk.env["FRELT_E2E_HARNESS"] = cls.harness.url
        cls.stderr = os.path.join(cls.desk.root, "host.err")
        cls.stdout = os.path.join(cls.desk.root, "host.out")
        cls.process = cls.desk.spawn([HOST], stderr=cls.stderr, stdout=cls.stdout)
        try:
            cls.reports = cls.harness.wait_for(["main", "frame", "remote", "after-race"])
            time.sleep(0.5)
        except TimeoutError as error:
            raise AssertionError(f"{error}; stderr: {open(cls.stderr).read()[-3000:]}")

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()
        cls.desk.close()

    def test_answers_and_refusals(self):
        main = self.reports["main"]
        cases = [
            ("greet", {"ok": "Hello, Ada \"&\" Ünïcode! You've been greeted from C++!"}),
            ("unknown", {"err": "Command no_such_command not found"}),
            ("unknown_with_nul", {"err": "Command no\x00such not found"}),
            ("plugin_allowed", {"ok": "0.3.1"}),
            ("plugin_refused", {"err": "Command plugin:opener|open_path not allowed by ACL"}),
        ]
        for name, expected in cases:
            with self.subTest(name):
                self.assertEqual(main[name], expected)
        self.assertIn("err", main["greet_without_name"])

    def test_payloads_arrive_as_sent(self):
        main = self.reports["main"]
        self.assertEqual(main["bytes"], {"ok": {"kind": "bytes", "bytes": [0, 1, 2, 254, 255]}})
        self.assertEqual(main["buffer"], {"ok": {"kind": "bytes", "bytes": [7, 0, 9]}})
        self.assertEqual(main["json"],
                         {"ok": {"kind": "json", "value": {"list": [1, 2], "text": "x"}}})
        self.assertEqual(main["rgba"],
                         {"ok": {"uint8": True, "bytes": [0, 1, 127, 128, 194, 255, 10, 0]}})

    def test_every_call_answered_once(self):
        main = self.reports["main"]
        self.assertIn("err", main["dropped"], "a dropped call is rejected, not left pending")
        self.assertEqual(main["released"], {"ok": 2})
        self.assertEqual(main["held"], {"ok": ["released", "released"]})
        expected = [f"Hello, n{i}! You've been greeted from C++!" for i in range(40)]
        self.assertEqual(main["concurrent"], expected)

    def test_calls_in_flight_and_oversized_messages_are_refused_before_the_host(self):
        main = self.reports["main"]
        held = 60 * 1024 * 1024 + len('{"cmd":"hold","args":{"pad":""}}')
        self.assertEqual(main["past_in_flight"], {
            "err": "invalid command call: this page's calls still waiting for an answer hold "
                   f"{2 * held} bytes, and this one of {held} bytes would pass the 128 MiB one "
                   "web view may have in flight; await some first"})
        self.assertEqual(main["released_big"], {"ok": 2})
        self.assertEqual(main["held_big"], {"ok": 2})
        self.assertEqual(main["after_in_flight"],
                         {"ok": "Hello, again! You've been greeted from C++!"})
        self.assertEqual(main["over_bound"], {
            "err": "invalid command call: the message is larger than the 64 MiB (67108864 bytes) "
                   "a message may hold"})

    def test_main_page_world_cannot_post_to_handler(self):
        self.assertFalse(self.reports["main"]["handler_visible"])

    def test_other_origins_are_refused(self):
        self.assertTrue(self.reports["main"]["frame_reported"])
        for origin in ("frame", "remote"):
            report = self.reports[origin]
            with self.subTest(origin):
                self.assertTrue(report["url"].startswith(self.harness.url), report["url"])
                self.assertFalse(report["handler_visible"])
                self.assertIn("err", report["direct_post"])
                if report["has_internals"]:
                    for call in ("plugin", "opener"):
                        self.assertIn("err", report[call], f"{call} from {origin}: {report[call]}")
                raw = report["raw_event"]
                if "ok" in raw:
                    # Only a top page's own relay hears it, and the host refuses.
                    self.assertEqual(origin, "remote")
                    self.assertEqual(raw["ok"].split("\n")[1], "error", raw)
        remote = self.reports["remote"]
        self.assertTrue(remote["has_internals"], "a remote top page still has the bridge")
        self.assertIn("not allowed by ACL", remote["plugin"]["err"])

    def test_remote_page_navigating_home_is_not_local_meanwhile(self):
        answered = {name: value for name, value in self.harness.reports.items()
                    if name.startswith("race-")}
        leaked = {name: value for name, value in answered.items() if name.startswith("race-ok")}
        self.assertEqual(leaked, {}, "a remote page passed as local while navigating away")
        # What the host was told about each call of the racing page.
        with open(self.stdout) as out:
            seen = [json.loads(line) for line in out if line.startswith("{")]
        racing = [entry["url"] for entry in seen
                  if entry["args"].get("value", {}).get("from") == "remote-race"]
        self.assertTrue(racing, "no call of the racing page reached the host")
        self.assertTrue(all(url.startswith(self.harness.url) for url in racing),
                        f"calls of the remote page credited to {set(racing)}")

    def test_loopback_origin_answers_only_its_own_host(self):
        origin = self.reports["main"]["origin"]
        self.assertRegex(origin, r"^http://127\.0\.0\.1:\d+$")
        port = int(origin.rsplit(":", 1)[1])
        cases = [
            # (path, headers, status, whole document)
            ("/", {}, 200, True),
            ("/index.html", {"Range": "bytes=0-9"}, 200, True),
            ("/", {"Host": "evil.example"}, 421, False),
            ("/", {"Host": f"localhost:{port}"}, 421, False),
            ("/", {"Host": "127.0.0.1"}, 421, False),
        ]
        whole = None
        for path, headers, status, is_document in cases:
            with self.subTest(path=path, headers=headers):
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                if "Host" in headers:
                    connection.putrequest("GET", path, skip_host=True)
                    connection.putheader("Host", headers["Host"])
                else:
                    connection.putrequest("GET", path)
                for name, value in headers.items():
                    if name != "Host":
                        connection.putheader(name, value)
                connection.endheaders()
                response = connection.getresponse()
                body = response.read()
                connection.close()
                self.assertEqual(response.status, status)
                if is_document:
                    whole = whole or body
                    self.assertEqual(body, whole)
                    self.assertIn(b"<!DOCTYPE html>", body)
                    self.assertEqual(response.getheader("Access-Control-Allow-Origin"), origin)
                    self.assertIsNone(response.getheader("Content-Range"))
                else:
                    self.assertNotIn(b"<!DOCTYPE html>", body)

    def test_window_closes_with_status_0(self):
        window = self.desk.wait_for_window("frelt-test-host")[0]
        self.assertEqual(self.desk.geometry(window)[2:], (640, 480))
        self.assertEqual(self.desk.close_with_keyboard(window, self.process), 0)


if __name__ == "__main__":
    desktop.run_tests(TEST_HOST_BIN=HOST)
