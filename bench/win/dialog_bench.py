"""Start to the missing-runtime dialog under Wine: vorle.exe against a minimal
Win32 program that shows the same task dialog, in one Wine session, rounds
alternating; prints the medians and their ratio (goal at most 1.2).

    dialog_bench.py VORLE_EXE MINIMAL_DIALOG_EXE [ROUNDS]
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "win"))
from wine_session import WineSession, finish  # noqa: E402

GOAL = 1.2


def time_to_dialog(wine, exe):
    """Seconds from starting the program until its dialog is on the screen."""
    start = time.monotonic()
    program = wine.start(exe)
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Error$"],
                               env=wine.env, capture_output=True, text=True)
        if found.stdout.strip():
            elapsed = time.monotonic() - start
            break
        if program.poll() is not None or time.monotonic() - start > 60:
            raise RuntimeError("%s ended or showed no dialog" % exe)
        time.sleep(0.005)
    wine.press("Return", "Error")
    finish(program)
    return elapsed


def main():
    vorle, floor = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    times = {vorle: [], floor: []}
    with WineSession() as wine:
        # One untimed run each: the first start of a prefix loads everything cold.
        for exe in (vorle, floor):
            time_to_dialog(wine, exe)
        for _ in range(rounds):
            for exe in (vorle, floor):
                times[exe].append(time_to_dialog(wine, exe))
    ours = statistics.median(times[vorle])
    base = statistics.median(times[floor])
    print("start to dialog, median of %d: vorle.exe %.0f ms, minimal program %.0f ms"
          % (rounds, ours * 1000, base * 1000))
    ratio = ours / base
    print("dialog ratio vorle / minimal: %.2f (goal <= %.1f: %s)"
          % (ratio, GOAL, "met" if ratio <= GOAL else "MISSED"))


if __name__ == "__main__":
    main()
