"""Closing vorle's window prints no GLib warning or critical of the program's
own, with pipes and without, with a sound server and without, close after
close. (What the web content process prints about its media-player
registration on the session bus, and a timer assertion of its own seen now
and then without a sound server on a loaded machine, are WebKit's and not
counted: no code of the shell runs in that process.)"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import vorle_window_test  # noqa: E402
from vorle_window_test import DesktopTestCase  # noqa: E402

# What GLib and the libraries on it print for a warning or a critical.
GLIB_COMPLAINT = re.compile(r"-?(WARNING|CRITICAL) \*\*|\bassertion\b")
# WebKit's web content process on its media-player registration, which no
# setting of WebKit 2.50 turns off: about MPRIS, or about the bus name it
# holds for it (org.mpris.MediaPlayer2...), which it fails to release when
# the bus goes away first at the close.
WEB_PROCESS_MEDIA_PLAYER = re.compile(r"^(\*\* )?\(WebKitWebProcess:\d+\).*\b(MPRIS|org\.mpris\.)")
# WebKit's web content process on one of its own timers, now and then when
# media elements fail for want of a sound server on a loaded machine.
WEB_PROCESS_TIMER = re.compile(r"^\(WebKitWebProcess:\d+\): GLib-CRITICAL .*\bg_timer_continue\b")


def drop_pipes(run, count):
    """Drops pipes along the floor, each landing with a clang."""
    for i in range(count):
        run.click(60 + (i * 97) % 680, 420 + (i % 3) * 40)
        time.sleep(0.05)


class CloseCase:
    """Closes the window several times, each after a different amount of play,
    and reads what each run printed."""

    def close_after(self, pipes, wait):
        run = self.start()
        if pipes:
            drop_pipes(run, pipes)
            run.wait_until(run.has_pipe, "no pipe showed")
        time.sleep(wait)
        status = run.close_with_keyboard()
        return status, [line for line in run.stderr().splitlines()
                        if GLIB_COMPLAINT.search(line)
                        and not WEB_PROCESS_MEDIA_PLAYER.search(line)
                        and not WEB_PROCESS_TIMER.search(line)]

    def test_closing_prints_no_warnings(self):
        # No pipes; pipes still sounding at the close; pipes that came to rest.
        for pipes, wait in ((0, 0.5), (40, 0.2), (12, 3.0), (0, 0.5)):
            with self.subTest(pipes=pipes, wait=wait):
                status, complaints = self.close_after(pipes, wait)
                self.assertEqual(status, 0)
                self.assertEqual(complaints, [])


class CloseWithSoundServerTest(CloseCase, DesktopTestCase):
    pass


class CloseWithoutSoundServerTest(CloseCase, DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(audio=False)


if __name__ == "__main__":
    vorle_window_test.main()
