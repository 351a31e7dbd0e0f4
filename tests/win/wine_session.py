"""A throw-away Windows for one test: a fresh Wine prefix in a temporary
folder, an Xvfb display of its own, and helpers to run programs in it and to
read back what their windows show.

    with WineSession() as wine:
        program = wine.start(exe)
        dialog = wine.read_window("Error")
        wine.press("Return")
        status = program.wait(30)

Environment: WINDOW_TEXT_EXE, the helper that reads a window from inside Wine
(built with the same toolchain as the program under test); WINE_PREFIX_TEMPLATE,
when set and made (wine_prefix.py), a booted prefix each session starts from a
copy of instead of booting its own.
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"

# ctest's skip code: the test cannot run on this machine.
SKIP = 77

# Written into a template prefix once it is whole: the session folder it was
# booted in, which the user's folders (Desktop, Documents, ...) link to.
TEMPLATE_MARK = "frelt-booted-in"


def have_wine():
    return os.access(WINE, os.X_OK) and shutil.which("Xvfb") is not None


class WineSession:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="frelt-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        self.xvfb = None
        self.env = None
        self._runs = 0
        self._windows_paths = {}

    def __enter__(self):
        try:
            self._start_display()
            self.env = dict(
                os.environ,
                WINEPREFIX=self.prefix,
                WINEDEBUG="-all",
                WINEARCH="win64",
                DISPLAY=self.display,
                # No Mono or Gecko installers, no menu entries on the host.
                WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d",
                HOME=self.root,
                XDG_RUNTIME_DIR=self.root,
                # Wine's server folder too, so it goes with the session.
                TMPDIR=self.root,
            )
            self._boot()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.env is not None:
            self._stop_server()
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.root, ignore_errors=True)

    def _stop_server(self):
        """Ends every program of the prefix and its server, and waits for them."""
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, stderr=subprocess.DEVNULL)

    def _start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def _boot(self):
        template = os.environ.get("WINE_PREFIX_TEMPLATE")
        if template and os.path.exists(os.path.join(template, TEMPLATE_MARK)):
            self._copy_prefix(template)
            return
        # Wine's first steps in a new prefix now and then fail on a loaded
        # machine before any of our programs has run (wineboot ending at once
        # with status 53; reg failing right after a good boot). A second, fresh
        # prefix then works; what went wrong is in the error if it does not.
        for attempt in (1, 2):
            failure = self._prepare_prefix(attempt)
            if failure is None:
                return
            self._stop_server()
            shutil.rmtree(self.prefix, ignore_errors=True)
        raise RuntimeError("cannot set up the prefix, twice; the second time: " + failure)

    def _copy_prefix(self, template):
        """A copy of a prefix booted by another session, as fresh as a booted one:
        the user's folders link to this session's folder, as a boot here makes them."""
        with open(os.path.join(template, TEMPLATE_MARK)) as mark:
            booted_in = mark.read()
        subprocess.run(["cp", "-a", template, self.prefix], check=True, timeout=240)
        os.remove(os.path.join(self.prefix, TEMPLATE_MARK))
        for folder, dirs, files in os.walk(os.path.join(self.prefix, "drive_c", "users")):
            for name in dirs + files:
                path = os.path.join(folder, name)
                if os.path.islink(path) and os.readlink(path).startswith(booted_in):
                    target = self.root + os.readlink(path)[len(booted_in):]
                    os.remove(path)
                    os.symlink(target, path)

    def save_prefix(self, template):
        """Stops the prefix's server and copies the booted prefix to `template`
        (whole or not at all) for later sessions to start from."""
        self._stop_server()
        partial = template + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        subprocess.run(["cp", "-a", self.prefix, partial], check=True, timeout=240)
        with open(os.path.join(partial, TEMPLATE_MARK), "w") as mark:
            mark.write(self.root)
        shutil.rmtree(template, ignore_errors=True)
        os.rename(partial, template)

    def _prepare_prefix(self, attempt):
        """Boots the prefix and sets it up; None, or what went wrong."""
        log = os.path.join(self.root, "boot%d.log" % attempt)
        with open(log, "w") as out:
            status = subprocess.run([WINE, "wineboot", "-i"], env=self.env, timeout=240,
                                    stdout=out, stderr=out).returncode
        if status != 0:
            with open(log) as out:
                return "wineboot ended with %d: %s" % (status, out.read()[-4000:])
        # Without a window manager Wine's windows must be unmanaged to get the
        # keyboard focus and their decorations.
        status, out, err = self.wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v",
                                     "Managed", "/t", "REG_SZ", "/d", "N", "/f")
        if status != 0:
            return "reg add ended with %d: %s%s" % (status, out, err)
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120)
        return None

    def _outputs(self):
        # Files, not pipes: Wine's own background processes (the server, the
        # desktop) inherit a program's standard streams and would hold a pipe
        # open long after the program has ended.
        self._runs += 1
        base = os.path.join(self.root, "run%d" % self._runs)
        return open(base + ".out", "w+"), open(base + ".err", "w+")

    def wine(self, *args, timeout=120):
        """Runs a program to its end; returns (status, stdout, stderr)."""
        return finish(self.start(*args), timeout)

    def start(self, exe, *args):
        """Starts a program; finish() waits for it and reads what it wrote."""
        out, err = self._outputs()
        process = subprocess.Popen([WINE, exe, *args], env=self.env, stdout=out, stderr=err,
                                   stdin=subprocess.DEVNULL)
        process.outputs = (out, err)
        return process

    def windows_path(self, unix_path):
        """The path as programs in the prefix see it; winepath runs once per path."""
        if unix_path not in self._windows_paths:
            self._windows_paths[unix_path] = self.wine("winepath", "-w", unix_path)[1].strip()
        return self._windows_paths[unix_path]

    def read_window(self, title, timeout_ms=60000):
        """The window titled `title` as the helper sees it: its class, its
        controls and the other visible top-level windows; None if it never
        appears."""
        helper = os.environ["WINDOW_TEXT_EXE"]
        _, out, _ = self.wine(helper, title, str(timeout_ms), timeout=timeout_ms / 1000 + 60)
        found = json.loads(out or '{"found": false}')
        return found if found.get("found") else None

    def x_window(self, title, timeout=30):
        # A search fails outright when a window it is looking at goes away
        # meanwhile (a helper program's console, say): it is tried again.
        deadline = time.monotonic() + timeout
        while True:
            left = max(1.0, deadline - time.monotonic())
            done = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                   "^%s$" % title], env=self.env, capture_output=True,
                                  text=True, timeout=left)
            ids = done.stdout.split()
            if ids or time.monotonic() >= deadline:
                return ids[0] if ids else None
            time.sleep(0.2)

    def press(self, key, title):
        """Presses `key` in the window titled `title`, as a user would."""
        window = self.x_window(title)
        if window is None:
            raise AssertionError("no window titled %r to press %s in" % (title, key))
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env, timeout=30)
        subprocess.run(["xdotool", "key", key], env=self.env, check=True, timeout=30)

    def click(self, title, x, y):
        """A left click at (x, y) inside the window titled `title`."""
        window = self.x_window(title)
        if window is None:
            raise AssertionError("no window titled %r to click in" % title)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click",
                        "1"], env=self.env, check=True, timeout=30)

    def screenshot(self, title, path):
        """A PNG of the window titled `title` alone."""
        window = self.x_window(title)
        subprocess.run(["import", "-window", window, path], env=self.env, check=True,
                       timeout=60)
        return path


def finish(process, timeout=60):
    """Waits for a program of WineSession.start; returns (status, stdout, stderr)."""
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGKILL)
        process.wait()
        raise AssertionError("%s did not end within %d s" % (process.args, timeout))
    texts = []
    for stream in process.outputs:
        stream.seek(0)
        texts.append(stream.read())
        stream.close()
    return process.returncode, texts[0], texts[1]
