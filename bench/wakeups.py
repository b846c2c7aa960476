#!/usr/bin/env python3
"""Wake-ups and CPU of mvinst on each of its screens and in each of its
waits, next to `dialog --menu`, `dialog --inputbox` and `whiptail --menu`
idling over the same seconds of the same run.

Every program is started in its own pseudo-terminal of 80 x 25 and brought
to its screen; then all of them are watched over one window of --seconds
(20 unless told): CPU time (% of one core) and wake-ups per second, counted
as bench/measure.py counts them (the voluntary and involuntary context
switches of /proc/PID/status; CPU time from /proc/PID/schedstat).

mvinst's screens and waits, each in a process of its own, started as the
word processor starts it (`mvinst D:\\MV.EXE /S`, MVPRINT=1, MV=D:\\) with
D: a directory of its own holding three printer descriptions and A: a
directory that is missing:
  menu              the main menu, after Y at the opening question
  editor            page 1 of the editor, after 1 (Create)
  list of printers  2 (Modify), Enter at the directory prompt (D:\\): the
                    list's first page
  help              Ctrl+H on the menu: the help window
  critical error    a save onto A: (measure.py's way there): the window
                    waiting for R or Esc
  Can't Find        N, Enter at the notice: D:\\MV.EXE is missing, the
                    facility tests for it until it is there

After the window, D:\\MV.EXE is made for each Can't Find wait (a shell
script that prints a marker, put in place by a rename) and the seconds from
then to the marker on the terminal (the facility has started it) are shown,
a wait past --cap (20 s) as ">20".

--against measures another build's screens beside these in the same window;
a screen that build does not reach is shown as "-".

Usage: bench/wakeups.py path/to/mvinst [--against path/to/other/mvinst]
                        [--seconds N] [--cap SECONDS]
"""

import argparse
import os
import re
import select
import shutil
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import (PtyProgram, drawn, ensure_dialog, mvinst_opening_done, mvinst_reach_cant_find_wait,  # noqa: E402
                     mvinst_reach_critical_error_wait, mvinst_reach_menu)

DESCRIPTION_BYTES = 1024
LABEL_OFFSET = 960
CALLER_MARKER = b"CALLER-STARTED"


def description(label):
    """A printer description as a .MVP file holds it: the record after a
    reset (seven labels "undefined", the codes FFh, characters 128-255 mapped
    to themselves) with `label`."""
    image = bytearray(b"\xff" * DESCRIPTION_BYTES)
    for number in range(7):
        image[number * 16:number * 16 + 10] = b"undefined\0"
    image[832:960] = bytes(range(0x80, 0x100))
    image[LABEL_OFFSET:] = bytes(DESCRIPTION_BYTES - LABEL_OFFSET)
    image[LABEL_OFFSET:LABEL_OFFSET + len(label)] = label.encode("ascii")
    return bytes(image)


def write_descriptions(directory, names):
    for name in names:
        with open(os.path.join(directory, name + ".MVP"), "wb") as f:
            f.write(description("Description of " + name))


def after(program, keys, shown, timeout=10):
    start = len(program.output)
    program.send(keys)
    program.read_until(lambda out: shown.search(out, start) is not None, timeout=timeout)


def reach_editor(program):
    mvinst_reach_menu(program)
    after(program, b"1", drawn("Page 1 of 5 pages"))


LIST_FOOT = re.compile(drawn("PgUp for previous page, PgDn for next page, Esc to cancel").pattern
                       + rb"(?: |\xe2\x95\x90|\x1b\[[0-9;]*[A-Za-z])*\xe2\x95\x9d")


def reach_list(program):
    mvinst_reach_menu(program)
    after(program, b"2", drawn("Where are the printer descriptions?"))
    after(program, b"\r", LIST_FOOT)


def reach_help(program):
    mvinst_reach_menu(program)
    after(program, b"\x08", drawn("Esc to return to Miravo"))


def reach_cant_find(program):
    mvinst_reach_cant_find_wait(program)
    # Enter has been sent: the notice goes and the tests for the file begin.
    program.output += program.drain(0.5)


SCREENS = [("menu", mvinst_reach_menu), ("editor", reach_editor), ("list of printers", reach_list),
           ("help", reach_help), ("critical error", mvinst_reach_critical_error_wait),
           ("Can't Find", reach_cant_find)]


class Watched:
    """A program brought to its screen, or None in `program` when it could
    not be (an older build without that screen)."""

    def __init__(self, name, program, directory=None):
        self.name = name
        self.program = program
        self.directory = directory
        self.figures = None

    def sample(self):
        return self.program.cpu_seconds(), self.program.context_switches(), time.perf_counter()


def start_mvinst(binary, env, screen, reach):
    directory = tempfile.mkdtemp(prefix="mvinst-bench-wakeups-")
    write_descriptions(directory, ("EPSON", "LASER", "PLAIN"))
    program_env = dict(env, HOME=directory, MVPRINT="1", MV="D:\\",
                       MVINST_DRIVES="D=" + directory + ",A=" + os.path.join(directory, "no-floppy"))
    program = PtyProgram([os.path.abspath(binary), "D:\\MV.EXE", "/S"], program_env, directory)
    try:
        program.read_until(mvinst_opening_done, timeout=10)
        reach(program)
        program.output += program.drain(0.3)
    except (TimeoutError, OSError):
        program.stop()
        shutil.rmtree(directory, ignore_errors=True)
        return Watched(screen, None)
    return Watched(screen, program, directory)


def start_peer(name, argv, env):
    directory = tempfile.mkdtemp(prefix="mvinst-bench-wakeups-")
    program = PtyProgram(argv, dict(env, HOME=directory), directory)
    # Drawn once the box is on the screen and the program has gone quiet.
    program.read_until(lambda out: len(out) > 0, timeout=10)
    program.output += program.drain(0.5)
    if program.process.poll() is not None:
        raise RuntimeError("%s ended at once" % name)
    return Watched(name, program, directory)


def caller_start_seconds(watched, cap):
    """Makes D:\\MV.EXE (a script printing a marker) by a rename; seconds
    until the marker is on the terminal, None past the cap."""
    program = watched.program
    target = os.path.join(watched.directory, "MV.EXE")
    part = target + ".part"
    with open(part, "w") as f:
        f.write("#!/bin/sh\necho %s\nsleep 3\n" % CALLER_MARKER.decode())
    os.chmod(part, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
    start = len(program.output)
    made = time.perf_counter()
    os.rename(part, target)
    deadline = made + cap
    while CALLER_MARKER not in program.output[start:]:
        remaining = deadline - time.perf_counter()
        if remaining <= 0:
            return None
        ready, _, _ = select.select([program.master], [], [], remaining)
        if ready:
            try:
                chunk = os.read(program.master, 65536)
            except OSError:
                return None
            if not chunk:
                return None
            program.output += chunk
            if CALLER_MARKER in program.output[start:]:
                return time.perf_counter() - made
    return time.perf_counter() - made


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--against", help="another mvinst measured beside this one in the same window")
    parser.add_argument("--seconds", type=float, default=20.0, help="the window watched")
    parser.add_argument("--cap", type=float, default=20.0, help="seconds the caller's start may take")
    args = parser.parse_args()

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "MVINST_MOUSE": "off"}
    builds = [("this", args.binary)] + ([("against", args.against)] if args.against else [])
    watched = {}
    peers = []
    try:
        for build, binary in builds:
            for screen, reach in SCREENS:
                watched[build, screen] = start_mvinst(binary, env, screen, reach)
        if ensure_dialog():
            peers.append(start_peer("dialog --menu", ["dialog", "--menu", "Choose", "12", "60", "4",
                                                      "1", "One", "2", "Two", "3", "Three", "4", "Four"], env))
            peers.append(start_peer("dialog --inputbox",
                                    ["dialog", "--inputbox", "Enter Printer Description", "10", "70"], env))
        else:
            print("dialog could not be installed; measuring without it", file=sys.stderr)
        if shutil.which("whiptail"):
            peers.append(start_peer("whiptail --menu", ["whiptail", "--menu", "Choose", "12", "60", "4",
                                                        "1", "One", "2", "Two", "3", "Three", "4", "Four"], env))

        everyone = [w for w in list(watched.values()) + peers if w.program is not None]
        before = {id(w): w.sample() for w in everyone}
        time.sleep(args.seconds)
        for w in everyone:
            cpu0, switches0, at0 = before[id(w)]
            cpu1, switches1, at1 = w.sample()
            w.figures = ((cpu1 - cpu0) / (at1 - at0) * 100, (switches1 - switches0) / (at1 - at0))

        caller = {}
        for build, _ in builds:
            w = watched[build, "Can't Find"]
            caller[build] = caller_start_seconds(w, args.cap) if w.program is not None else "-"
    finally:
        for w in list(watched.values()) + peers:
            if w.program is not None:
                w.program.stop()
            if w.directory:
                shutil.rmtree(w.directory, ignore_errors=True)

    def pair(w):
        if w is None or w.figures is None:
            return "%14s%20s" % ("-", "-")
        return "%14.3f%20.1f" % w.figures

    names = [name for name, _ in builds]
    print("%.0f s watched, every program at once" % args.seconds)
    print("%-22s" % "" + "".join("%14s%20s" % ("CPU% " + name, "wake-ups/s " + name) for name in names))
    for screen, _ in SCREENS:
        print("%-22s" % screen + "".join(pair(watched[name, screen]) for name in names))
    for w in peers:
        print("%-22s" % w.name + pair(w))
    print()
    print("%-22s" % "Can't Find: D:\\MV.EXE" + "".join("%34s" % name for name in names))
    cells = []
    for name in names:
        figure = caller[name]
        cells.append("-" if figure == "-" else ">%g" % args.cap if figure is None else "%.3f" % figure)
    print("%-22s" % "made to started (s)" + "".join("%34s" % cell for cell in cells))


if __name__ == "__main__":
    main()
