"""Many sounds on vorle's own page, in a real window with audio, one scenario
at a time (each on a desktop of its own, none running beside another): a long
run of clangs and a storm of 300 clangs, 30 every 100 ms. Every clang the
probe asks for is counted as one of: sounded (its clone began playing),
refused (its clone was started but never played) or skipped (the page's bound
on clones sounding at once let it start nothing).
--long runs the five-minute session of 1,000 clangs as well.
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import sound_scenario  # noqa: E402


def describe(report):
    progress = report.get("progress", [])
    fps = [step["fps_last_5s"] for step in progress]
    line = (f"{report['scenario']:<18} clangs {report['clangs']:4} = sounded {report['sounded']:4}"
            f" + refused {report['failed']:3} + skipped {report['skipped']:3}"
            f" + pending {report['started'] - report['sounded'] - report['failed']:3};"
            f" at most {report['peak_sounding']} sounding at once")
    if "fps_timeline" in report:
        timeline = report["fps_timeline"]
        recovered = report["recovered_after_s"]
        line += (f"; fps before {report['fps_before']}, first 10 s {timeline[:10]}, "
                 f"recovered after {recovered if recovered is not None else '>40'} s")
    elif fps:
        line += (f"; fps per 5 s: first {fps[0]}, lowest {min(fps)}, "
                 f"median {statistics.median(fps):.0f}, last {fps[-1]}")
    return line + f" (load {os.getloadavg()[0]:.1f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--long", action="store_true")
    args = parser.parse_args()
    scenarios = ["session:300:60", "storm:300"]
    if args.long:
        scenarios.append("session:1000:300")
    for name in scenarios:
        try:
            print(describe(sound_scenario.run(args.probe, name, 900)), flush=True)
        except RuntimeError as error:
            print(f"{name:<18} did not finish: {str(error)[:400]}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
