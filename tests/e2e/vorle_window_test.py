"""The real vorle executable in a real window: size, title, pipes, clearing,
sound and closing, driven with the mouse and keyboard as a person would."""

import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

VORLE = os.environ.get("VORLE_BIN", "")
WIDTH, HEIGHT = 800, 600
IDENTIFIER = "com.quorvane.vorle"
# How much longer than its timeout a wait may last on a machine so loaded that
# the program gets little of a processor.
WAIT_STRETCH = 6


def is_grey(r, g, b):
    return abs(r - g) < 16 and abs(g - b) < 16 and r < 200


def grey_rows(width, height, data):
    """For each row, the number of grey (pipe) pixels."""
    rows = []
    for y in range(height):
        start = y * width * 3
        row = data[start:start + width * 3]
        rows.append(sum(1 for x in range(0, len(row), 3)
                        if is_grey(row[x], row[x + 1], row[x + 2])))
    return rows


def web_processes(pid):
    def name(process):
        try:
            with open(f"/proc/{process}/comm") as f:
                return f.read().strip()
        except OSError:
            return ""
    return [p for p in desktop.descendants(pid) if name(p).startswith("WebKitWebProces")]


def listening_ports(pid):
    """The TCP ports a process listens on, from its socket descriptors."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    ports = []
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[3] == "0A" and fields[9] in inodes:
                ports.append(int(fields[1].split(":")[1], 16))
    return ports


def peak_memory(pid):
    """The most memory the process has held at once, in bytes."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def files_below(root):
    """Every file and folder below root, relative to it."""
    found = []
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return found


def cached_loopback_ports(cache):
    """For each answer the web view's disk cache holds of a loopback origin, the
    port its address names (None for a record whose address cannot be read).
    A record's key carries the address; the body may lie beside it in a
    "-blob" file, which is the same answer again."""
    ports = []
    for path in files_below(cache):
        if "/Resource/" not in path or path.endswith("-blob"):
            continue
        try:
            with open(os.path.join(cache, path), "rb") as f:
                data = f.read()
        except OSError:
            continue  # a folder, or removed meanwhile
        match = re.search(rb"http://127\.0\.0\.1:(\d+)/", data)
        ports.append(int(match.group(1)) if match else None)
    return ports


class VorleRun:
    """One started vorle and its window."""

    def __init__(self, desk, count=1, extra_env=None, cwd=None):
        self.desk = desk
        self.stderr_path = os.path.join(desk.root, f"vorle-{time.monotonic_ns()}.err")
        self.process = desk.spawn([VORLE], stderr=self.stderr_path, extra_env=extra_env or {},
                                  cwd=cwd)
        windows = desk.wait_for_window("vorle", count=count)
        self.window = windows[-1]
        # The page is ready once it has drawn itself white.
        self.wait_until(lambda: self.is_white(), "the page never showed")

    def pixels(self):
        return self.desk.pixels(self.window)

    def is_white(self):
        width, height, data = self.pixels()
        return len(data) > 0 and all(b == 255 for b in data[::97])

    def cpu_seconds(self):
        """The processor time the program and every process below it (the web
        view's) have had so far."""
        ticks = 0
        for pid in [self.process.pid, *desktop.descendants(self.process.pid)]:
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                ticks += int(fields[11]) + int(fields[12])  # utime, stime
            except (OSError, IndexError, ValueError):
                continue  # gone meanwhile
        return ticks / os.sysconf("SC_CLK_TCK")

    def wait_until(self, test, what, timeout=20):
        """Waits for test() to hold. The wait follows the program's progress,
        not the clock alone: it gives up after `timeout` seconds only once the
        program has also had `timeout` seconds of processor time since it
        began, so a loaded machine that gives it less stretches the wait (up
        to WAIT_STRETCH times) instead of failing it."""
        start = time.monotonic()
        cpu_start = self.cpu_seconds()
        while not test():
            waited = time.monotonic() - start
            if waited >= timeout * WAIT_STRETCH or (
                    waited >= timeout and self.cpu_seconds() - cpu_start >= timeout):
                raise AssertionError(what + "; stderr: " + self.stderr()[-2000:])
            time.sleep(0.2)

    def click(self, x, y):
        self.desk.xdotool("mousemove", "--window", self.window, x, y, "click", "1")

    def right_click(self, x, y):
        # A plain click of button 3 raises no contextmenu event in the page.
        self.desk.xdotool("mousemove", "--window", self.window, x, y, "mousedown", "3")
        time.sleep(0.1)
        self.desk.xdotool("mouseup", "3")

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()

    def kill_web_process(self, timeout=20):
        """Kills the page's content process the hard way; returns its id."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = web_processes(self.process.pid)
            if found:
                os.kill(found[0], signal.SIGKILL)
                return found[0]
            time.sleep(0.05)
        raise AssertionError("no web content process; stderr: " + self.stderr()[-2000:])

    def has_pipe(self):
        return sum(grey_rows(*self.pixels())) > 500

    def stop(self):
        """Ends the program if a failed test left it running."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)

    def close_with_keyboard(self):
        return self.desk.close_with_keyboard(self.window, self.process)


class DesktopTestCase(unittest.TestCase):
    """One desktop per test class; each started vorle is stopped after its test."""

    def start(self, **kwargs):
        run = VorleRun(self.desk, **kwargs)
        self.addCleanup(run.stop)
        return run

    @classmethod
    def setUpClass(cls):
        cls.desk = desktop.Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desk.close()


class WindowTest(DesktopTestCase):
    def xprop(self, window, *args):
        return subprocess.run(["xprop", "-id", window, "-notype", *args], env=self.desk.env,
                              capture_output=True, text=True, check=True).stdout

    def test_window_pipes_clearing_and_close(self):
        run = self.start()
        self.assertEqual(self.desk.windows_named("vorle"), [run.window], "exactly one window")
        x, y, width, height = self.desk.geometry(run.window)
        self.assertEqual((width, height), (WIDTH, HEIGHT))
        # The default window icon, and a frame that can be resized and closed.
        icon = self.xprop(run.window, "-f", "_NET_WM_ICON", "32c", "=$0,$1", "_NET_WM_ICON")
        self.assertEqual(icon.strip(), "_NET_WM_ICON=256,256")
        actions = self.xprop(run.window, "_NET_WM_ALLOWED_ACTIONS")
        for action in ("RESIZE", "CLOSE", "MAXIMIZE_HORZ", "MINIMIZE"):
            self.assertIn("_NET_WM_ACTION_" + action, actions)

        run.click(400, 150)
        # The pipe falls and comes to rest on the bottom edge.
        def resting():
            rows = grey_rows(*run.pixels())
            return sum(rows[HEIGHT - 30:]) > 500 and sum(rows[:HEIGHT - 60]) == 0
        run.wait_until(resting, "no pipe came to rest on the bottom edge")
        shot = os.environ.get("E2E_SCREENSHOT")
        if shot:
            self.desk.screenshot(run.window, shot)

        width, height, data = run.pixels()
        rows = grey_rows(width, height, data)
        bottom = [y for y, count in enumerate(rows) if count > 0]
        self.assertGreaterEqual(max(bottom), HEIGHT - 3, "the pipe lies on the edge")
        self.assertLessEqual(max(bottom) - min(bottom), 40, "the pipe lies flat")

        run.click(200, 100)
        run.click(600, 100)
        time.sleep(0.3)
        run.right_click(400, 300)
        run.wait_until(run.is_white, "a right click did not clear the page")
        time.sleep(1.0)
        self.assertTrue(run.is_white(), "cleared pipes came back")

        self.assertEqual(run.close_with_keyboard(), 0)
        # The web view keeps its profile in the user's data and cache folders,
        # named after the application identifier.
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME"):
            profile = os.path.join(self.desk.env[folder], IDENTIFIER)
            self.assertTrue(os.path.isdir(profile), profile)

    def test_keys_neither_zoom_nor_open_developer_tools(self):
        run = self.start()
        windows_before = self.desk.windows_named(".*")
        self.desk.xdotool("windowactivate", "--sync", run.window)
        for keys in ("ctrl+plus", "ctrl+plus", "ctrl+equal", "ctrl+shift+i", "F12",
                     "ctrl+shift+c"):
            self.desk.xdotool("key", "--clearmodifiers", keys)
        time.sleep(1.0)
        self.assertEqual(self.desk.windows_named(".*"), windows_before, "a window opened")
        self.assertTrue(run.is_white(), "something besides the page is shown")
        run.click(400, 150)

        def landed_width():
            width, height, data = run.pixels()
            rows = grey_rows(width, height, data)
            return max(rows[HEIGHT - 30:]) if sum(rows[:HEIGHT - 60]) == 0 else 0
        run.wait_until(lambda: landed_width() > 100, "no pipe came to rest")
        # The sprite is 141 pixels long at zoom 1 (its lightest ends count as white).
        self.assertTrue(110 < landed_width() <= 141, landed_width())
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_runs_without_sandbox_when_bubblewrap_is_missing(self):
        run = self.start(extra_env={"PATH": "/nonexistent"})
        self.assertIn("without a sandbox", run.stderr())
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_a_base_folder_below_a_file_ends_with_a_message_and_101(self):
        blocker = os.path.join(self.desk.root, "a-file")
        with open(blocker, "w") as f:
            f.write("not a folder")
        cases = [(variable, os.path.join(blocker, "sub")) for variable in
                 ("XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR")]
        cases.append(("XDG_CACHE_HOME", blocker))
        for variable, folder in cases:
            with self.subTest(variable=variable, folder=folder):
                err = os.path.join(self.desk.root, f"bad-folder-{time.monotonic_ns()}.err")
                process = self.desk.spawn([VORLE], stderr=err, extra_env={variable: folder})
                status = process.wait(timeout=30)
                text = open(err).read()
                self.assertEqual(status, 101, text[-2000:])
                self.assertIn("Failed to setup app: ", text)
                self.assertIn(f"`{folder}` ({variable})", text)
                self.assertEqual(self.desk.windows_named("vorle"), [])

    def test_a_profile_folder_that_is_a_file_ends_with_a_message_and_101(self):
        cases = [
            ("profile", "data", IDENTIFIER, "file"),
            ("profile, a link", "data", IDENTIFIER, "link"),
            ("cache", "cache", IDENTIFIER, "file"),
            ("media keys", "data", os.path.join(IDENTIFIER, "mediakeys"), "file"),
            ("media keys, a link", "data", os.path.join(IDENTIFIER, "mediakeys"), "link"),
            ("media keys within", "data", os.path.join(IDENTIFIER, "mediakeys", "v1"), "file"),
        ]
        for name, base, relative, kind in cases:
            with self.subTest(name):
                home = tempfile.mkdtemp(dir=self.desk.root)
                bases = {"data": os.path.join(home, "data"), "cache": os.path.join(home, "cache")}
                folder = os.path.join(bases[base], relative)
                os.makedirs(os.path.dirname(folder))
                os.makedirs(bases["cache"], exist_ok=True)
                plain = os.path.join(home, "plain-file") if kind == "link" else folder
                with open(plain, "w") as f:
                    f.write("not a folder")
                if kind == "link":
                    os.symlink(plain, folder)
                err = os.path.join(home, "vorle.err")
                process = self.desk.spawn([VORLE], stderr=err, extra_env={
                    "XDG_DATA_HOME": bases["data"], "XDG_CACHE_HOME": bases["cache"]})
                status = process.wait(timeout=30)
                with open(err) as f:
                    text = f.read()
                self.assertEqual(status, 101, text[-2000:])
                self.assertIn("Failed to setup app: ", text)
                self.assertIn(f"`{folder}`", text)
                self.assertEqual(self.desk.windows_named("vorle"), [])

    def test_a_clean_exit_leaves_nothing_behind_and_starts_do_not_pile_up(self):
        runtime = self.desk.env["XDG_RUNTIME_DIR"]
        cache = os.path.join(self.desk.env["XDG_CACHE_HOME"], IDENTIFIER)
        before = set(files_below(runtime))

        def sandbox_left():
            # The session's services (the accessibility bus, dconf) keep their
            # files there; of the web view's sandbox nothing stays but the one
            # shared, empty folder of its bus proxy.
            return sorted(path for path in set(files_below(runtime)) - before
                          if path.startswith(".flatpak") or path.startswith("webkitgtk/"))

        for _ in range(3):
            run = self.start()
            ports = listening_ports(run.process.pid)
            self.assertEqual(len(ports), 1, ports)
            port = ports[0]
            # Each start serves the page from a port of its own. The disk cache
            # writes this run's page a while after the load, and the start drops
            # what it kept of earlier runs: both are awaited, so that the check
            # is not empty and holds however slow the machine is.
            run.wait_until(lambda: set(cached_loopback_ports(cache)) == {port},
                           f"the disk cache never held this run's page (port {port}) alone",
                           timeout=60)
            self.assertEqual(run.close_with_keyboard(), 0)
            # The web view's own processes end after the program.
            run.wait_until(lambda: sandbox_left() == [], "the web view's sandbox left files")
            self.assertEqual([other for other in cached_loopback_ports(cache) if other != port],
                             [], "cached answers of earlier runs' origins")

    def test_relative_base_folders_are_ignored(self):
        started_in = os.path.join(self.desk.root, "started-in")
        os.makedirs(started_in)
        home = self.desk.env["HOME"]
        run = self.start(cwd=started_in, extra_env={
            "XDG_CACHE_HOME": "cache", "XDG_DATA_HOME": "./data", "XDG_CONFIG_HOME": "config"})
        run.wait_until(lambda: os.path.isdir(os.path.join(home, ".local", "share", IDENTIFIER)),
                       "the profile is not in the home folder's default place")
        self.assertTrue(os.path.isdir(os.path.join(home, ".cache", IDENTIFIER)))
        self.assertEqual(files_below(started_in), [])
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_a_signal_to_end_ends_it_as_a_close_does(self):
        runtime = self.desk.env["XDG_RUNTIME_DIR"]
        before = set(files_below(runtime))
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                run = self.start()
                run.wait_until(lambda: any(path.startswith(".flatpak/webkit-")
                                           for path in files_below(runtime))
                               or "without a sandbox" in run.stderr(),
                               "the web view's sandbox never started")
                run.process.send_signal(number)
                self.assertEqual(run.process.wait(timeout=30), 128 + number, run.stderr()[-2000:])
                run.wait_until(lambda: sorted(
                    path for path in set(files_below(runtime)) - before
                    if path.startswith(".flatpak") or path.startswith("webkitgtk/")) == [],
                    "the web view's sandbox left files")

    def test_a_wayland_display_named_by_its_whole_path(self):
        if shutil.which("weston") is None:
            self.skipTest("weston is not installed")
        runtime = self.desk.env["XDG_RUNTIME_DIR"]
        compositor = self.desk.spawn(["weston", "--backend=headless-backend.so",
                                      "--socket=wayland-e2e", "--idle-time=0"])
        self.addCleanup(compositor.terminate)
        socket_path = os.path.join(runtime, "wayland-e2e")
        deadline = time.monotonic() + 20
        while not os.path.exists(socket_path) and time.monotonic() < deadline:
            time.sleep(0.1)
        # A path the web content's sandbox cannot take in: the system's devices.
        outside = f"/dev/shm/frelt-e2e-wayland-{os.getpid()}"
        os.symlink(socket_path, outside)
        self.addCleanup(os.unlink, outside)
        cases = [("in the runtime folder", socket_path, {}, True),
                 ("without X", socket_path, {"DISPLAY": ""}, True),
                 ("among the devices", outside, {"DISPLAY": ""}, False)]
        for name, display, extra, works in cases:
            with self.subTest(name):
                err = os.path.join(self.desk.root, f"wayland-{time.monotonic_ns()}.err")
                process = self.desk.spawn([VORLE], stderr=err,
                                          extra_env={"WAYLAND_DISPLAY": display, **extra})
                self.addCleanup(lambda p=process: p.poll() is None and p.terminate())
                if works:
                    deadline = time.monotonic() + 20
                    while not web_processes(process.pid) and process.poll() is None and \
                            time.monotonic() < deadline:
                        time.sleep(0.1)
                    time.sleep(3.0)  # the page loads in the web process meanwhile
                    with open(err) as f:
                        text = f.read()
                    self.assertIsNone(process.poll(), text[-2000:])
                    self.assertTrue(web_processes(process.pid), text[-2000:])
                    process.terminate()
                    process.wait(timeout=10)
                else:
                    deadline = time.monotonic() + 30
                    while process.poll() is None and not web_processes(process.pid) and \
                            time.monotonic() < deadline:
                        time.sleep(0.1)
                    with open(err) as f:
                        text = f.read()
                    if process.poll() is None and "without a sandbox" in text:
                        # Where bubblewrap cannot start (a chroot, say) nothing
                        # is bound into a sandbox, and the display works as named.
                        process.terminate()
                        process.wait(timeout=10)
                        continue
                    status = process.wait(timeout=30)
                    with open(err) as f:
                        text = f.read()
                    self.assertEqual(status, 101, text[-2000:])
                    self.assertIn("Failed to setup app: ", text)
                    self.assertIn(f"`{outside}` (WAYLAND_DISPLAY)", text)

    def test_two_instances_side_by_side(self):
        first = self.start()
        second = self.start(count=2)
        self.assertNotEqual(first.window, second.window)
        self.assertIsNone(first.process.poll())
        second.click(400, 200)
        second.wait_until(lambda: sum(grey_rows(*second.pixels())) > 500,
                          "the second instance did not drop a pipe")
        self.assertEqual(second.close_with_keyboard(), 0)
        self.assertIsNone(first.process.poll(), "closing one instance ended the other")
        self.assertEqual(first.close_with_keyboard(), 0)


class RecoveryTest(DesktopTestCase):
    """A crashed page and a flooded origin: the window comes back to work."""

    def click_until_pipe(self, run, what, timeout=20):
        """Clicks once a second until a pipe shows: a page loaded from scratch
        may take a moment before its world takes clicks."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            run.click(400, 150)
            for _ in range(5):
                time.sleep(0.2)
                if run.has_pipe():
                    return
        raise AssertionError(what + "; stderr: " + run.stderr()[-2000:])

    def crash_and_wait_for_reload(self, run):
        """With a pipe on the page, kills its content process; returns once
        the page is back from scratch (white again)."""
        self.click_until_pipe(run, "no pipe before the crash")
        killed = run.kill_web_process()
        run.wait_until(lambda: "reloading the page" in run.stderr(),
                       "the crash was not reported")
        run.wait_until(run.is_white, "the page did not come back")
        self.assertNotIn(killed, web_processes(run.process.pid))

    def test_a_crashed_page_is_reloaded(self):
        run = self.start()
        self.crash_and_wait_for_reload(run)
        self.click_until_pipe(run, "a click after the crash dropped no pipe")
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_a_page_that_crashes_again_at_once_gets_an_error_page(self):
        run = self.start()
        for crash in range(4):
            # Killed once the process is up (WebKit itself aborts when its
            # helper dies during the launch), still well inside the page's start.
            run.wait_until(lambda: web_processes(run.process.pid), "no content process")
            time.sleep(1.0)
            run.kill_web_process()
            run.wait_until(lambda: run.stderr().count("frelt: the web content") > crash,
                           "the crash was not reported")
        text = run.stderr()
        self.assertEqual(text.count("reloading the page"), 3, text[-2000:])
        self.assertIn("error page is shown", text)
        # The error page stays and says so; nothing is reloaded any more.
        def shows_text():
            width, height, data = run.pixels()
            return any(value < 100 for value in data)
        run.wait_until(shows_text, "no error page is shown")
        time.sleep(2)
        self.assertEqual(run.stderr().count("reloading the page"), 3)
        self.assertIsNone(run.process.poll(), "the program ended")
        self.assertEqual(run.close_with_keyboard(), 0)

    def test_an_error_page_that_crashes_too_ends_the_program(self):
        """The content process is killed at every start, the error page's own
        included: the program stops starting new ones and ends, saying why."""
        run = self.start()
        killed = set()
        deadline = time.monotonic() + 90
        while run.process.poll() is None and time.monotonic() < deadline:
            fresh = [p for p in web_processes(run.process.pid) if p not in killed]
            if fresh:
                # Killed once up: WebKit itself aborts when its helper dies
                # during the launch.
                time.sleep(1.0)
                try:
                    os.kill(fresh[0], signal.SIGKILL)
                except ProcessLookupError:
                    pass
                killed.add(fresh[0])
            time.sleep(0.05)
        status = run.process.wait(timeout=30)
        text = run.stderr()
        self.assertEqual(status, 101, text[-2000:])
        self.assertEqual(text.count("reloading the page"), 3, text[-2000:])
        self.assertEqual(text.count("error page is shown"), 1, text[-2000:])
        self.assertIn("while its error page was shown; no page can be shown, so the program "
                      "ends", text)
        self.assertEqual(len(killed), 5, text[-2000:])
        self.assertEqual(self.desk.windows_named("vorle"), [])

    def test_the_origin_keeps_serving_through_a_flood_of_idle_connections(self):
        run = self.start()
        ports = listening_ports(run.process.pid)
        self.assertEqual(len(ports), 1, ports)
        port = ports[0]
        flood = []
        try:
            # A moderate flood, well below the connection cap: the page loads
            # all its files again (after a crash) while it lasts.
            for _ in range(60):
                client = socket.create_connection(("127.0.0.1", port), timeout=5)
                client.sendall(b"GET / HTTP/1.1\r\nHost: ")
                flood.append(client)
            self.crash_and_wait_for_reload(run)
            self.click_until_pipe(run, "no pipe after a reload during the flood")
            # Far beyond the cap: the oldest half-sent ones make room at once,
            # so no more than the cap stay open.
            for _ in range(300):
                client = socket.create_connection(("127.0.0.1", port), timeout=5)
                client.sendall(b"GET / HTTP/1.1\r\nHost: ")
                flood.append(client)
            time.sleep(1.0)
            still_open = 0
            for client in flood:
                client.setblocking(False)
                try:
                    answer = client.recv(100)
                    still_open += answer != b"" and not answer.startswith(b"HTTP/1.1 503")
                except BlockingIOError:
                    still_open += 1
                except ConnectionResetError:
                    pass
            self.assertLessEqual(still_open, 128, "more connections kept than the cap")
        finally:
            for client in flood:
                client.close()
        # The flood has ended: a plain request is answered within a second.
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=1)
        connection.request("GET", "/", headers={"Host": f"127.0.0.1:{port}"})
        response = connection.getresponse()
        self.assertEqual(response.status, 200)
        self.assertIn(b"<!DOCTYPE html>", response.read())
        connection.close()
        self.assertEqual(run.close_with_keyboard(), 0)


    def test_the_origin_refuses_a_body_without_reading_it(self):
        run = self.start()
        ports = listening_ports(run.process.pid)
        self.assertEqual(len(ports), 1, ports)
        port = ports[0]
        size = 256 << 20
        heads = [f"POST / HTTP/1.1\r\nHost: evil.example\r\nContent-Length: {size}\r\n\r\n",
                 f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                 "Transfer-Encoding: chunked\r\n\r\n"]
        block = b"x" * (1 << 20)
        peak_before = peak_memory(run.process.pid)
        for head in heads:
            with self.subTest(head.split("\r\n")[0]):
                client = socket.create_connection(("127.0.0.1", port), timeout=10)
                client.sendall(head.encode())
                # The answer comes on the headers alone, before any of the body.
                answer = client.recv(4096)
                self.assertRegex(answer, rb"^HTTP/1.1 4(21 Misdirected Request|13 Content Too Large)")
                sent = 0
                try:
                    while sent < size:
                        client.sendall(block)
                        sent += len(block)
                except OSError:
                    pass
                client.close()
                self.assertLess(sent, size, "the whole body was taken in")
        grown = peak_memory(run.process.pid) - peak_before
        self.assertLess(grown, 16 << 20, f"the program grew by {grown} bytes")
        self.assertEqual(run.close_with_keyboard(), 0)


class SoundTest(DesktopTestCase):
    def record_clang(self, run, silence_after=None):
        """Drops a pipe while recording; with silence_after, right-clicks that
        many seconds after the clang starts. Returns the samples and the onset."""
        path = os.path.join(self.desk.root, f"rec-{time.monotonic_ns()}.raw")
        recorder = self.desk.record(path)
        time.sleep(0.5)
        run.click(400, 300)
        if silence_after is not None:
            # Wait for the landing in the recording itself, then clear.
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                if desktop.onset(desktop.samples_of(path)) is not None:
                    break
                time.sleep(0.02)
            time.sleep(silence_after)
            run.right_click(400, 300)
        time.sleep(3.5)
        recorder.terminate()
        recorder.wait(timeout=5)
        samples = desktop.samples_of(path)
        return path, samples, desktop.onset(samples)

    def test_click_clangs_and_right_click_silences(self):
        run = self.start()
        path, samples, start = self.record_clang(run)
        self.assertIsNotNone(start, "the clang was not heard")
        self.assertGreater(desktop.rms_of(path), 0.001, "the recording is silence")
        rate = desktop.RATE
        ringing = desktop.rms(samples[start + rate: start + 2 * rate])
        self.assertGreater(ringing, 0.0005, "an undisturbed clang still rings after a second")

        run.right_click(400, 300)
        time.sleep(0.5)
        path, samples, start = self.record_clang(run, silence_after=0.3)
        self.assertIsNotNone(start, "the second clang was not heard")
        after = desktop.rms(samples[start + rate: start + 2 * rate])
        print(f"clang RMS 1-2 s after onset: {ringing:.5f} ringing, {after:.6f} silenced",
              file=sys.stderr)
        self.assertLess(after, ringing / 10, "the right click did not silence the clang")
        self.assertEqual(run.close_with_keyboard(), 0)


def main():
    """Runs the calling module's tests against the program VORLE_BIN names."""
    desktop.run_tests(VORLE_BIN=VORLE)


if __name__ == "__main__":
    main()
