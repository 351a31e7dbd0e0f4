"""vorle's clangs and the sound server: a server that is killed and started
again, and a desktop without one."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import vorle_window_test  # noqa: E402
from vorle_window_test import DesktopTestCase  # noqa: E402


def heard_clang(desk, run, x):
    """Drops a pipe at (x, 450) while recording; whether its landing was heard."""
    path = os.path.join(desk.root, f"rec-{time.monotonic_ns()}.raw")
    recorder = desk.record(path)
    time.sleep(0.5)
    run.click(x, 450)
    time.sleep(2.0)
    recorder.terminate()
    recorder.wait(timeout=5)
    return desktop.onset(desktop.samples_of(path)) is not None


class RestartedServerTest(DesktopTestCase):
    def test_clangs_sound_again_once_the_server_is_back(self):
        # Whether a clang still sounds when the server goes, and whether one
        # is dropped while it is away (else the first clang after the return
        # is the first to find the old connection dead).
        for sounding_at_the_kill, clang_while_away in ((False, True), (True, True), (False, False)):
            with self.subTest(sounding_at_the_kill=sounding_at_the_kill,
                              clang_while_away=clang_while_away):
                run = self.start()
                self.assertTrue(heard_clang(self.desk, run, 100), "no clang before the restart")
                if not sounding_at_the_kill:
                    time.sleep(3)  # the clang has ended
                self.desk.stop_pulse()
                if clang_while_away:
                    run.click(200, 450)  # a clang with no server at all
                time.sleep(1.5)
                self.desk.start_pulse()
                heard = [heard_clang(self.desk, run, x) for x in (300, 400, 500, 600)]
                # The page connects afresh once the server is back, before the
                # next clang: the first one sounds too.
                self.assertEqual(heard, [True, True, True, True])
                self.assertEqual(run.close_with_keyboard(), 0)


class NoServerTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(audio=False)

    def test_clangs_without_a_server_print_nothing_and_the_page_works(self):
        run = self.start()
        for x in (100, 300, 500, 700):
            run.click(x, 450)
            time.sleep(0.6)
        time.sleep(1.5)
        self.assertTrue(run.has_pipe())
        run.right_click(400, 300)
        run.wait_until(run.is_white, "a right click did not clear the page")
        run.click(400, 450)
        run.wait_until(run.has_pipe, "no pipe after the clear")
        time.sleep(1.5)
        lines = run.stderr().splitlines()
        self.assertLessEqual(len(lines), 1, "\n".join(lines[:20]))
        self.assertEqual(run.close_with_keyboard(), 0)


if __name__ == "__main__":
    vorle_window_test.main()
