"""A long run of clangs on vorle's own page in a real window with audio: more
clangs than the audio server has streams (256), spread over 40 seconds (at
most about 24 of the three-second clangs sounding at once, below the page's
bound of 32), and every one that starts sounds."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import sound_scenario  # noqa: E402

PROBE = os.environ.get("SOUND_PROBE_BIN", "")


class ManySoundsTest(unittest.TestCase):
    def test_every_clang_of_a_long_run_sounds(self):
        report = sound_scenario.run(PROBE, "session:300:40", timeout=240)
        progress = report.pop("progress", [])
        summary = f"{report}; last progress {progress[-3:]}"
        # More clangs than the audio server has streams (the page may skip a
        # few beyond its bound of clones sounding at once)...
        self.assertGreater(report["clangs"], 256, summary)
        # ...and every clang that started was heard.
        self.assertEqual(report["failed"], 0, summary)
        self.assertEqual(report["sounded"], report["clangs"], summary)
        # Ended clangs give their audio streams back.
        self.assertLess(report["audio_streams_left"], 16, summary)


if __name__ == "__main__":
    desktop.run_tests(SOUND_PROBE_BIN=PROBE)
