#!/usr/bin/env python3
"""Measures the real mvinst binary in a pseudo-terminal, next to `dialog --menu`
with four items in the same run.

Figures, for each program:
  first screen   time from start to the complete first screen
  screen bytes   bytes written to the terminal up to the complete first screen
  idle CPU       CPU time used in 10 s of waiting at the menu (% of one core)
  wake-ups       context switches per second while waiting at the menu
  Down bytes     bytes written to the terminal for one Down in the menu
  peak RSS       VmHWM at the end
  key latency    median time from a key to the first byte of output

Then, for mvinst alone, CPU and wake-ups of its waits side by side: the menu,
the Can't Find Miravo notice after Enter (the caller's program missing,
tested until it is there) and the critical-error window (a save onto a drive
whose directory is missing, waiting in DOS's console input), each in an
empty directory and in one of --files files (3000 unless told).

Then mvinst with the mouse on, next to mvinst with it off, in the same run:
  settling       wake-ups per second in the 2 s after the last report
  still          CPU and wake-ups per second at the menu with the mouse still
                 (from then on)
  moving         CPU, wake-ups and bytes out per second while SGR motion
                 reports come at 60 a second (the highlight walking up and down)
  mouse Down     bytes written for the one highlight move that six reports make

Usage: bench/measure.py [path/to/mvinst] [--idle-seconds N] [--keys N] [--files N]
                        [--against path/to/other/mvinst] [--saver]

With --saver, also the screen saver's wait next to the menu's in one run
(MV.SYS's delay set to its least, about 56 s): CPU, wake-ups per second and
how many times a second the box moves.
"""

import argparse
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import math
import time

ROWS, COLUMNS = 25, 80
# The arrow keys as an xterm sends them: CSI in normal cursor mode (mvinst),
# SS3 in application cursor mode, which ncurses programs such as dialog set.
ARROWS_NORMAL = (b"\x1b[B", b"\x1b[A")
ARROWS_APPLICATION = (b"\x1bOB", b"\x1bOA")


class PtyProgram:
    """A program started on a fresh pseudo-terminal of ROWS x COLUMNS."""

    def __init__(self, argv, env, cwd):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.started = time.perf_counter()
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
            start_new_session=True, close_fds=True)
        os.close(slave)
        self.output = bytearray()

    def read_until(self, predicate, timeout):
        """Reads until predicate(output) holds; returns the time it held."""
        deadline = time.perf_counter() + timeout
        while not predicate(self.output):
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise TimeoutError("screen not complete: %r" % bytes(self.output[-300:]))
            ready, _, _ = select.select([self.master], [], [], remaining)
            if ready:
                self.output += os.read(self.master, 65536)
        return time.perf_counter()

    def drain(self, quiet=0.3):
        """Reads until the program has been silent for `quiet` seconds; returns the bytes."""
        got = bytearray()
        while True:
            ready, _, _ = select.select([self.master], [], [], quiet)
            if not ready:
                return bytes(got)
            chunk = os.read(self.master, 65536)
            if not chunk:
                return bytes(got)
            got += chunk

    def send(self, data):
        os.write(self.master, data)

    def first_byte_after(self, data, timeout=2.0):
        """Sends data; returns seconds until the first output byte, then drains."""
        sent = time.perf_counter()
        self.send(data)
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            raise TimeoutError("no output after a key")
        first = time.perf_counter()
        os.read(self.master, 65536)
        self.drain(0.05)
        return first - sent

    def proc(self, name):
        with open("/proc/%d/%s" % (self.process.pid, name)) as f:
            return f.read()

    def cpu_seconds(self):
        # schedstat's first field is the time spent on a CPU in nanoseconds,
        # far finer than the clock ticks of /proc/<pid>/stat.
        try:
            return int(self.proc("schedstat").split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            fields = self.proc("stat").rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime

    def context_switches(self):
        total = 0
        for line in self.proc("status").splitlines():
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
        return total

    def peak_rss_kib(self):
        for line in self.proc("status").splitlines():
            if line.startswith("VmHWM"):
                return int(line.split()[1])
        return 0

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        os.close(self.master)


def measure(name, argv, env, cwd, first_screen_done, reach_menu, idle_seconds, keys, arrows):
    down, up = arrows
    program = PtyProgram(argv, env, cwd)
    figures = {}
    try:
        done = program.read_until(first_screen_done, timeout=10)
        figures["first screen (ms)"] = (done - program.started) * 1000
        figures["bytes for the first screen"] = len(program.output)
        reach_menu(program)
        figures["idle CPU (% of a core)"], figures["wake-ups per second"] = idle_figures(program, idle_seconds)
        program.send(down)
        figures["bytes for one Down"] = len(program.drain(0.5))
        latencies = [program.first_byte_after(up if i % 2 else down) for i in range(keys)]
        figures["key to first byte, median (ms)"] = statistics.median(latencies) * 1000
        figures["peak RSS (KiB)"] = program.peak_rss_kib()
    finally:
        program.stop()
    return name, figures


MOTION_REPORTS_PER_SECOND = 60
SETTLE_SECONDS = 2.0


def sgr_motion(column, row):
    """An SGR mouse report of motion with no button held, as xterm sends it."""
    return b"\x1b[<35;%d;%dM" % (column, row)


def measure_mouse(name, argv, env, cwd, idle_seconds):
    program = PtyProgram(argv, env, cwd)
    figures = {}
    try:
        program.read_until(mvinst_opening_done, timeout=10)
        mvinst_reach_menu(program)
        program.drain(0.5)
        # The first report only gives the pointer's cell; six more, one row
        # each, make the first Down.
        program.send(sgr_motion(40, 5))
        program.drain(0.2)
        program.send(b"".join(sgr_motion(40, 6 + i) for i in range(6)))
        figures["mouse Down: bytes"] = len(program.drain(0.5))

        # For about a second after input the machine wakes at every clock
        # tick when a hook is on the timer (the mouse's, for the double-click
        # time); that second is a figure of its own, then the mouse is still.
        switches_settle = program.context_switches()
        time.sleep(SETTLE_SECONDS)
        figures["settling: wake-ups per second"] = (program.context_switches() - switches_settle) / SETTLE_SECONDS
        cpu0, switches0 = program.cpu_seconds(), program.context_switches()
        time.sleep(idle_seconds)
        cpu1, switches1 = program.cpu_seconds(), program.context_switches()
        figures["still: CPU (% of a core)"] = (cpu1 - cpu0) / idle_seconds * 100
        figures["still: wake-ups per second"] = (switches1 - switches0) / idle_seconds

        out = 0
        row, step = 12, 1
        cpu0, switches0 = program.cpu_seconds(), program.context_switches()
        start = time.perf_counter()
        sent = 0
        while time.perf_counter() - start < idle_seconds:
            program.send(sgr_motion(40, row))
            sent += 1
            row += step
            if row in (4, 20):
                step = -step
            next_report = start + sent / MOTION_REPORTS_PER_SECOND
            while True:
                remaining = next_report - time.perf_counter()
                if remaining <= 0:
                    break
                ready, _, _ = select.select([program.master], [], [], remaining)
                if ready:
                    out += len(os.read(program.master, 65536))
        elapsed = time.perf_counter() - start
        cpu1, switches1 = program.cpu_seconds(), program.context_switches()
        figures["moving: CPU (% of a core)"] = (cpu1 - cpu0) / elapsed * 100
        figures["moving: wake-ups per second"] = (switches1 - switches0) / elapsed
        figures["moving: bytes out per second"] = out / elapsed
    finally:
        program.stop()
    return name, figures


def print_table(results):
    names = list(results[0][1].keys())
    print("%-34s" % "" + "".join("%16s" % name for name, _ in results))
    for figure in names:
        print("%-34s" % figure + "".join("%16.3f" % f[figure] for _, f in results))


def idle_figures(program, idle_seconds):
    """CPU (% of a core) and wake-ups per second over idle_seconds of waiting."""
    program.drain(0.5)
    cpu0, switches0 = program.cpu_seconds(), program.context_switches()
    time.sleep(idle_seconds)
    cpu1, switches1 = program.cpu_seconds(), program.context_switches()
    return (cpu1 - cpu0) / idle_seconds * 100, (switches1 - switches0) / idle_seconds


def measure_wait(argv, env, cwd, reach_wait, idle_seconds):
    program = PtyProgram(argv, env, cwd)
    try:
        program.read_until(mvinst_opening_done, timeout=10)
        reach_wait(program)
        return idle_figures(program, idle_seconds)
    finally:
        program.stop()


def drawn(text):
    """A pattern for `text` as a renderer sends it: a run of unchanged blanks
    may come as a cursor move (CSI n C) instead of the blanks themselves."""
    parts = [re.escape(word.encode()) for word in text.split(" ")]
    return re.compile(rb"(?: |\x1b\[\d*C)+".join(parts))


QUESTION = drawn("Do you want to continue ? (Y/N)")
MENU_LAST_LINE = drawn("Press Enter to select your choice.")


def mvinst_opening_done(output):
    # The opening screen is complete when its question has been drawn and the
    # frame has ended with the cursor shown after it.
    return QUESTION.search(output) is not None and output.endswith(b"\x1b[?25h")


def mvinst_reach_menu(program):
    program.send(b"Y")
    program.read_until(lambda out: MENU_LAST_LINE.search(out) is not None, timeout=5)


NOTICE_READY = drawn("ready! Press Enter to continue.")


def mvinst_reach_cant_find_wait(program):
    # N ends the run: the caller's program is missing, so the notice comes;
    # after Enter the facility tests for the file until it is there.
    program.send(b"N")
    program.read_until(lambda out: NOTICE_READY.search(out) is not None, timeout=5)
    program.send(b"\r")


CRITICAL_ERROR_KEYS = drawn("Press Esc to cancel, R to retry")


def mvinst_reach_critical_error_wait(program):
    # Create, name EPSON, leave the editor and save onto A:, whose host
    # directory is missing: the critical-error window waits for R or Esc in
    # DOS's console input.
    mvinst_reach_menu(program)
    steps = [(b"1", drawn("Page 1 of 5 pages")),
             (b"\r", drawn("Enter Printer Name")),
             (b"epson\r", re.compile(b"EPSON")),
             (b"\x1b", drawn("Save This Description?")),
             (b"y", drawn("be copied to?")),
             (b"A:\\\r", CRITICAL_ERROR_KEYS)]
    for keys, shown in steps:
        start = len(program.output)
        program.send(keys)
        program.read_until(lambda out: shown.search(out, start) is not None, timeout=5)


def compare_waits(binaries, env, idle_seconds, files):
    """The menu's wait, the Can't Find wait and the critical-error window's
    wait, in an empty directory and in one of `files` files; D: is that
    directory, the caller's D:\\MV.EXE is missing, and so is A:'s directory.
    Each binary (this build, and another given with --against) is measured
    on the same directories in the same run."""
    rows = []
    for count in (0, files):
        directory = tempfile.mkdtemp(prefix="mvinst-bench-waits-")
        for i in range(count):
            open(os.path.join(directory, "F%07d.TXT" % i), "wb").close()
        # The directory settles, so that its listing may be kept.
        time.sleep(4)
        waits_env = dict(env, MVINST_DRIVES="D=" + directory + ",A=" + os.path.join(directory, "no-floppy"),
                         MVPRINT="1", MV="D:\\")
        where = "%d files" % count
        for label, reach in (("menu", mvinst_reach_menu), ("Can't Find", mvinst_reach_cant_find_wait),
                             ("critical error", mvinst_reach_critical_error_wait)):
            figures = []
            for binary in binaries:
                argv = [os.path.abspath(binary), "D:\\MV.EXE", "/S"]
                try:
                    figures.extend(measure_wait(argv, waits_env, directory, reach, idle_seconds))
                except TimeoutError:
                    # An older build given with --against may not have this
                    # wait (it shows another screen): its figures stay empty.
                    figures.extend((float("nan"), float("nan")))
            rows.append(("%s, %s" % (label, where), figures))
        shutil.rmtree(directory, ignore_errors=True)
    print()
    heading = "".join("%16s%16s" % ("CPU% " + name, "wake-ups/s " + name)
                      for name in (["this"] + ["against"] * (len(binaries) - 1)))
    print("%-34s%s" % ("mvinst waits", heading))
    for name, figures in rows:
        print("%-34s" % name + "".join("%16s" % "-" if math.isnan(f) else "%16.3f" % f for f in figures))


SAVER_DELAY_OFFSET = 1940  # MV.SYS's word of the saver's delay, in units of 1024 ticks
SAVER_TITLE = b"Screen Saver Active"


def measure_saver(binary, env, idle_seconds):
    """The screen saver's wait beside the menu's in one run: MV.SYS is
    written by the entry-mode window (started as the word processor starts
    it), its saver delay set to one unit (1024 ticks, about 56 s); then, in
    one run, the menu's figures, and once the saver is on, its CPU,
    wake-ups and how often the box is drawn in its new place."""
    directory = tempfile.mkdtemp(prefix="mvinst-bench-saver-")
    saver_env = dict(env, MVINST_DRIVES="C=" + directory)
    argv = [os.path.abspath(binary)]
    program = PtyProgram(argv + ["C:\\MV.EXE", "/S"], dict(saver_env, MVPRINT="1", MV="C:\\"), directory)
    try:
        program.read_until(mvinst_opening_done, timeout=10)
        mvinst_reach_menu(program)
        program.send(b"3")
        program.read_until(lambda out: drawn(" Change Entry Mode ").search(out) is not None, timeout=5)
        program.send(b"1\r")
        program.drain(0.5)
    finally:
        program.stop()
    choices = os.path.join(directory, "MV.SYS")
    data = bytearray(open(choices, "rb").read())
    data[SAVER_DELAY_OFFSET:SAVER_DELAY_OFFSET + 2] = (1).to_bytes(2, "little")
    open(choices, "wb").write(data)

    saver_delay_seconds = 1024 * 65536 / 1193180
    program = PtyProgram(argv, saver_env, directory)
    try:
        program.read_until(mvinst_opening_done, timeout=10)
        started = time.monotonic()
        mvinst_reach_menu(program)
        menu = idle_figures(program, idle_seconds)
        time.sleep(max(0.0, started + saver_delay_seconds + 2 - time.monotonic()))
        program.drain(0.3)
        saver = idle_figures(program, idle_seconds)
        shown = program.drain(0.3)
    finally:
        program.stop()
        shutil.rmtree(directory, ignore_errors=True)
    print()
    print("%-34s%16s%16s%16s" % ("mvinst waits", "CPU%", "wake-ups/s", "box moves/s"))
    print("%-34s%16.3f%16.3f%16s" % ("menu", menu[0], menu[1], "-"))
    print("%-34s%16.3f%16.3f%16.3f" % ("screen saver", saver[0], saver[1],
                                       shown.count(SAVER_TITLE) / idle_seconds))


def dialog_done(output):
    return b"Cancel" in output and b"Four" in output


def ensure_dialog():
    if shutil.which("dialog"):
        return True
    print("dialog is missing: installing it with apt-get", file=sys.stderr)
    installer = ["apt-get", "install", "-y", "-q", "dialog"]
    if os.geteuid() != 0:
        installer = ["sudo"] + installer
    result = subprocess.run(installer, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        subprocess.run(["apt-get", "update", "-q"] if os.geteuid() == 0 else ["sudo", "apt-get", "update", "-q"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        subprocess.run(installer, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    return shutil.which("dialog") is not None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "mvinst"))
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--keys", type=int, default=50)
    parser.add_argument("--files", type=int, default=3000)
    parser.add_argument("--against", help="another mvinst whose waits are measured beside this one's")
    parser.add_argument("--saver", action="store_true",
                        help="also the screen saver's wait beside the menu's (a minute more)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="mvinst-bench-")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "HOME": work, "LANG": "C.UTF-8", "MVINST_MOUSE": "off"}
    results = [measure("mvinst", [os.path.abspath(args.binary)], env, work,
                       mvinst_opening_done, mvinst_reach_menu, args.idle_seconds, args.keys,
                       ARROWS_NORMAL)]
    if ensure_dialog():
        menu = ["dialog", "--menu", "Choose", "12", "60", "4",
                "1", "One", "2", "Two", "3", "Three", "4", "Four"]
        results.append(measure("dialog --menu", menu, env, work, dialog_done,
                               lambda program: None, args.idle_seconds, args.keys,
                               ARROWS_APPLICATION))
    else:
        print("dialog could not be installed; measuring mvinst alone", file=sys.stderr)

    print_table(results)
    compare_waits([args.binary] + ([args.against] if args.against else []), env, args.idle_seconds, args.files)

    if args.saver:
        measure_saver(args.binary, env, args.idle_seconds)

    binary = [os.path.abspath(args.binary)]
    print()
    print_table([measure_mouse("mouse off", binary, env, work, args.idle_seconds),
                 measure_mouse("mouse on", binary, dict(env, MVINST_MOUSE="on"), work, args.idle_seconds)])
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
