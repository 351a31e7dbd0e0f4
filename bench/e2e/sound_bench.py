"""Many sounds at once on vorle's own page, in a real window with audio: a long
run of clangs (all must sound; the page's frame rate over the run) and a storm
of 300 clangs within one second (frame rate during and after, time to recover).
Variants try out remedies the page could adopt, side by side in the same run:
  ::N      at most N clones sounding at once (a clang beyond is skipped), on
           top of the page's own bound
  ::pool   released clones take the source again instead of new elements
--long runs the five-minute session of 1,000 clangs as well.
"""

import argparse
import os
import statistics
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import sound_scenario  # noqa: E402


def describe(report):
    progress = report.get("progress", [])
    fps = [step["fps_last_5s"] for step in progress]
    line = (f"{report['scenario']:<26} clangs {report['clangs']:4}  sounded {report['sounded']:4}  "
            f"refused {report['failed']:3}  skipped {report.get('skipped', 0):3}")
    if "fps_timeline" in report:
        timeline = report["fps_timeline"]
        recovered = report["recovered_after_s"]
        line += (f"  fps before {report['fps_before']}, first 10 s {timeline[:10]}, "
                 f"recovered after {recovered if recovered is not None else '>40'} s")
    elif fps:
        line += (f"  fps per 5 s: first {fps[0]}, lowest {min(fps)}, "
                 f"median {statistics.median(fps):.0f}, last {fps[-1]}")
    return line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--long", action="store_true")
    args = parser.parse_args()
    scenarios = ["session:300:60", "session:300:60::pool", "storm:300", "storm:300::16"]
    if args.long:
        scenarios += ["session:1000:300", "session:1000:300::pool"]
    with ThreadPoolExecutor(max_workers=3) as pool:
        futures = {name: pool.submit(sound_scenario.run, args.probe, name, 900)
                   for name in scenarios}
        for name in scenarios:
            try:
                print(describe(futures[name].result()), flush=True)
            except RuntimeError as error:
                print(f"{name:<26} did not finish: {str(error)[:400]}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
