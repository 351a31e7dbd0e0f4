"""Runs vorle.exe under Wine against the recording stand-in for the web view
runtime's loader, and hands back what the stand-in recorded.

The stand-in (WebView2Loader.dll, built from this folder for the tests only)
writes one JSON object per line for every call the host makes and plays a
scenario of steps (requests, web messages, drags, navigations, close) against
the host once it navigates. Environment: VORLE_EXE, STANDIN_DLL and the Wine
session's own (WINDOW_TEXT_EXE).
"""

import contextlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from wine_session import SKIP, WineSession, finish, have_wine  # noqa: E402,F401

ORIGIN = "http://main.localhost"
# What the host passes the runtime unless a window says otherwise.
BROWSER_ARGUMENTS = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
                     "--autoplay-policy=no-user-gesture-required")


def set_dpi(wine, dpi):
    """The prefix's display scaling (96 is 100%, 144 is 150%)."""
    wine.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
              "REG_DWORD", "/d", str(dpi), "/f")


class Run:
    """One start of vorle.exe: its status, its streams and the stand-in's record."""

    def __init__(self, status, out, err, lines):
        self.status = status
        self.out = out
        self.err = err
        self.lines = lines

    def calls(self, name):
        return [line for line in self.lines if line.get("call") == name]

    def events(self, name):
        return [line for line in self.lines if line.get("event") == name]

    def index(self, predicate):
        for position, line in enumerate(self.lines):
            if predicate(line):
                return position
        return None

    def answers(self):
        """Posted answers by call id, each as (kind, payload)."""
        found = {}
        for line in self.calls("ICoreWebView2.PostWebMessageAsJson"):
            call_id, kind, payload = line["data"].split("\n", 2)
            found.setdefault(call_id, []).append((kind, payload))
        return found


def start(wine, steps, loader=True, runtime=True, fail=None, program=None):
    """Starts `program` (vorle.exe unless given) from a folder of its own, with
    the stand-in beside it when `loader`; returns the process and the path of
    the stand-in's record, which holds this start's calls only. `fail` names
    the step of creation the stand-in refuses (STANDIN_FAIL)."""
    program = program or os.environ["VORLE_EXE"]
    app = os.path.join(wine.root, "app")
    os.makedirs(app, exist_ok=True)
    log = os.path.join(wine.root, "standin.jsonl")
    dll = os.path.join(app, "WebView2Loader.dll")
    # What an earlier start in the session left behind.
    for stale in (log, dll):
        with contextlib.suppress(FileNotFoundError):
            os.remove(stale)
    shutil.copy(program, app)
    if loader:
        shutil.copy(os.environ["STANDIN_DLL"], dll)
    script = os.path.join(wine.root, "steps.jsonl")
    with open(script, "w", encoding="utf-8") as out:
        for step in steps:
            out.write(json.dumps(step) + "\n")
    wine.env["STANDIN_LOG"] = wine.windows_path(log)
    wine.env["STANDIN_SCRIPT"] = wine.windows_path(script)
    wine.env["STANDIN_RUNTIME"] = "installed" if runtime else "absent"
    wine.env["STANDIN_FAIL"] = fail or ""
    return wine.start(os.path.join(app, os.path.basename(program))), log


def read_record(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines if line.strip()]


def run(wine, steps, timeout=90, **options):
    """Runs a scenario to its end (the last step should close the window);
    `options` are start()'s."""
    process, log = start(wine, steps, **options)
    status, out, err = finish(process, timeout)
    return Run(status, out, err, read_record(log))


def call(call_id, command, args=None, source=None):
    """A step that posts one command call the way the page's transport does."""
    message = json.dumps({"cmd": command, "args": {} if args is None else args})
    step = {"step": "message", "text": "%s\n%s" % (call_id, message)}
    if source is not None:
        step["source"] = source
    return step
