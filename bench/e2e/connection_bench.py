"""What "Connection: close" on every answer costs the page's origin: the bare
WebKitGTK host serving vorle's page over loopback HTTP, once keeping its
connections open (as an HTTP/1.1 server does by default) and once closing each
after its answer (as vorle's origin does), in alternating rounds. Measured in
the page (connection_probe.js): a reload's four files fetched past the cache,
and clones of the sound element until each can play through.
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop  # noqa: E402
import processes  # noqa: E402

MATTER = os.path.join(ROOT, "node_modules", "matter-js", "build", "matter.min.js")
PROBE = os.path.join(HERE, "connection_probe.js")


def measure(desk, floor, close):
    out = os.path.join(desk.root, f"connection-{time.monotonic_ns()}.out")
    process = desk.spawn([floor, "serve", os.path.join(ROOT, "src"), MATTER, PROBE], stdout=out,
                         extra_env={"FLOOR_CONNECTION_CLOSE": "1" if close else "0",
                                    "WEBKIT_DISABLE_COMPOSITING_MODE": "1"})
    return processes.first_report(process, out, "timings")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--floor", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    missing = desktop.missing_tools()
    if missing:
        print("e2e_connection_bench: skipped, not installed: " + ", ".join(missing))
        return 0
    figures = {False: [], True: []}
    loads = []
    with desktop.Desktop(width=800, height=600, window_manager=False) as desk:
        for index in range(args.rounds):
            loads.append(os.getloadavg()[0])
            for close in ((False, True) if index % 2 == 0 else (True, False)):
                figures[close].append(measure(desk, args.floor, close))
    print(f"Connection: close on every answer of the loopback origin (median of {args.rounds} "
          f"alternating rounds, load {statistics.median(loads):.1f})")
    for key, label in (("reload_ms", "a reload's four files, ms"),
                       ("clone_ms", "a sound clone until it can play through, ms")):
        kept = [r[key] for r in figures[False]]
        closed = [r[key] for r in figures[True]]
        ratios = [c / k for c, k in zip(closed, kept)]
        print(f"  {label:44} kept open {statistics.median(kept):7.2f}   closed "
              f"{statistics.median(closed):7.2f}   closed/open {statistics.median(ratios):.3f} "
              f"[{min(ratios):.3f}-{max(ratios):.3f}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
