"""A throw-away desktop for end-to-end tests: Xvfb on a free display, openbox
(so a window can be closed the way a user closes it), a D-Bus session bus and a
PulseAudio server with a null sink whose monitor can be recorded.

Every Desktop has its own display number, runtime folder and home, so tests
may run side by side; everything it starts is stopped on close().
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

NEEDED = ["Xvfb", "openbox", "dbus-daemon", "pulseaudio", "pactl", "parec", "xdotool",
          "xprop", "import", "sox"]


def missing_tools(extra=()):
    return [tool for tool in list(NEEDED) + list(extra) if shutil.which(tool) is None]


def skip_if_missing(extra=()):
    """Exits with CTest's skip status when a needed program is not installed."""
    missing = missing_tools(extra)
    if missing:
        print("SKIP: not installed: " + ", ".join(missing))
        sys.exit(77)


def run_tests(**programs):
    """Runs the calling module's tests; each keyword names the environment
    variable that gives one of the programs under test, with its path. A
    program that is missing is a usage error, a missing desktop tool a skip."""
    for path in programs.values():
        if not path or not os.access(path, os.X_OK):
            print("usage: " + " ".join(f"{name}=..." for name in programs) + " " + sys.argv[0])
            sys.exit(2)
    skip_if_missing()
    unittest.main(module="__main__")


class Desktop:
    def __init__(self, width=1280, height=1024, audio=True, window_manager=True):
        self.root = tempfile.mkdtemp(prefix="frelt-e2e-")
        self.processes = []
        self.env = dict(os.environ)
        for folder in ("home", "runtime", "data", "cache", "config"):
            os.makedirs(os.path.join(self.root, folder), mode=0o700)
        self.env.update({
            "HOME": os.path.join(self.root, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "NO_AT_BRIDGE": "1",
            "GTK_A11Y": "none",
        })
        self.env.pop("WAYLAND_DISPLAY", None)
        try:
            self._start_x(width, height)
            self._start_dbus()
            if window_manager:
                self._start("openbox", ["openbox", "--sm-disable"])
            if audio:
                self._start_pulse()
            if window_manager:
                self._wait_for_window_manager()
        except BaseException:
            self.close()
            raise

    # -- set-up ---------------------------------------------------------------

    def _start(self, name, argv, **kwargs):
        """Starts a process in a session of its own. stdout and stderr may be
        file paths; the child keeps its own handle, so ours is closed at once."""
        opened = []

        def stream(value):
            if isinstance(value, str):
                opened.append(open(value, "wb"))
                return opened[-1]
            return value

        env = dict(self.env)
        env.update(kwargs.pop("extra_env", {}))
        try:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                       stdout=stream(kwargs.pop("stdout", subprocess.DEVNULL)),
                                       stderr=stream(kwargs.pop("stderr", subprocess.DEVNULL)),
                                       start_new_session=True, **kwargs)
        finally:
            for f in opened:
                f.close()
        self.processes.append((name, process))
        return process

    def _start_x(self, width, height):
        read_end, write_end = os.pipe()
        self._start("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             f"{width}x{height}x24", "-nolisten", "tcp", "-br", "-noreset"],
                    pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise RuntimeError("Xvfb did not report a display number")
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display

    def _start_dbus(self):
        process = self._start("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                              "--print-address=1", "--nopidfile"],
                              stdout=subprocess.PIPE)
        address = process.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_pulse(self):
        self.sink = "frelt_e2e"
        self._start("pulseaudio", [
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--disallow-exit",
            "--use-pid-file=no", "--system=no",
            "--load=module-native-protocol-unix",
            f"--load=module-null-sink sink_name={self.sink}",
            "--load=module-always-sink",
        ])
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                subprocess.run(["pactl", "set-default-sink", self.sink], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                return
            time.sleep(0.1)
        raise RuntimeError("PulseAudio did not start")

    def stop_pulse(self):
        """Kills the sound server the hard way, as a crash does."""
        for name, process in list(self.processes):
            if name == "pulseaudio" and process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=10)
                self.processes.remove((name, process))

    def start_pulse(self):
        """Starts a new sound server in the stopped one's place."""
        self._start_pulse()

    def _wait_for_window_manager(self):
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in found.stdout:
                return
            time.sleep(0.1)
        raise RuntimeError("openbox did not start")

    # -- use ------------------------------------------------------------------

    def spawn(self, argv, **kwargs):
        """Starts a program on this desktop; it is stopped on close() if still running.
        extra_env adds to or replaces the desktop's environment for it alone."""
        return self._start(argv[0], argv, **kwargs)

    def xdotool(self, *args, timeout=30):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def close_with_keyboard(self, window, process, timeout=30):
        """Closes a window as a user does (alt+F4 to the window manager) and
        returns the program's exit status. On a loaded machine the key can be
        lost before the window has the focus, so it is pressed again while the
        window is still there; a program that keeps running past the deadline
        fails the caller."""
        deadline = time.monotonic() + timeout
        while True:
            if self.window_exists(window):
                try:
                    self.xdotool("windowactivate", "--sync", window, timeout=10)
                    self.xdotool("key", "--clearmodifiers", "alt+F4")
                except (RuntimeError, subprocess.TimeoutExpired):
                    pass  # the window went away in between
            try:
                return process.wait(timeout=min(5, max(0.1, deadline - time.monotonic())))
            except subprocess.TimeoutExpired:
                if time.monotonic() >= deadline:
                    raise

    def window_exists(self, window):
        return subprocess.run(["xdotool", "getwindowname", str(window)], env=self.env,
                              capture_output=True).returncode == 0

    def windows_named(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                env=self.env, capture_output=True, text=True)
        return [line for line in result.stdout.split() if line]

    def wait_for_window(self, title, count=1, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.windows_named(title)
            if len(windows) >= count:
                return windows
            time.sleep(0.1)
        raise TimeoutError(f"no window titled {title!r} within {timeout} s")

    def geometry(self, window):
        """(x, y, width, height) of a window's client area."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))

    def screenshot(self, window, path):
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True,
                       timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def pixels(self, window):
        """The window's pixels as (width, height, bytes of RGB rows)."""
        out = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                             env=self.env, check=True, timeout=30, capture_output=True).stdout
        x, y, width, height = self.geometry(window)
        if len(out) != width * height * 3:
            # The capture may include the frame; trust its own size instead.
            size = subprocess.run(["import", "-window", str(window), "-format", "%w %h", "info:"],
                                  env=self.env, capture_output=True, text=True).stdout.split()
            width, height = int(size[0]), int(size[1])
        return width, height, out

    def record(self, path):
        """Starts recording the null sink's monitor: raw signed 16-bit mono samples."""
        return self._start("parec", ["parec", "-d", f"{self.sink}.monitor", "--format=s16le",
                                     f"--rate={RATE}", "--channels=1", "--latency-msec=20"],
                           stdout=path)

    def close(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait(timeout=5)
            if process.stdout:
                process.stdout.close()
        self.processes = []
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def wait_until(check, what, timeout=30):
    """What `check` gives once it gives something, polled until `timeout`
    seconds have passed; TimeoutError naming `what` otherwise."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    raise TimeoutError(what)


def descendants(pid):
    """Every process below pid alive now (a web view's processes and their
    sandbox helpers included), from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    # The command name may hold spaces and parentheses.
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, IndexError):
                continue
            children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


RATE = 44100


def samples_of(raw_path):
    """A recording's samples as floats in [-1, 1]."""
    import array
    data = array.array("h")
    with open(raw_path, "rb") as f:
        raw = f.read()
    data.frombytes(raw[: len(raw) // 2 * 2])
    return [value / 32768.0 for value in data]


def rms(samples):
    return (sum(v * v for v in samples) / len(samples)) ** 0.5 if samples else 0.0


def onset(samples, threshold=0.01):
    """Index of the first sample louder than threshold, or None."""
    for index, value in enumerate(samples):
        if abs(value) > threshold:
            return index
    return None


def rms_of(raw_path):
    """The RMS amplitude of a whole recording, as sox reports it."""
    result = subprocess.run(["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                             "-c", "1", raw_path, "-n", "stat"], capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if line.startswith("RMS     amplitude"):
            return float(line.split(":")[1])
    raise RuntimeError("sox gave no RMS amplitude: " + result.stderr)
