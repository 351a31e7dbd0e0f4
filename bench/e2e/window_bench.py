"""Window benchmarks: vorle against bare WebKitGTK programs measured in the
same run, in rounds that alternate the programs (each ratio is the median of
the per-round ratios). The floors:
  F0   webkit_floor with a blank white page
  F2   webkit_floor serving vorle's own page, script, sprite and sound from
       memory over a bare loopback HTTP server (F2nc: the same drawing without
       compositing, as vorle does where the machine has no GPU)
  Chromium   headless Chromium on vorle's page (frame rate only)
Figures, each with the machine's load average while it was measured:
  idle CPU, all processes, empty page and a settled pile   (goal: <= 10 % of a core)
  start to first painted frame                              (goal: vorle / F2 <= 1.0)
  PSS summed over all processes at start                    (goal: vorle / F0 <= 1.1)
    and after many pipes, a clear and a minute idle         (goal: within 10 % of the start)
  frame rate with 300 and 500 pipes                         (goal: >= headless Chromium)
    with each frame's time split into the engine's step, the page's drawing and the rest
  sequential greet round trips, and the stripped executable's size
"""

import argparse
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, HERE)
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402
import processes  # noqa: E402
import sound_scenario  # noqa: E402

MATTER = os.path.join(ROOT, "node_modules", "matter-js", "build", "matter.min.js")
FPS_PROBE = os.path.join(ROOT, "bench", "page", "fps_probe.js")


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


class Run:
    """One program on the desktop, from its start to its first painted frame
    (the window's centre shows the page's white; without a window manager the
    window maps at the top-left corner of the screen)."""

    def __init__(self, desk, argv, **kwargs):
        self.desk = desk
        if argv and isinstance(argv[0], dict):
            kwargs["extra_env"], argv = argv[0], argv[1:]
        screen = Screen(desk.display)
        try:
            started = time.monotonic()
            self.process = desk.spawn(argv, **kwargs)
            self.first_frame = None
            while time.monotonic() - started < 30:
                if screen.pixel(400, 300) == 0xFFFFFF:
                    self.first_frame = time.monotonic() - started
                    break
                time.sleep(0.001)
        finally:
            screen.close()
        if self.first_frame is None:
            self.stop()
            raise RuntimeError(f"{argv[0]} painted nothing white within 30 s")

    def pss_kib(self, field="Pss"):
        return processes.pss_kib(processes.tree(self.process.pid), field)

    def cpu_over(self, seconds):
        window = processes.CpuWindow(self.process.pid, time.monotonic)
        window.start()
        time.sleep(seconds)
        return window.stop()

    def click(self, points, button=1):
        args = []
        for x, y in points:
            args += ["mousemove", x, y, "click", button]
        self.desk.xdotool(*args, timeout=120)

    def clear(self):
        # A plain "click 3" raised no contextmenu in the page; press and release do.
        self.desk.xdotool("mousemove", 400, 300, "mousedown", 3)
        time.sleep(0.05)
        self.desk.xdotool("mouseup", 3)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def programs(args):
    return {
        "vorle": [args.vorle],
        "F0": [args.floor, "page"],
        "F2": [args.floor, "serve", os.path.join(ROOT, "src"), MATTER],
    }


def alternating(names, rounds):
    """Round by round, the programs in turn, the order reversed every other round."""
    for index in range(rounds):
        yield index, (names if index % 2 == 0 else list(reversed(names)))


def median_ratio(values, top, bottom):
    return statistics.median(a / b for a, b in zip(values[top], values[bottom]))


def brick_pile(count, width=800, height=600):
    """Where to click for a pile that stands from the start: rows of pipes
    touching the ground and one another, every other row shifted."""
    per_row = (width - 60) // 145
    points = []
    for i in range(count):
        row, col = divmod(i, per_row)
        points.append((30 + 72 + col * 145 + (row % 2) * 20, round(height - 9 - row * 18.2)))
    return points


def scattered(count, width=800, height=600):
    return [(80 + (i * 97) % (width - 160), 30 + (i * 37) % (height // 2)) for i in range(count)]


# -- figures -------------------------------------------------------------------


def start_figures(desk, args, rounds):
    """First frame (s) and PSS at start (KiB) of each program, per round. Where
    the machine has no GPU vorle draws without compositing, so F2 is measured
    that way as well (F2nc): the shell's own share of the start."""
    argvs = programs(args)
    argvs["F2nc"] = [{"WEBKIT_DISABLE_COMPOSITING_MODE": "1"}] + argvs["F2"]
    names = list(argvs)
    frames = {name: [] for name in names}
    pss = {name: [] for name in names}
    loads = []
    for argv in argvs.values():  # warm the caches, not counted
        Run(desk, argv).stop()
    for _, order in alternating(names, rounds):
        loads.append(os.getloadavg()[0])
        for name in order:
            run = Run(desk, argvs[name])
            time.sleep(args.settle)
            frames[name].append(run.first_frame)
            pss[name].append(run.pss_kib())
            run.stop()
    return frames, pss, statistics.median(loads)


def idle_figures(desk, args, rounds, seconds):
    """Share of a core used by each program with nothing moving: an empty page,
    and a settled pile (vorle and F2, whose page has pipes)."""
    argvs = programs(args)
    empty = {name: [] for name in argvs}
    pile = {name: [] for name in ("vorle", "F2")}
    loads = []
    for _, order in alternating(list(argvs), rounds):
        loads.append(os.getloadavg()[0])
        for name in order:
            run = Run(desk, argvs[name])
            time.sleep(3)
            empty[name].append(run.cpu_over(seconds))
            if name in pile:
                run.click(brick_pile(args.pile))
                time.sleep(args.pile_settle)
                pile[name].append(run.cpu_over(seconds))
            run.stop()
    return empty, pile, statistics.median(loads)


def memory_after_clear(desk, args, rounds):
    """PSS at start, after many pipes, and after a clear plus a minute idle."""
    argvs = {name: programs(args)[name] for name in ("vorle", "F2")}
    figures = {name: [] for name in argvs}
    loads = []
    for _, order in alternating(list(argvs), rounds):
        loads.append(os.getloadavg()[0])
        for name in order:
            run = Run(desk, argvs[name])
            time.sleep(args.settle)
            start = (run.pss_kib(), run.pss_kib("Pss_Anon"))
            run.click(scattered(args.clicks))
            time.sleep(10)
            full = (run.pss_kib(), run.pss_kib("Pss_Anon"))
            run.clear()
            time.sleep(args.idle_after_clear)
            after = (run.pss_kib(), run.pss_kib("Pss_Anon"))
            figures[name].append(start + full + after)
            run.stop()
    return figures, statistics.median(loads)


def fps_floor(args, count):
    """F2 with the frame-rate probe, on a desktop like the sound probe's."""
    with desktop.Desktop() as desk:
        return _fps_floor(desk, args, count)


def _fps_floor(desk, args, count):
    script = open(FPS_PROBE).read() + (
        "\ndocument.addEventListener('DOMContentLoaded', () => setTimeout(async () => {"
        f" const result = await window.__fpsRun({count});"
        " window.webkit.messageHandlers.report.postMessage(JSON.stringify(result));"
        " }, 1000));\n")
    probe = os.path.join(desk.root, "fps_probe.js")
    with open(probe, "w") as f:
        f.write(script)
    out = os.path.join(desk.root, f"floor-fps-{time.monotonic_ns()}.out")
    process = desk.spawn(programs(args)["F2"] + [probe], stdout=out)
    return processes.first_report(process, out, "frame rate")


def fps_figures(args, rounds):
    counts = (300, 500)
    names = ["vorle", "F2", "Chromium"]
    figures = {(name, n): [] for name in names for n in counts}
    loads = []
    node = shutil.which("node")
    for _, order in alternating(names, rounds):
        loads.append(os.getloadavg()[0])
        for name in order:
            for n in counts:
                if name == "vorle":
                    # vorle's page with the frame-rate probe ahead of it.
                    report = sound_scenario.run(args.sound_probe, f"fps:{n}", 120)
                    figures[(name, n)].append(report)
                elif name == "F2":
                    figures[(name, n)].append(fps_floor(args, n))
                elif node:
                    out = subprocess.run([node, os.path.join(ROOT, "bench", "page", "fps.mjs"), str(n)],
                                         capture_output=True, text=True, timeout=180, cwd=ROOT,
                                         env=dict(os.environ, VORLE_PROBE=args.probe))
                    figures[(name, n)].append(json.loads(out.stdout.splitlines()[-1]))
    return figures, statistics.median(loads)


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


def mib(kib):
    return kib / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vorle", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--sound-probe", required=True)
    parser.add_argument("--probe", required=True, help="vorle-probe, which serves the page to Chromium")
    parser.add_argument("--rounds", type=int, default=20, help="rounds of the start figures")
    parser.add_argument("--idle-rounds", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=15)
    parser.add_argument("--pile", type=int, default=60, help="pipes in the settled pile")
    parser.add_argument("--pile-settle", type=float, default=15)
    parser.add_argument("--fps-rounds", type=int, default=3)
    parser.add_argument("--memory-rounds", type=int, default=1)
    parser.add_argument("--clicks", type=int, default=500)
    parser.add_argument("--idle-after-clear", type=float, default=60)
    parser.add_argument("--settle", type=float, default=3.0, help="seconds from first frame to PSS")
    parser.add_argument("--round-trips", type=int, default=2000)
    parser.add_argument("--only", default="idle,start,memory,fps,bridge",
                        help="comma-separated figures to measure")
    args = parser.parse_args()
    missing = desktop.missing_tools(["strip"])
    if missing:
        print("e2e_window_bench: skipped, not installed: " + ", ".join(missing))
        return 0
    only = set(args.only.split(","))

    with desktop.Desktop(audio=True, window_manager=False) as desk:
        if "idle" in only:
            empty, pile, at = idle_figures(desk, args, args.idle_rounds, args.idle_seconds)
            med = {name: statistics.median(v) * 100 for name, v in empty.items()}
            print(f"idle CPU, empty page, % of a core over {args.idle_seconds:.0f} s (median of "
                  f"{args.idle_rounds} alternating rounds, load {at:.1f}; goal: vorle <= 10)")
            print(f"  vorle {med['vorle']:6.2f}   F0 {med['F0']:6.2f}   F2 {med['F2']:6.2f}")
            med = {name: statistics.median(v) * 100 for name, v in pile.items()}
            print(f"idle CPU, {args.pile} pipes settled for {args.pile_settle:.0f} s, % of a core "
                  f"(goal: vorle <= 10)")
            print(f"  vorle {med['vorle']:6.2f}   F2 {med['F2']:6.2f}", flush=True)

        if "start" in only:
            frames, pss, at = start_figures(desk, args, args.rounds)
            ms = {name: statistics.median(v) * 1000 for name, v in frames.items()}
            print(f"start to first painted frame, ms (median of {args.rounds} alternating rounds, "
                  f"load {at:.1f}; goal: vorle / F2 <= 1.00)")
            print(f"  vorle {ms['vorle']:6.1f}   F2 {ms['F2']:6.1f}   F0 {ms['F0']:6.1f}   "
                  f"vorle/F2 {median_ratio(frames, 'vorle', 'F2'):.3f}   "
                  f"vorle/F0 {median_ratio(frames, 'vorle', 'F0'):.3f}   "
                  f"F2/F0 {median_ratio(frames, 'F2', 'F0'):.3f}")
            print(f"  F2 without compositing {ms['F2nc']:6.1f}   "
                  f"vorle/F2nc {median_ratio(frames, 'vorle', 'F2nc'):.3f}")
            size = {name: mib(statistics.median(v)) for name, v in pss.items()}
            print(f"PSS at start, all processes, MiB ({args.settle:.0f} s after the first frame; "
                  f"goal: vorle / F0 <= 1.10)")
            print(f"  vorle {size['vorle']:6.1f}   F0 {size['F0']:6.1f}   F2 {size['F2']:6.1f}   "
                  f"F2nc {size['F2nc']:6.1f}   "
                  f"vorle/F0 {median_ratio(pss, 'vorle', 'F0'):.3f}   "
                  f"vorle/F2 {median_ratio(pss, 'vorle', 'F2'):.3f}", flush=True)

        if "memory" in only:
            figures, at = memory_after_clear(desk, args, args.memory_rounds)
            print(f"PSS, all processes, MiB: start, after {args.clicks} pipes, after a clear and "
                  f"{args.idle_after_clear:.0f} s (median of {args.memory_rounds} rounds, load "
                  f"{at:.1f}; goal: back within 10 % of the start)")
            for name, values in figures.items():
                start, anon_start, full, anon_full, after, anon_after = (
                    statistics.median(v[i] for v in values) for i in range(6))
                print(f"  {name:5} {mib(start):6.1f} -> {mib(full):6.1f} -> {mib(after):6.1f}   "
                      f"after/start {after / start:.3f}; of it anonymous (script and media heaps) "
                      f"{mib(anon_start):.1f} -> {mib(anon_full):.1f} -> {mib(anon_after):.1f}")
            sys.stdout.flush()

    if "fps" in only:
        figures, at = fps_figures(args, args.fps_rounds)
        print(f"frames per second with many pipes (median of {args.fps_rounds} alternating "
              f"rounds, load {at:.1f}; goal: vorle >= Chromium)")
        print("  and per frame, ms: the engine's step + the page's drawing + the rest (the web "
              "view's painting, compositing and all else)")
        for n in (300, 500):
            line = f"  {n} pipes"
            parts = []
            for name in ("vorle", "F2", "Chromium"):
                reports = figures[(name, n)]
                if not reports:
                    continue
                fps = statistics.median(r["fps"] for r in reports)
                step = statistics.median(r["step_ms"] for r in reports)
                draw = statistics.median(r["draw_ms"] for r in reports)
                line += f"   {name} {fps:5.1f}"
                parts.append(f"{name} {step:.1f} + {draw:.1f} + {1000 / fps - step - draw:.1f}")
            print(line)
            print("      " + "   ".join(parts), flush=True)

    if "bridge" in only:
        host_rate, floor_rate = round_trips(args, args.round_trips, 3)
        print(f"round trips/s    greet {host_rate:9.0f}    echo  {floor_rate:9.0f}    "
              f"slowdown {floor_rate / host_rate:.3f}  (goal <= 1.20)")
        size = stripped_size(args.vorle)
        print(f"stripped vorle   {size} bytes  ({size / 1_000_000:.3f} MB, goal < 1 MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
