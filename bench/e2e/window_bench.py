"""Window benchmarks, each a ratio against a bare WebKitGTK program measured in
the same run:
  start to first painted frame   vorle / floor        (goal: at most 1.15)
  host process RSS               vorle / floor        (goal: at most 1.1)
  sequential greet round trips   floor echo / host    (goal: at most 1.2 times slower)
  stripped executable size       vorle                (goal: under 1 MB)
"""

import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402


class Screen:
    """Reads single pixels of the root window, fast enough to poll each millisecond."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open " + display)
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        z_pixmap = 2
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, z_pixmap)
        if not image:
            return 0
        value = self.x11.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x11.XDestroyImage(image)
        return value

    def close(self):
        self.x11.XCloseDisplay(self.display)


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def first_frame(desk, argv, settle=3.0):
    """Seconds from start until the window's centre shows the page's white, and
    the host process's RSS once the page has settled."""
    screen = Screen(desk.display)
    try:
        # Without a window manager the window maps at the top-left corner.
        started = time.monotonic()
        process = desk.spawn(argv)
        painted = None
        while time.monotonic() - started < 30:
            if screen.pixel(400, 300) == 0xFFFFFF:
                painted = time.monotonic() - started
                break
            time.sleep(0.001)
        if painted is None:
            raise RuntimeError(f"{argv[0]} painted nothing white within 30 s")
        time.sleep(settle)
        rss = rss_kib(process.pid)
        process.terminate()
        process.wait(timeout=10)
        return painted, rss
    finally:
        screen.close()


def startup_and_memory(args, runs):
    """Median first frame (s) and RSS (KiB) of each program, measured in turn."""
    root = os.path.join(HERE, "..", "..")
    programs = {
        "vorle": [args.vorle],
        "floor": [args.floor, "page"],
        # The shell with a small page of its own.
        "host": [args.host],
        # vorle's document (its script inlined) shown by the floor from memory.
        "floor_vorle_page": [args.floor, "file", os.path.join(root, "src", "index.html"),
                             os.path.join(root, "node_modules", "matter-js", "build",
                                          "matter.min.js")],
    }
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    with desktop.Desktop(audio=True, window_manager=False) as desk:
        # One run of each to warm the caches, not counted.
        for argv in programs.values():
            first_frame(desk, argv, settle=0.5)
        for _ in range(runs):
            for name, argv in programs.items():
                t, kib = first_frame(desk, argv)
                times[name].append(t)
                rss[name].append(kib)
    return ({name: statistics.median(v) for name, v in times.items()},
            {name: statistics.median(v) for name, v in rss.items()})


def round_trips(args, rounds, runs):
    host_rates, floor_rates = [], []
    with desktop.Desktop(audio=False) as desk:
        for _ in range(runs):
            out = os.path.join(desk.root, f"floor-{time.monotonic_ns()}.out")
            floor = desk.spawn([args.floor, "echo", str(rounds)], stdout=out)
            floor.wait(timeout=120)
            with open(out) as f:
                floor_rates.append(float(f.read().split()[1]))

            harness = host_bridge_test.Harness()
            try:
                desk.env["FRELT_E2E_HARNESS"] = harness.url
                desk.env["FRELT_E2E_BENCH_ROUNDS"] = str(rounds)
                host = desk.spawn([args.host])
                report = harness.wait_for(["bench"], timeout=120)["bench"]
                host_rates.append(report["round_trips_per_second"])
                host.terminate()
                host.wait(timeout=10)
            finally:
                harness.close()
    return statistics.median(host_rates), statistics.median(floor_rates)


def stripped_size(path):
    with tempfile.TemporaryDirectory() as folder:
        stripped = os.path.join(folder, "stripped")
        subprocess.run(["strip", "-o", stripped, path], check=True)
        return os.path.getsize(stripped)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vorle", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=2000)
    args = parser.parse_args()
    missing = desktop.missing_tools(["strip"])
    if missing:
        print("e2e_window_bench: skipped, not installed: " + ", ".join(missing))
        return 0

    times, rss = startup_and_memory(args, args.runs)
    floor_t, floor_rss = times["floor"], rss["floor"]
    print(f"first frame      vorle {times['vorle'] * 1000:7.1f} ms   floor {floor_t * 1000:7.1f} ms   "
          f"ratio {times['vorle'] / floor_t:.3f}  (goal <= 1.15)")
    print(f"  the same page from memory in the floor {times['floor_vorle_page'] * 1000:.1f} ms "
          f"(ratio {times['floor_vorle_page'] / floor_t:.3f}); the shell with a small page "
          f"{times['host'] * 1000:.1f} ms (ratio {times['host'] / floor_t:.3f})")
    print(f"host RSS         vorle {rss['vorle'] / 1024:7.1f} MiB  floor {floor_rss / 1024:7.1f} MiB  "
          f"ratio {rss['vorle'] / floor_rss:.3f}  (goal <= 1.10)")
    host_rate, floor_rate = round_trips(args, args.rounds, max(3, args.runs // 2))
    print(f"round trips/s    greet {host_rate:9.0f}    echo  {floor_rate:9.0f}    "
          f"slowdown {floor_rate / host_rate:.3f}  (goal <= 1.20)")
    size = stripped_size(args.vorle)
    print(f"stripped vorle   {size} bytes  ({size / 1_000_000:.3f} MB, goal < 1 MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
