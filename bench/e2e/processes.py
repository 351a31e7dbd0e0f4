"""CPU time and memory of a program with every process it started (the web
view's processes and their sandbox helpers included), read from /proc."""

import json
import os
import time

import desktop  # tests/e2e, on the path of every benchmark that imports this

TICKS = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as stat:
        text = stat.read()
    # The command name may hold spaces and parentheses; fields follow the last ')'.
    return text[text.rfind(")") + 2:].split()


def tree(pid):
    """pid and all its descendants alive now."""
    return [pid] + desktop.descendants(pid)


def cpu_seconds(pids):
    """User plus system CPU time of each process, by pid (gone ones left out)."""
    times = {}
    for pid in pids:
        try:
            fields = _stat_fields(pid)
        except OSError:
            continue
        times[pid] = (int(fields[11]) + int(fields[12])) / TICKS
    return times


def pss_kib(pids, field="Pss"):
    """Proportional set size summed over the processes: shared pages count once
    in all, split among the processes that share them. field "Pss_Anon" keeps
    to anonymous memory (heaps and buffers, no mapped files)."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith(field + ":"):
                        total += int(line.split()[1])
                        break
        except OSError:
            continue
    return total


class CpuWindow:
    """CPU used by a program's processes between start() and stop(), as a share
    of one core over the wall time between the two."""

    def __init__(self, pid, clock):
        self.pid = pid
        self.clock = clock

    def start(self):
        self.pids = tree(self.pid)
        self.before = cpu_seconds(self.pids)
        self.began = self.clock()

    def stop(self):
        elapsed = self.clock() - self.began
        # Processes started inside the window count from zero.
        pids = set(self.pids) | set(tree(self.pid))
        after = cpu_seconds(pids)
        used = sum(after[pid] - self.before.get(pid, 0.0) for pid in after)
        return used / elapsed


def first_report(process, out, what, timeout=120):
    """The first JSON line a host program writes to `out`; the program is
    ended afterwards either way."""
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(out) as f:
                text = f.read()
            if text.strip():
                return json.loads(text.splitlines()[0])
            time.sleep(0.2)
        raise RuntimeError("the floor reported no " + what)
    finally:
        process.terminate()
        process.wait(timeout=10)
