#!/usr/bin/env python3
"""mvinst's start in directories of many files, next to dialog started in
the same directories in the same run, taking turns round by round.

For each size of directory (--sizes, 0, 10,000 and 100,000 empty files
unless told), made and left to settle for 4 s as bench/measure.py does:
  first screen   milliseconds from start to the complete first screen:
                 mvinst's opening question (started in the directory, which
                 is its drive D: and home, MV=D:\\), `dialog --menu` with
                 four items, `dialog --fselect DIR/ 20 70` (the directory's
                 names listed)
  peak RSS       VmHWM when that first screen is complete (mvinst and
                 dialog --fselect)
Then three printer descriptions are put among the files (another 4 s to
settle) and:
  list's page    milliseconds from Enter at the directory prompt of Modify
                 (D:\\ offered) to the list of printers' first page drawn
                 (its bottom line, " 3 Printer Descriptions Found" on it),
                 beside dialog --fselect's first screen in that directory
Figures are medians over --rounds rounds (5 unless told); in each round
every program takes its turn. --against measures another build the same
way in the same rounds; a figure it cannot give is shown as "-".

dialog --fselect's screen is complete at its last byte (the program then
silent for 50 ms) once its buttons and the directory's first name (in
dialog's order) are on the screen.

Usage: bench/start.py path/to/mvinst [--against path/to/other/mvinst]
                      [--sizes 0,10000,100000] [--rounds N]
"""

import argparse
import os
import select
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from burst import Terminal  # noqa: E402
from measure import ROWS, COLUMNS, PtyProgram, dialog_done, drawn, ensure_dialog, mvinst_opening_done, \
    mvinst_reach_menu  # noqa: E402
from wakeups import LIST_FOOT, write_descriptions  # noqa: E402

SETTLE_SECONDS = 4  # the facility trusts a directory's listing once it has stood 3 s unchanged
DESCRIPTIONS = ("EPSON", "LASER", "PLAIN")
FOUND = drawn("%d Printer Descriptions Found" % len(DESCRIPTIONS))
QUIET = 0.05


def mvinst_env(env, directory):
    return dict(env, HOME=directory, MV="D:\\", MVINST_DRIVES="D=" + directory)


def mvinst_first_screen(binary, env, directory):
    """(ms to the complete first screen, VmHWM in KiB then)."""
    program = PtyProgram([binary], mvinst_env(env, directory), directory)
    try:
        done = program.read_until(mvinst_opening_done, timeout=60)
        return (done - program.started) * 1000, program.peak_rss_kib()
    finally:
        program.stop()


def mvinst_list_page(binary, env, directory):
    """ms from Enter at Modify's directory prompt to the list's first page."""
    program = PtyProgram([binary], mvinst_env(env, directory), directory)
    try:
        program.read_until(mvinst_opening_done, timeout=60)
        mvinst_reach_menu(program)
        start = len(program.output)
        program.send(b"2")
        program.read_until(lambda out: drawn("Where are the printer descriptions?").search(out, start), timeout=10)
        program.output += program.drain(0.2)
        start = len(program.output)
        sent = time.perf_counter()
        program.send(b"\r")
        done = program.read_until(lambda out: FOUND.search(out, start) is not None
                                  and LIST_FOOT.search(out, start) is not None, timeout=60)
        return (done - sent) * 1000
    finally:
        program.stop()


def dialog_menu_first_screen(env, directory):
    argv = ["dialog", "--menu", "Choose", "12", "60", "4", "1", "One", "2", "Two", "3", "Three", "4", "Four"]
    program = PtyProgram(argv, dict(env, HOME=directory), directory)
    try:
        done = program.read_until(dialog_done, timeout=60)
        return (done - program.started) * 1000
    finally:
        program.stop()


def fselect_first_screen(env, directory, first_name):
    """(ms to the last byte of dialog --fselect's first screen, VmHWM in KiB then)."""
    program = PtyProgram(["dialog", "--fselect", directory + "/", "20", "70"], dict(env, HOME=directory), directory)
    terminal = Terminal(ROWS, COLUMNS)

    def complete():
        screen = [terminal.text(row, 1, COLUMNS) for row in range(1, ROWS + 1)]
        return any("Cancel" in line for line in screen) and \
            (first_name is None or any(first_name in line for line in screen))

    try:
        deadline = time.perf_counter() + 60
        last = None
        while True:
            wait = QUIET if complete() else deadline - time.perf_counter()
            if wait <= 0:
                raise TimeoutError("dialog --fselect's screen not complete")
            ready, _, _ = select.select([program.master], [], [], wait)
            if not ready:
                if complete():
                    return (last - program.started) * 1000, program.peak_rss_kib()
                continue
            chunk = os.read(program.master, 65536)
            last = time.perf_counter()
            program.output += chunk
            terminal.feed(chunk)
    finally:
        program.stop()


def make_directory(count):
    directory = tempfile.mkdtemp(prefix="mvinst-bench-start-")
    for i in range(count):
        open(os.path.join(directory, "F%07d.TXT" % i), "wb").close()
    return directory


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--against", help="another mvinst measured beside this one in the same rounds")
    parser.add_argument("--sizes", default="0,10000,100000", help="files in each directory, comma-separated")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    if not ensure_dialog():
        sys.exit("dialog is missing and could not be installed: it is the peer this measures against")

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "MVINST_MOUSE": "off"}
    builds = [("this", os.path.abspath(args.binary))]
    if args.against:
        builds.append(("against", os.path.abspath(args.against)))
    columns = [name for name, _ in builds] + ["dialog --menu", "dialog --fselect"]
    rows = []
    for count in (int(size) for size in args.sizes.split(",")):
        directory = make_directory(count)
        try:
            time.sleep(SETTLE_SECONDS)
            first_name = None if count == 0 else "F0000000.TXT"
            screens = {name: [] for name in columns}
            peaks = {name: [] for name in columns}
            for _ in range(args.rounds):
                for name, binary in builds:
                    try:
                        ms, peak = mvinst_first_screen(binary, env, directory)
                    except (TimeoutError, OSError):
                        ms = peak = None
                    screens[name].append(ms)
                    peaks[name].append(peak)
                screens["dialog --menu"].append(dialog_menu_first_screen(env, directory))
                ms, peak = fselect_first_screen(env, directory, first_name)
                screens["dialog --fselect"].append(ms)
                peaks["dialog --fselect"].append(peak)

            write_descriptions(directory, DESCRIPTIONS)
            time.sleep(SETTLE_SECONDS)
            pages = {name: [] for name in columns}
            for _ in range(args.rounds):
                for name, binary in builds:
                    try:
                        pages[name].append(mvinst_list_page(binary, env, directory))
                    except (TimeoutError, OSError):
                        pages[name].append(None)
                pages["dialog --fselect"].append(fselect_first_screen(env, directory, DESCRIPTIONS[0] + ".MVP")[0])
        finally:
            shutil.rmtree(directory, ignore_errors=True)
        rows.append(("%d files: first screen (ms)" % count, [median(screens[n]) for n in columns], "%.2f"))
        rows.append(("%d files: peak RSS (KiB)" % count,
                     [median(peaks[n]) if n != "dialog --menu" else None for n in columns], "%.0f"))
        rows.append(("%d files: list's page (ms)" % count,
                     [median(pages[n]) if n != "dialog --menu" else None for n in columns], "%.2f"))

    print("medians of %d rounds, taking turns; dialog --fselect's list's-page figure is its first screen there"
          % args.rounds)
    print("%-32s" % "" + "".join("%18s" % name for name in columns))
    for label, figures, form in rows:
        print("%-32s" % label + "".join("%18s" % ("-" if f is None else form % f) for f in figures))


if __name__ == "__main__":
    main()
