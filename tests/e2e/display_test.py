"""vorle on the displays and desktops people have: a scaled display, the
desktop's text scaling, and select-all and drags in the real window."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import vorle_window_test  # noqa: E402
from vorle_window_test import WIDTH, HEIGHT, DesktopTestCase, grey_rows  # noqa: E402


def red_of(data, width, x, y):
    return data[(y * width + x) * 3]


def pipe_box(width, height, data):
    """The smallest box around every pixel darker than near-white."""
    xs, ys = [], []
    for y in range(height):
        row = data[y * width * 3:(y + 1) * width * 3]
        dark = [x for x in range(width) if row[x * 3] < 240]
        if dark:
            xs += [dark[0], dark[-1]]
            ys.append(y)
    return (min(xs), max(xs), min(ys), max(ys)) if ys else None


def resting(run, height):
    """True once a pipe lies on the bottom edge and nothing else is drawn."""
    rows = grey_rows(*run.pixels())
    return sum(rows[height - 30 * height // HEIGHT:]) > 500 and sum(rows[:height - 60 * height // HEIGHT]) == 0


class DisplayTest(DesktopTestCase):
    def landed_width(self, run):
        width, height, data = run.pixels()
        rows = grey_rows(width, height, data)
        return max(rows[HEIGHT - 30:]) if sum(rows[:HEIGHT - 60]) == 0 else 0

    def test_text_scaling_does_not_zoom_the_page(self):
        # The desktop's "large text" at 150 %: the page keeps one CSS pixel
        # per logical pixel, so a pipe is 141 pixels long and lands on the
        # window's bottom edge.
        run = self.start(extra_env={"GDK_DPI_SCALE": "1.5"})
        self.assertEqual(self.desk.geometry(run.window)[2:], (WIDTH, HEIGHT))
        run.click(400, 150)
        run.wait_until(lambda: self.landed_width(run) > 100, "no pipe came to rest")
        time.sleep(0.5)
        self.assertTrue(110 < self.landed_width(run) <= 141, self.landed_width(run))
        rows = grey_rows(*run.pixels())
        self.assertGreaterEqual(max(y for y, n in enumerate(rows) if n), HEIGHT - 3)
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_select_all_and_drags_select_nothing(self):
        run = self.start()
        self.desk.xdotool("windowactivate", "--sync", run.window)
        self.desk.xdotool("key", "--clearmodifiers", "ctrl+a")
        time.sleep(0.5)
        self.assertTrue(run.is_white(), "select-all tinted the page")
        # Double and triple clicks and a drag drop pipes and select nothing.
        self.desk.xdotool("mousemove", "--window", run.window, 200, 100, "click", "--repeat", "2",
                          "--delay", "80", "1")
        self.desk.xdotool("mousemove", "--window", run.window, 600, 100, "click", "--repeat", "3",
                          "--delay", "80", "1")
        self.desk.xdotool("mousemove", "--window", run.window, 400, 200, "mousedown", "1")
        for x, y in ((420, 220), (500, 300), (600, 400)):
            self.desk.xdotool("mousemove", "--window", run.window, x, y)
            time.sleep(0.05)
        self.desk.xdotool("mouseup", "1")
        self.desk.xdotool("key", "--clearmodifiers", "ctrl+a")
        time.sleep(0.3)
        windows = self.desk.windows_named(".*")
        # A right click still clears, and leaves nothing tinted behind.
        run.right_click(400, 300)
        run.wait_until(run.is_white, "the right click did not leave a white page")
        time.sleep(0.5)
        width, height, data = run.pixels()
        self.assertTrue(all(value == 255 for value in data), "something is still drawn or tinted")
        self.assertEqual(self.desk.windows_named(".*"), windows, "a menu opened")
        self.assertEqual(run.close_with_keyboard(), 0)


class ScaledDisplayTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop(width=2000, height=1400)

    def test_the_canvas_is_sharp_at_twice_the_scale(self):
        run = self.start(extra_env={"GDK_SCALE": "2"})
        x, y, width, height = self.desk.geometry(run.window)
        self.assertEqual((width, height), (2 * WIDTH, 2 * HEIGHT))
        # Window pixels: the pointer lands at CSS pixel (400, 150).
        self.desk.xdotool("mousemove", "--window", run.window, 800, 300, "click", "1")
        run.wait_until(lambda: resting(run, height), "no pipe came to rest on the bottom edge")
        time.sleep(0.5)
        width, height, data = run.pixels()
        x0, x1, y0, y1 = pipe_box(width, height, data)
        # 141 by 18 CSS pixels over twice as many device pixels.
        self.assertTrue(2 * 120 < x1 - x0 + 1 <= 2 * 141 + 2, (x0, x1))
        # A canvas of CSS pixels stretched over the device pixels leaves a
        # wide faint fringe around the sprite (about 1.2 fringe pixels per
        # pixel of the box's outline); drawn at device resolution it leaves
        # less than half of that.
        fringe = sum(1 for yy in range(max(0, y0 - 4), min(height, y1 + 5))
                     for xx in range(max(0, x0 - 4), min(width, x1 + 5))
                     if 240 <= red_of(data, width, xx, yy) <= 254)
        outline = 2 * ((x1 - x0) + (y1 - y0))
        print(f"fringe pixels {fringe} around an outline of {outline}", file=sys.stderr)
        self.assertLess(fringe, 0.8 * outline, "the sprite's edges are soft")
        shot = os.environ.get("E2E_SCREENSHOT")
        if shot:
            self.desk.screenshot(run.window, shot)
        self.assertEqual(run.close_with_keyboard(), 0)


if __name__ == "__main__":
    vorle_window_test.main()
