"""How the web content process's memory moves over a long session of vorle:
many clicks with a clear every so often, then a long idle. Prints the content
process's RSS and PSS (MiB) after each block of clicks and during the idle, so
that growth that never comes back (a leak) shows as a rising floor.

  python3 bench/e2e/content_memory_soak.py --vorle build/bin/vorle \\
      --clicks 10000 --clear-every 200 --idle 300

A measurement, not a test: it asserts nothing.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import desktop  # noqa: E402
import vorle_window_test as window_test  # noqa: E402


def memory_mib(pid):
    """(RSS, PSS) of one process in MiB."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if parts[0] in ("Rss:", "Pss:"):
                values[parts[0]] = int(parts[1]) / 1024
    return values["Rss:"], values["Pss:"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vorle", required=True)
    parser.add_argument("--clicks", type=int, default=10000)
    parser.add_argument("--clear-every", type=int, default=200)
    parser.add_argument("--click-delay-ms", type=int, default=15)
    parser.add_argument("--idle", type=int, default=300, help="seconds of idle at the end")
    parser.add_argument("--sample-every", type=int, default=1000, help="clicks between samples")
    args = parser.parse_args()

    window_test.VORLE = args.vorle
    with desktop.Desktop() as desk:
        run = window_test.VorleRun(desk)
        web = window_test.web_processes(run.process.pid)[0]

        def sample(label):
            rss, pss = memory_mib(web)
            host_rss, _ = memory_mib(run.process.pid)
            print(f"{label:>24}  content RSS {rss:7.1f}  PSS {pss:7.1f}   host RSS {host_rss:7.1f}",
                  flush=True)

        sample("start")
        clicked = 0
        started = time.monotonic()
        while clicked < args.clicks:
            batch = min(args.clear_every, args.clicks - clicked)
            # Spread over the width, as a person clicking around would.
            for i in range(batch):
                x = 100 + (i * 37) % 600
                desk.xdotool("mousemove", "--window", run.window, x, 120, "click", "1")
                time.sleep(args.click_delay_ms / 1000)
            clicked += batch
            run.right_click(400, 300)
            if clicked % args.sample_every == 0 or clicked == args.clicks:
                time.sleep(1)
                sample(f"{clicked} clicks")
        print(f"clicking took {time.monotonic() - started:.0f} s", flush=True)
        for waited in range(0, args.idle + 1, 60):
            sample(f"idle {waited} s")
            if waited < args.idle:
                time.sleep(min(60, args.idle - waited))
        run.close_with_keyboard()


if __name__ == "__main__":
    desktop.skip_if_missing()
    main()
