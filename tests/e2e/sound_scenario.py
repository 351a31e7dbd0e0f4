"""Runs one sound scenario of the sound probe (vorle's page with a probe script
in front of it) in a real window with audio, and returns the probe's report."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import host_bridge_test  # noqa: E402


def run(probe, scenario, timeout):
    """scenario: "session:CLANGS:SECONDS" or "storm:CLANGS"."""
    with desktop.Desktop() as desk:
        harness = host_bridge_test.Harness()
        try:
            desk.env["FRELT_E2E_HARNESS"] = harness.url
            desk.env["FRELT_E2E_SOUND"] = scenario
            stderr = os.path.join(desk.root, "probe.err")
            process = desk.spawn([probe], stderr=stderr)
            try:
                report = harness.wait_for(["sound"], timeout=timeout)["sound"]
            except TimeoutError as error:
                steps = sorted((name for name in harness.reports if name.startswith("progress-")),
                               key=lambda name: int(name.split("-")[1]))
                everything = [harness.reports[name] for name in steps]
                raise RuntimeError(f"{error}; progress: {everything}")
            streams = desktop_streams(desk)
            process.terminate()
            process.wait(timeout=10)
            report["audio_streams_left"] = streams
            steps = sorted((name for name in harness.reports if name.startswith("progress-")),
                           key=lambda name: int(name.split("-")[1]))
            report["progress"] = [harness.reports[name] for name in steps]
            return report
        finally:
            harness.close()


def desktop_streams(desk):
    """How many playback streams the audio server still holds."""
    import subprocess
    out = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=desk.env,
                         capture_output=True, text=True).stdout
    return len([line for line in out.splitlines() if line.strip()])


if __name__ == "__main__":
    import json
    print(json.dumps(run(sys.argv[1], sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 600)))
