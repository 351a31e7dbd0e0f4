"""The main window as the Win32 shell makes it, with the stand-in web view
runtime so that a window exists under Wine: its title, standard frame without
a menu, 800 by 600 client pixels at 100%, the context's icon in its caption,
and closing it like a user ends the program with status 0.
Environment: VORLE_EXE, STANDIN_DLL, WINDOW_TEXT_EXE, ICON_PNG."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "standin"))
import standin_session as s  # noqa: E402

WS_OVERLAPPEDWINDOW = 0x00CF0000


SMALL_ICON = 16


def rgb(*args):
    return subprocess.run(["convert", *args, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def caption_icon_difference(shot, flop=False):
    """The smallest mean difference (0-255 per channel) between the window's
    caption corner and the icon file scaled to the small-icon size over the
    caption's colour, over every placement in that corner."""
    width, height = 40, 30
    corner = rgb(shot, "-crop", "%dx%d+0+0" % (width, height), "+repage")
    # The caption's colour, beside the icon and before the title.
    background = "rgb(%d,%d,%d)" % tuple(corner[(12 * width + 4) * 3:(12 * width + 4) * 3 + 3])
    icon = rgb(os.environ["ICON_PNG"], *(["-flop"] if flop else []), "-resize",
               "%dx%d" % (SMALL_ICON, SMALL_ICON), "-background", background, "-flatten")
    best = None
    for top in range(height - SMALL_ICON):
        for left in range(width - SMALL_ICON):
            total = 0
            for y in range(SMALL_ICON):
                row = ((top + y) * width + left) * 3
                mine = corner[row:row + SMALL_ICON * 3]
                theirs = icon[y * SMALL_ICON * 3:(y + 1) * SMALL_ICON * 3]
                total += sum(abs(a - b) for a, b in zip(mine, theirs))
            mean = total / (SMALL_ICON * SMALL_ICON * 3)
            best = mean if best is None else min(best, mean)
    return best


class WindowShellTest(unittest.TestCase):
    def test_window_then_close_ends_with_0(self):
        with s.WineSession() as wine:
            # The stand-in only answers; the window stays until it is closed.
            process, _ = s.start(wine, [{"step": "pump", "turns": 3}])
            window = wine.read_window("vorle")
            self.assertIsNotNone(window, "no window titled vorle")
            frame = window["frame"]
            self.assertEqual(frame["style"] & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW,
                             "caption, system menu, sizing frame, minimise and maximise")
            self.assertFalse(frame["menu"])
            self.assertEqual(frame["client"], [800, 600])
            # The caption draws the window's small icon: the picture itself
            # matches closely, the same picture mirrored does not.
            shot = wine.screenshot("vorle", os.path.join(wine.root, "window.png"))
            self.assertLess(caption_icon_difference(shot), 20)
            self.assertGreater(caption_icon_difference(shot, flop=True), 25)
            self.assertEqual(window["others"], [], "one window on the screen")
            wine.press("alt+F4", "vorle")
            status, _, err = s.finish(process, 60)
        self.assertEqual(status, 0, err)


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
