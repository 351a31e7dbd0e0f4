"""Answers bound to their document on the Windows host: a call whose answer is
held back while the web view commits a new document (a reload, a page at
another address) is never answered into the new one, whose calls count from 1
again; without a commit in between the held answer comes. The origin of a
call is its document's, decided when it committed. Environment:
LATE_ANSWER_EXE, STANDIN_DLL."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

REMOTE = "https://elsewhere.example/"

SCENARIO = [
    # Held and released in the same document: both answered.
    s.call("1", "hold"),
    s.call("2", "release"),
    # Held, then a reload: the new document's call 1 gets its own answer only.
    s.call("1", "hold"),
    {"step": "commit"},
    s.call("1", "release"),
    # Held, then a page at another address, whose calls are judged remote.
    s.call("5", "hold"),
    {"step": "commit", "url": REMOTE},
    s.call("6", "plugin:app|version"),
    s.call("7", "release"),
    # Back at the app-local origin.
    {"step": "commit", "url": s.ORIGIN + "/"},
    s.call("8", "plugin:app|version"),
    {"step": "pump", "turns": 3},
    {"step": "close"},
]


class LateAnswerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with s.WineSession() as wine:
            cls.session = s.run(wine, SCENARIO, program=os.environ["LATE_ANSWER_EXE"])

    def test_answers_reach_only_the_document_that_asked(self):
        run = self.session
        self.assertEqual(run.status, 0, run.err)
        posted = [line["data"] for line in run.calls("ICoreWebView2.PostWebMessageAsJson")]
        self.assertEqual(posted, [
            '1\nreply\n"released"',
            "2\nreply\nnull",
            "1\nreply\nnull",
            "6\nerror\nCommand plugin:app|version not allowed by ACL",
            "7\nreply\nnull",
            '8\nreply\n"0.1.0"',
        ])
        self.assertEqual([line["url"] for line in run.events("commit")],
                         [s.ORIGIN + "/", REMOTE, s.ORIGIN + "/"])


if __name__ == "__main__":
    unittest.main()
