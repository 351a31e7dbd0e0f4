"""Frame rate as the X screen shows it: vorle, the bare WebKitGTK host drawing
vorle's page without compositing (F2nc, how vorle draws where the machine has
no GPU), the same without the page's sound element (F2nc-silent: no clang
plays, so the gap to F2nc is what the clangs cost) and headed Chromium on the
same page, in rounds that alternate the programs. Each program runs alone on
an 800x600 screen with no window manager, so its page fills the same 800x600
viewport. Pipes are dropped with real (XTest) left clicks, N over one second
as the page benchmark does; after two seconds of falling, frames are counted
for a while by frame_watch (a frame is a change of the window's pixels) while
more pipes keep dropping at a steady pace (a pile at rest falls asleep and
shows no new frames, which says nothing about a busy scene), then a right
click clears the world.

Per pipe count: frames per second and the longest gap between two frames,
medians over the rounds, and vorle's per-round ratios to each floor as
median [min-max].  Goals: vorle >= headed Chromium; no gap over 70 ms.
"""

import argparse
import ctypes
import http.server
import json
import os
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop  # noqa: E402

MATTER = os.path.join(ROOT, "node_modules", "matter-js", "build", "matter.min.js")
COUNTS = (50, 100, 150, 300, 500)


class Pointer:
    """Real button presses through XTest, as a user's mouse makes them."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open " + display)

    def click(self, x, y, button=1):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XFlush(self.display)

    def right_click(self, x, y):
        # The page sees a context menu only with a pause between press and release.
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 3, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.display, 3, 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class Stream:
    """Pipes dropped at a steady pace while frames are counted, so that the
    scene keeps moving: a pile at rest sleeps and shows no new frames, which
    says nothing about how smoothly a busy one is drawn."""

    def __init__(self, pointer, per_second):
        self.pointer = pointer
        self.pause = 1 / per_second
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        index = 0
        while not self.done.wait(self.pause):
            self.pointer.click(100 + (index * 131) % 600, 40)
            index += 1

    def stop(self):
        self.done.set()
        self.thread.join()


def drop_points(count, width=800, height=600):
    """The page benchmark's spread: the upper half, overlapping."""
    return [(80 + (i * 97) % (width - 160), 30 + (i * 37) % (height // 2)) for i in range(count)]


class Files:
    """vorle's page with the engine beside it, served over loopback HTTP for Chromium."""

    def __init__(self, page):
        self.folder = tempfile.mkdtemp(prefix="frame-bench-")
        for name in os.listdir(page):
            path = os.path.join(page, name)
            if os.path.isfile(path):
                shutil.copy(path, self.folder)
        shutil.copy(MATTER, self.folder)
        folder = self.folder

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, *args):
                pass

        # The same page without its sound element (so without any clang): what
        # the clangs' media pipelines cost the frames.
        self.silent = os.path.join(self.folder, "silent")
        os.mkdir(self.silent)
        for name in os.listdir(self.folder):
            if os.path.isfile(os.path.join(self.folder, name)):
                shutil.copy(os.path.join(self.folder, name), self.silent)
        index = os.path.join(self.silent, "index.html")
        with open(index, encoding="utf-8") as f:
            lines = [line for line in f if '<audio id="pipeSound"' not in line]
        with open(index, "w", encoding="utf-8") as f:
            f.writelines(lines)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


def programs(args, files, profile):
    return {
        "vorle": ({}, [args.vorle], "^vorle$"),
        "F2nc": ({"WEBKIT_DISABLE_COMPOSITING_MODE": "1"},
                 [args.floor, "serve", args.page, MATTER], "^webkit-floor$"),
        "F2nc-silent": ({"WEBKIT_DISABLE_COMPOSITING_MODE": "1"},
                        [args.floor, "serve", files.silent, MATTER], "^webkit-floor$"),
        # The same host composited (through software GL where there is no GPU).
        "F2": ({}, [args.floor, "serve", args.page, MATTER], "^webkit-floor$"),
        # Full screen is the 800x600 viewport; the sandbox refuses to run as root.
        "Chromium": ({}, [args.chromium, "--kiosk", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                          "--password-store=basic", "--autoplay-policy=no-user-gesture-required",
                          f"--user-data-dir={profile}", files.url], "Pelmora"),
    }


def run_program(desk, args, env, argv, title):
    """One program's run over every pipe count: {count: frame_watch's report}."""
    pointer = Pointer(desk.display)
    process = desk.spawn(argv, extra_env=env)
    try:
        window = desk.xdotool("search", "--sync", "--onlyvisible", "--name", title,
                              timeout=60).split()[0]
        time.sleep(args.settle)
        figures = {}
        for count in args.counts:
            points = drop_points(count)
            per_tick = -(-count // 20)
            for start in range(0, count, per_tick):
                for x, y in points[start:start + per_tick]:
                    pointer.click(x, y)
                time.sleep(0.05)
            time.sleep(2)
            stream = Stream(pointer, args.stream) if args.stream > 0 else None
            try:
                out = subprocess.run([args.frame_watch, window, str(args.seconds)], env=desk.env,
                                     capture_output=True, text=True, timeout=args.seconds + 30)
            finally:
                if stream:
                    stream.stop()
            if out.returncode != 0:
                raise RuntimeError("frame_watch: " + out.stderr.strip())
            figures[count] = json.loads(out.stdout)
            pointer.right_click(400, 300)
            time.sleep(1.5)
        return figures
    finally:
        pointer.close()
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()


def spread(values):
    return f"{statistics.median(values):.2f} [{min(values):.2f}-{max(values):.2f}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vorle", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--frame-watch", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--seconds", type=float, default=5, help="frames counted per pipe count")
    parser.add_argument("--settle", type=float, default=3, help="seconds from the window to the first drop")
    parser.add_argument("--stream", type=float, default=10,
                        help="pipes a second dropped while frames are counted (0: none)")
    parser.add_argument("--counts", default=",".join(map(str, COUNTS)))
    parser.add_argument("--only", default="vorle,F2nc,F2nc-silent,Chromium")
    parser.add_argument("--page", default=os.path.join(ROOT, "src"),
                        help="the page folder the floors show (vorle shows its own, built in)")
    args = parser.parse_args()
    args.counts = [int(c) for c in args.counts.split(",")]
    missing = desktop.missing_tools()
    if missing or not os.path.exists(args.chromium):
        print("e2e_frame_bench: skipped, not installed: " + ", ".join(missing or [args.chromium]))
        return 0

    names = args.only.split(",")
    figures = {(name, n): [] for name in names for n in args.counts}
    loads = []
    files = Files(args.page)
    try:
        for index in range(args.rounds):
            order = names if index % 2 == 0 else list(reversed(names))
            loads.append(os.getloadavg()[0])
            for name in order:
                with desktop.Desktop(width=800, height=600, window_manager=False) as desk:
                    env, argv, title = programs(args, files, os.path.join(desk.root, "chromium"))[name]
                    for count, report in run_program(desk, args, env, argv, title).items():
                        figures[(name, count)].append(report)
            print(f"  round {index + 1} of {args.rounds} done", file=sys.stderr, flush=True)
    finally:
        files.close()

    print(f"frames on screen per second, 800x600, pipes dropped by clicks (median of {args.rounds} "
          f"alternating rounds, {args.seconds:.0f} s each, load {statistics.median(loads):.1f}; "
          "goal: vorle >= Chromium, no gap over 70 ms)")
    for n in args.counts:
        line = f"  {n:3} pipes  fps"
        for name in names:
            line += f"  {name} {statistics.median(r['fps'] for r in figures[(name, n)]):5.1f}"
        line += "   longest gap ms"
        for name in names:
            line += f"  {name} {statistics.median(r['max_gap_ms'] for r in figures[(name, n)]):5.0f}"
        print(line)
        if "vorle" in names:
            ratios = []
            for floor in (f for f in names if f != "vorle"):
                per_round = [a["fps"] / b["fps"] for a, b in
                             zip(figures[("vorle", n)], figures[(floor, n)]) if b["fps"] > 0]
                if per_round:
                    ratios.append(f"vorle/{floor} {spread(per_round)}")
            gaps = [r["max_gap_ms"] for r in figures[("vorle", n)]]
            print("             " + "   ".join(ratios) +
                  f"   vorle's longest gap {min(gaps):.0f}-{max(gaps):.0f} ms", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
