#!/usr/bin/env python3
"""The time from the help key to the complete help window: mvinst's Ctrl+H on
the main menu, next to `less`'s h (its help screen, over a file) in the same
run, the two taking turns round by round in pseudo-terminals of 80 x 25.

A window is complete when its last byte has arrived: after the key, output is
read until the program has been silent for --quiet ms, and the time of the
last byte counts. mvinst must also have drawn the window's prompt line and
the menu's help text (so that a "Can't Find MV.HLP" notice or "Unknown Help
Request" is never timed as help); less, the status line of its help. Esc
(mvinst) and q (less) close the window between rounds.

Figures, for each program: median, 90th percentile and largest time from the
key to the last byte of the window (ms), and the bytes the window took.

Usage: bench/help_window.py [path/to/mvinst] [--rounds N] [--quiet MS]
The MV.HLP that the build makes beside mvinst serves (no MV.HLP in the home).
"""

import argparse
import os
import select
import shutil
import statistics
import sys
import tempfile
import time

from measure import PtyProgram, drawn, mvinst_opening_done, mvinst_reach_menu

HELP_PROMPT = drawn("Esc to return to Miravo")
MENU_HELP = drawn("THE MAIN MENU")
LESS_HELP = b"Press RETURN for more, or q when done"  # the status line, drawn last
CTRL_H = b"\x08"
ESC = b"\x1b"


def window_after(program, key, complete, quiet):
    """Sends `key`; returns (seconds to the last byte of the window, bytes)."""
    got = bytearray()
    last = None
    sent = time.perf_counter()
    program.send(key)
    deadline = sent + 5.0
    while True:
        wait = quiet if complete(got) else deadline - time.perf_counter()
        if wait <= 0:
            raise TimeoutError("window not complete: %r" % bytes(got[-300:]))
        ready, _, _ = select.select([program.master], [], [], wait)
        if not ready:
            if complete(got):
                return last - sent, len(got)
            continue
        chunk = os.read(program.master, 65536)
        if not chunk:
            raise EOFError("the program ended")
        last = time.perf_counter()
        got += chunk


def mvinst_help_complete(output):
    return HELP_PROMPT.search(output) is not None and MENU_HELP.search(output) is not None


def less_help_complete(output):
    return LESS_HELP in output


def summary(name, times, sizes):
    ms = sorted(t * 1000 for t in times)
    p90 = ms[min(len(ms) - 1, int(round(0.9 * (len(ms) - 1))))]
    return name, statistics.median(ms), p90, ms[-1], statistics.median(sizes)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "mvinst"))
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--quiet", type=float, default=30.0, help="ms of silence that end a window")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    if not os.path.isfile(os.path.join(os.path.dirname(binary), "MV.HLP")):
        sys.exit("no MV.HLP beside %s: build the project first" % binary)
    if shutil.which("less") is None:
        sys.exit("less is missing: it is the peer this measures against")
    quiet = args.quiet / 1000

    work = tempfile.mkdtemp(prefix="mvinst-bench-help-")
    text = os.path.join(work, "text")
    with open(text, "w") as f:
        f.write("".join("line %d of a text to page\n" % i for i in range(200)))
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "HOME": work,
           "LANG": "C.UTF-8", "MVINST_MOUSE": "off", "LESSHISTFILE": "-", "LESS": ""}
    mvinst = PtyProgram([binary], env, work)
    less = PtyProgram(["less", text], env, work)
    times = {"mvinst": [], "less": []}
    sizes = {"mvinst": [], "less": []}
    try:
        mvinst.read_until(mvinst_opening_done, timeout=10)
        mvinst_reach_menu(mvinst)
        mvinst.drain(0.3)
        less.read_until(lambda out: b"line 0 of" in out, timeout=10)
        less.drain(0.3)
        for _ in range(args.rounds):
            seconds, size = window_after(mvinst, CTRL_H, mvinst_help_complete, quiet)
            times["mvinst"].append(seconds)
            sizes["mvinst"].append(size)
            mvinst.send(ESC)
            mvinst.drain(quiet)
            seconds, size = window_after(less, b"h", less_help_complete, quiet)
            times["less"].append(seconds)
            sizes["less"].append(size)
            less.send(b"q")
            less.drain(quiet)
    finally:
        mvinst.stop()
        less.stop()
        shutil.rmtree(work, ignore_errors=True)

    print("help key to the complete window, %d rounds each, taking turns" % args.rounds)
    print("%-20s%14s%14s%14s%14s" % ("", "median (ms)", "p90 (ms)", "max (ms)", "bytes"))
    for name in ("mvinst", "less"):
        row = summary("%s (%s)" % (name, "Ctrl+H" if name == "mvinst" else "h"), times[name], sizes[name])
        print("%-20s%14.3f%14.3f%14.3f%14d" % row)


if __name__ == "__main__":
    main()
