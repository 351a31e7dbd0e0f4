"""The web view fills the window's client area of 800 by 600 logical pixels,
at 100% and at 150% display scaling (the Wine prefix's DPI setting), as the
stand-in runtime sees the bounds the host gives it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

CASES = [
    # (dpi, physical client size)
    (96, [800, 600]),
    (144, [1200, 900]),
]


class ScalingTest(unittest.TestCase):
    def test_client_area_in_logical_pixels(self):
        # One prefix: each start of the program reads the scaling afresh.
        with s.WineSession() as wine:
            for dpi, size in CASES:
                with self.subTest(dpi=dpi):
                    self.check(wine, dpi, size)

    def check(self, wine, dpi, size):
        s.set_dpi(wine, dpi)
        run = s.run(wine, [{"step": "pump", "turns": 3}, {"step": "close"}])
        self.assertEqual(run.status, 0, run.err)
        bounds = run.calls("Controller.put_Bounds")
        self.assertTrue(bounds, "the host never placed the web view")
        last = bounds[-1]
        self.assertEqual(last["dpi"], dpi)
        self.assertEqual(last["client"], size)
        self.assertEqual(last["bounds"], [0, 0] + size)
        # The bounds at the first navigation already fill the window.
        navigate = run.index(lambda l: l.get("call") == "ICoreWebView2.Navigate")
        placed = [b for b in bounds if run.lines.index(b) < navigate]
        self.assertEqual(placed[-1]["bounds"], [0, 0] + size)


if __name__ == "__main__":
    if not s.have_wine():
        sys.exit(s.SKIP)
    unittest.main()
