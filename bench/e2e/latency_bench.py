"""Input to frame: vorle's page in the real window (the sound probe, clicked
with xdotool) against the same page in headless Chromium (clicked through
Playwright), in alternating rounds. Per click: from the input event to the
page's handler, and to the end of the first drawing that shows its pipe.

Usage: latency_bench.py --sound-probe PATH [--rounds N] [--clicks N]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402


def vorle_round(probe, clicks):
    with desktop.Desktop() as desk:
        harness = host_bridge_test.Harness()
        try:
            desk.env["FRELT_E2E_HARNESS"] = harness.url
            desk.env["FRELT_E2E_SOUND"] = f"latency:{clicks}"
            desk.spawn([probe], stderr=os.path.join(desk.root, "probe.err"))
            window = desk.wait_for_window("frelt-sound-probe")[0]
            harness.wait_for(["latency-ready"], timeout=60)
            for i in range(clicks):
                desk.xdotool("mousemove", "--window", window, 80 + i * 70, 100, "click", "1")
                time.sleep(0.4)
            return harness.wait_for(["sound"], timeout=60)["sound"]["rounds"]
        finally:
            harness.close()


def chromium_round(clicks):
    out = subprocess.run(["node", os.path.join(ROOT, "bench", "page", "latency.mjs"), str(clicks)],
                         cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])["rounds"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sound-probe", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--clicks", type=int, default=10)
    args = parser.parse_args()
    figures = {"vorle": [], "chromium": []}
    for _ in range(args.rounds):
        figures["vorle"] += vorle_round(args.sound_probe, args.clicks)
        figures["chromium"] += chromium_round(args.clicks)
    print(f"input to frame, {args.rounds} alternating rounds of {args.clicks} clicks, median (max) in ms")
    for name, rounds in figures.items():
        handler = [r["to_handler_ms"] for r in rounds]
        drawn = [r["to_drawn_ms"] for r in rounds]
        print(f"  {name:9} event to handler {statistics.median(handler):5.1f} ({max(handler):5.1f})"
              f"   event to pipe drawn {statistics.median(drawn):5.1f} ({max(drawn):5.1f})")
    ratio = (statistics.median(r["to_drawn_ms"] for r in figures["vorle"]) /
             statistics.median(r["to_drawn_ms"] for r in figures["chromium"]))
    print(f"  vorle / chromium, event to pipe drawn: {ratio:.2f}")


if __name__ == "__main__":
    main()
