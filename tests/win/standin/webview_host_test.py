"""The WebView2 host of vorle.exe against the recording stand-in runtime, at
100% scaling: the environment, the settings and scripts before the first
navigation, the page's files through the request handler, the bridge and its
refusals, drops, and closing. One run of the program serves every check."""

import json
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def fnv1a(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % value


def request_cases():
    """The request table of the core's asset-handler test, read from its source
    so that both check the same cases."""
    path = os.path.join(ROOT, "tests", "unit", "assets_handler_test.cpp")
    with open(path, encoding="utf-8") as source:
        text = source.read()
    table = text[text.index("k_cases[] = {"):]
    table = table[:table.index("};")]
    return re.findall(r'\{"([^"]*)",\s*"([^"]+)",\s*"([^"]+)"\}', table)


def file_of(name):
    if name == "/matter.min.js":
        return os.path.join(ROOT, "node_modules", "matter-js", "build", "matter.min.js")
    return os.path.join(ROOT, "src", name)


def identifier():
    with open(os.path.join(ROOT, "native", "vorle.conf.json"), encoding="utf-8") as conf:
        return json.load(conf)["identifier"]


DRAG_EVENTS = ["frelt://drag-enter", "frelt://drag-over", "frelt://drag-drop",
               "frelt://drag-leave"]
DROPPED = "C:\\users\\Public\\dropped.txt"

# Calls and the answers they must get, exactly once each.
CALLS = [
    ("greet", {"name": "Wine"}, None, "reply", '"Hello, Wine! You\'ve been greeted from C++!"'),
    ("greet", {"name": "a\u0000b \"q\" \u00e9"}, None, "reply",
     json.dumps("Hello, a\u0000b \"q\" \u00e9! You've been greeted from C++!", ensure_ascii=False)),
    ("greet", {}, None, "error",
     "invalid args `name` for command `greet`: command greet missing required key name"),
    ("greet", {"name": 5}, None, "error",
     "invalid args `name` for command `greet`: invalid type: integer `5`, "
     "expected a borrowed string"),
    ("Greet", {}, None, "error", "Command Greet not found"),
    # An answer's text with a NUL and a quote of its own arrives whole.
    ("no\u0000such \"x\"", {}, None, "error", "Command no\u0000such \"x\" not found"),
    ("plugin:app|version", {}, None, "reply", '"0.1.0"'),
    # A reply of raw bytes travels as base64 under its own kind.
    ("plugin:image|new", {"rgba": [0, 1, 254, 255], "width": 1, "height": 1}, None, "reply", "1"),
    ("plugin:image|rgba", {"rid": 1}, None, "bytes", "AAH+/w=="),
    ("plugin:window|close", {}, None, "error", "Command plugin:window|close not allowed by ACL"),
    ("plugin:opener|open_path", {"path": "C:\\x"}, None, "error",
     "Command plugin:opener|open_path not allowed by ACL"),
]


FRAME_CALL_ID = "77"

# A frame's navigations meet the same rule as the top document's.
FRAME_NAVIGATIONS = [(s.ORIGIN + "/frame.html", True),
                     ("file:///C:/users/Public/dropped.txt", False)]

# window.open and links with a target: no window, whatever the address.
NEW_WINDOWS = [s.ORIGIN + "/popup.html", "https://elsewhere.example/",
               "file:///C:/users/Public/dropped.txt"]

# The window moved by a program, then dragged by its caption.
MOVES = [("position", 120, 90), ("position", 300, 200), ("moving", 310, 210)]


def scenario():
    steps = []
    for url, _, _ in request_cases():
        if url:
            steps.append({"step": "request", "url": url})
    # The sound asked for in part is still answered whole.
    steps.append({"step": "request", "url": s.ORIGIN + "/tolvik-metal-pipe-falling-sound.mp3",
                  "headers": {"Range": "bytes=100-200"}})
    for number, event in enumerate(DRAG_EVENTS):
        steps.append(s.call(str(9001 + number), "plugin:event|listen",
                            {"event": event, "handler": 100 + number}))
    for number, (command, args, source, _, _) in enumerate(CALLS):
        steps.append(s.call(str(number + 1), command, args, source))
    # A frame inside the page posts a call itself.
    steps.append({"step": "frame_message", "text": FRAME_CALL_ID + "\n" +
                  json.dumps({"cmd": "greet", "args": {"name": "frame"}})})
    # Not calls of the transport: nobody to answer, nothing breaks.
    steps.append({"step": "message", "text": "no id here"})
    steps.append({"step": "message", "text": "12x\n{}"})
    steps += [
        {"step": "drag", "kind": "enter", "paths": [DROPPED], "x": 10, "y": 20},
        {"step": "drag", "kind": "over", "x": 30, "y": 40},
        {"step": "drag", "kind": "drop", "paths": [DROPPED], "x": 31, "y": 41},
        {"step": "drag", "kind": "enter", "paths": [DROPPED], "x": 5, "y": 6},
        {"step": "drag", "kind": "leave"},
        # A dropped file's address, were the web view to go there itself.
        {"step": "navigate", "url": "file:///C:/users/Public/dropped.txt"},
    ]
    steps += [{"step": "frame_navigate", "url": url} for url, _ in FRAME_NAVIGATIONS]
    steps += [{"step": "new_window", "url": url} for url in NEW_WINDOWS]
    steps += [{"step": "move", "how": how, "x": x, "y": y} for how, x, y in MOVES]
    steps += [
        # The page's content process: hung (left to the user), then gone.
        {"step": "process_failed", "kind": 2},
        {"step": "process_failed", "kind": 1},
        {"step": "pump", "turns": 5},
        {"step": "close"},
    ]
    return steps


class WebviewHostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = cls.enterClassContext(s.WineSession())
        cls.session = s.run(cls.wine, scenario())

    def navigate_index(self):
        return self.session.index(lambda line: line.get("call") == "ICoreWebView2.Navigate")

    def test_one_environment_for_the_profile_folder_with_the_browser_arguments(self):
        created = self.session.calls("CreateCoreWebView2EnvironmentWithOptions")
        self.assertEqual(len(created), 1, created)
        self.assertIsNone(created[0]["browserExecutableFolder"])
        self.assertRegex(created[0]["userDataFolder"],
                         r"^C:\\users\\[^\\]+\\AppData\\Local\\" + re.escape(identifier()) + "$")
        self.assertEqual(created[0]["additionalBrowserArguments"], s.BROWSER_ARGUMENTS)
        controllers = self.session.calls("Environment.CreateCoreWebView2Controller")
        self.assertEqual([c["parent_is_window"] for c in controllers], [True])

    def test_settings_of_the_table_at_the_first_navigation(self):
        navigations = self.session.calls("ICoreWebView2.Navigate")
        self.assertEqual([n["uri"] for n in navigations], [s.ORIGIN + "/"])
        settings = navigations[0]["settings"]
        table = [
            ("IsStatusBarEnabled", False),
            ("AreDefaultContextMenusEnabled", True),
            ("IsZoomControlEnabled", False),
            ("IsPinchZoomEnabled", False),
            ("AreDevToolsEnabled", False),
            ("IsScriptEnabled", True),
            ("AreBrowserAcceleratorKeysEnabled", True),
            ("IsSwipeNavigationEnabled", False),
            ("IsWebMessageEnabled", True),
        ]
        for name, value in table:
            with self.subTest(setting=name):
                self.assertEqual(settings[name], value)
        # Left at the web view's default: never touched.
        self.assertEqual(self.session.calls("Settings.put_AreBrowserAcceleratorKeysEnabled"), [])
        drop = self.session.calls("Controller.put_AllowExternalDrop")
        self.assertEqual([d["value"] for d in drop], [False])
        self.assertLess(self.session.index(lambda l: l.get("call") == "Controller.put_AllowExternalDrop"),
                        self.navigate_index())

    def test_init_scripts_in_order_before_the_first_navigation(self):
        scripts = self.session.calls("ICoreWebView2.AddScriptToExecuteOnDocumentCreated")
        navigate = self.navigate_index()
        self.assertTrue(all(self.session.lines.index(line) < navigate for line in scripts))
        self.assertEqual(self.session.calls("ICoreWebView2.Navigate")[0]["scripts_before"],
                         len(scripts))

        def source(*parts):
            with open(os.path.join(ROOT, *parts), encoding="utf-8") as text:
                return text.read()

        def top_frame_only(text):
            return "if (window === window.top) {\n" + text + "\n}"

        expected = [
            source("frelt", "js", "page_transport.js")
            + source("frelt", "win32", "webview2", "js", "page_link.js"),
            # The core's refusal for frames, which the transport answers with.
            "Object.defineProperty(window.__FRELT_INTERNALS__ || {}, 'frameRefusal', "
            "{ value: \"the command bridge is only available to the main frame\" });",
            source("frelt", "js", "bridge.js"),
            source("frelt", "js", "opener-links.js"),
            top_frame_only(source("frelt", "js", "api.js")),
            top_frame_only(source("frelt", "js", "opener-api.js")),
        ]
        self.assertEqual([line["script"] for line in scripts], expected)

    def test_page_files_through_the_request_filter(self):
        filters = self.session.calls("ICoreWebView2.AddWebResourceRequestedFilter")
        self.assertEqual([(f["uri"], f["context"]) for f in filters], [(s.ORIGIN + "/*", 0)])
        requests = {}
        for line in self.session.events("request"):
            requests.setdefault(line["url"], line)
        for url, name, content_type in request_cases():
            if not url:
                continue
            with self.subTest(url=url):
                seen = requests[url]
                if not url.startswith(s.ORIGIN + "/"):
                    self.assertFalse(seen["intercepted"], "only the app-local origin is answered")
                    continue
                self.assertEqual(seen["answers"], 1)
                response = seen["response"]
                self.assertEqual(response["status"], 200)
                self.assertEqual(response["reason"], "OK")
                self.assertEqual(response["headers"],
                                 [["Access-Control-Allow-Origin", s.ORIGIN],
                                  ["Content-Type", content_type]])
                with open(file_of(name), "rb") as page_file:
                    data = page_file.read()
                self.assertEqual((response["body_size"], response["body_fnv1a"]),
                                 (len(data), fnv1a(data)))

    def test_a_range_request_gets_the_whole_sound(self):
        ranged = [line for line in self.session.events("request") if line["request_headers"]]
        self.assertEqual(len(ranged), 1)
        with open(file_of("tolvik-metal-pipe-falling-sound.mp3"), "rb") as sound:
            size = len(sound.read())
        self.assertEqual(ranged[0]["response"]["status"], 200)
        self.assertEqual(ranged[0]["response"]["body_size"], size)

    def test_calls_answered_once_with_the_core_texts(self):
        answers = self.session.answers()
        for number, (command, args, source, kind, payload) in enumerate(CALLS):
            with self.subTest(command=command, args=args, source=source):
                self.assertEqual(answers.get(str(number + 1)), [(kind, payload)])
        expected_ids = {str(n + 1) for n in range(len(CALLS))}
        expected_ids |= {str(9001 + n) for n in range(len(DRAG_EVENTS))}
        for call_id in ("9001", "9002", "9003", "9004"):
            self.assertEqual(len(answers.get(call_id, [])), 1, call_id)
        self.assertEqual(set(answers), expected_ids, "nothing answered that was not asked")

    def test_a_call_from_a_frame_is_refused_once_and_never_dispatched(self):
        posted = [line["data"] for line in self.session.calls("Frame.PostWebMessageAsJson")]
        self.assertEqual(posted, [FRAME_CALL_ID + "\nerror\n"
                                  "the command bridge is only available to the main frame"])
        self.assertNotIn(FRAME_CALL_ID, self.session.answers())

    def test_drops_reach_the_page_as_the_four_events(self):
        delivered = []
        for line in self.session.calls("ICoreWebView2.ExecuteScript"):
            # The core's delivery script: the message as a JSON text, then
            # the listeners that hear it.
            found = re.match(r"window\.__FRELT_INTERNALS__\.deliverEvent\((\".*\"), (\[.*\])\);$",
                             line["script"], re.S)
            if found:
                delivered.append(json.loads(json.loads(found.group(1))))
        self.assertEqual(
            [(d["event"], d["payload"]) for d in delivered],
            [("frelt://drag-enter", {"paths": [DROPPED], "position": {"x": 10, "y": 20}}),
             ("frelt://drag-over", {"position": {"x": 30, "y": 40}}),
             ("frelt://drag-drop", {"paths": [DROPPED], "position": {"x": 31, "y": 41}}),
             ("frelt://drag-enter", {"paths": [DROPPED], "position": {"x": 5, "y": 6}}),
             ("frelt://drag-leave", {})])
        # Taken and never opened: the file's address is refused as a navigation.
        self.assertEqual([d.get("effect") for d in self.session.events("drag")], [1, 1, 1, 1, 1])
        navigations = self.session.events("navigation")
        self.assertEqual([(n["url"], n["allowed"]) for n in navigations],
                         [(s.ORIGIN + "/", True),
                          ("file:///C:/users/Public/dropped.txt", False)])

    def test_a_frame_navigation_meets_the_core_rule(self):
        seen = [(n["url"], n["allowed"]) for n in self.session.events("frame-navigation")]
        self.assertEqual(seen, FRAME_NAVIGATIONS)

    def test_a_new_window_is_handled_and_nothing_opens(self):
        requests = self.session.events("new-window")
        self.assertEqual([r["url"] for r in requests], NEW_WINDOWS)
        for request in requests:
            with self.subTest(url=request["url"]):
                self.assertTrue(request["handled"])
                self.assertFalse(request["new_window_set"])
                self.assertFalse(request["runtime_opens_window"])

    def test_a_crashed_page_is_reloaded_as_the_core_says(self):
        hung, gone = self.session.events("process-failed")
        self.assertEqual((hung["kind"], gone["kind"]), (2, 1))
        reloads = [self.session.lines.index(l) for l in self.session.calls("ICoreWebView2.Reload")]
        self.assertEqual(len(reloads), 1)
        self.assertGreater(reloads[0], self.session.lines.index(gone))
        self.assertIn("ended (crashed); reloading the page", self.session.err)

    def test_the_runtime_hears_of_every_move_of_the_window(self):
        lines = self.session.lines
        starts = [n for n, line in enumerate(lines) if line.get("event") == "move"]
        self.assertEqual(len(starts), len(MOVES))
        for start, (how, x, y) in zip(starts, MOVES):
            with self.subTest(how=how, x=x, y=y):
                end = next(n for n in range(start, len(lines)) if lines[n].get("event") == "moved")
                told = [line for line in lines[start:end]
                        if line.get("call") == "Controller.NotifyParentWindowPositionChanged"]
                self.assertTrue(told, "the runtime was not told of the move")
                if how == "position":
                    # Told once the window is at its new place.
                    self.assertEqual(told[-1]["window"], [x, y])

    def test_client_area_is_800_by_600_at_100_percent(self):
        bounds = self.session.calls("Controller.put_Bounds")
        self.assertTrue(bounds)
        self.assertEqual(bounds[-1]["bounds"], [0, 0, 800, 600])
        self.assertEqual(bounds[-1]["client"], [800, 600])
        self.assertEqual(bounds[-1]["dpi"], 96)

    def test_closing_releases_controller_then_environment_and_exits_0(self):
        self.assertEqual(self.session.status, 0, self.session.err)
        close = self.session.index(lambda l: l.get("call") == "Controller.Close")
        controller = self.session.index(lambda l: l.get("event") == "released" and
                                    l["object"] == "controller")
        environment = self.session.index(lambda l: l.get("event") == "released" and
                                     l["object"] == "environment")
        self.assertIsNotNone(close)
        self.assertIsNotNone(environment, "the environment was never given back")
        self.assertLess(close, controller)
        self.assertLess(controller, environment)
        # The program returns from main: the host gives the loader library
        # back itself, once everything the runtime made is gone.
        unloaded = self.session.events("unloaded")
        self.assertEqual([(u["by"], u["shell_windows"]) for u in unloaded], [("FreeLibrary", 0)])
        self.assertEqual(unloaded[0]["alive"],
                         {"environment": 0, "controller": 0, "webview": 0})
        self.assertLess(environment, self.session.lines.index(unloaded[0]))
        closes = self.session.calls("Controller.Close")
        self.assertEqual(len(closes), 1)
        self.assertTrue(closes[0]["parent_exists"], "the window was gone before its web view")
        self.assertFalse(closes[0]["drop_target_registered"], "the drop target was left behind")

    def test_no_unimplemented_runtime_call(self):
        self.assertEqual([l for l in self.session.lines if l.get("unimplemented")], [])


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
