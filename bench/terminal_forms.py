#!/usr/bin/env python3
"""The first screen in each form a terminal can be sent it, next to
`dialog --menu` in the same run, taking turns round by round.

For each form: the median time from start to the complete first screen
(the opening question drawn and the cursor shown), its 90th percentile,
and the bytes written up to it. The forms: UTF-8 with the palette set to the
PC's (what a terminal without true colour gets), UTF-8 without it
(MVINST_PALETTE=off), true colour (COLORTERM=truecolor), Latin-1 and ASCII
(the DEC line set), and the too-small notice at 80 x 24.

Usage: bench/terminal_forms.py [path/to/mvinst] [--rounds N]
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402  (the pseudo-terminal and dialog's set-up)


def notice_done(output):
    return output.endswith(b"(now 80 x 24).")


def first_screen(argv, env, cwd, done, rows):
    measure.ROWS = rows
    program = measure.PtyProgram(argv, env, cwd)
    try:
        finished = program.read_until(done, timeout=10)
        return (finished - program.started) * 1000, len(program.output)
    finally:
        program.stop()
        measure.ROWS = 25


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "mvinst"))
    parser.add_argument("--rounds", type=int, default=30)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="mvinst-forms-")
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "HOME": work,
            "LANG": "C.UTF-8", "MVINST_MOUSE": "off", "MVINST_DRIVES": "C=" + work}
    mvinst = [os.path.abspath(args.binary)]
    forms = [
        ("UTF-8, PC palette", mvinst, base, measure.mvinst_opening_done, 25),
        ("UTF-8, palette off", mvinst, dict(base, MVINST_PALETTE="off"), measure.mvinst_opening_done, 25),
        ("true colour", mvinst, dict(base, COLORTERM="truecolor"), measure.mvinst_opening_done, 25),
        ("Latin-1, PC palette", mvinst, dict(base, LANG="C", MVINST_CHARSET="latin-1"),
         measure.mvinst_opening_done, 25),
        ("ASCII, PC palette", mvinst, dict(base, LANG="C"), measure.mvinst_opening_done, 25),
        ("80 x 24 notice", mvinst, base, notice_done, 24),
    ]
    if measure.ensure_dialog():
        menu = ["dialog", "--menu", "Choose", "12", "60", "4", "1", "One", "2", "Two", "3", "Three", "4", "Four"]
        forms.append(("dialog --menu", menu, base, measure.dialog_done, 25))
    else:
        print("dialog could not be installed; measuring mvinst alone", file=sys.stderr)

    times = {name: [] for name, *_ in forms}
    sizes = {name: set() for name, *_ in forms}
    for _ in range(args.rounds):
        for name, argv, env, done, rows in forms:
            ms, size = first_screen(argv, env, work, done, rows)
            times[name].append(ms)
            sizes[name].add(size)
    shutil.rmtree(work, ignore_errors=True)

    print("%-22s%14s%14s%14s" % ("first screen", "median ms", "90th ms", "bytes"))
    for name, *_ in forms:
        ordered = sorted(times[name])
        p90 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.9))]
        size = "/".join(str(s) for s in sorted(sizes[name]))
        print("%-22s%14.2f%14.2f%14s" % (name, statistics.median(ordered), p90, size))


if __name__ == "__main__":
    main()
