#!/usr/bin/env python3
"""Input that arrives in one write, at mvinst's label prompt, next to
`dialog --inputbox` (and `whiptail --inputbox` where it is installed) in the
same run, each in a pseudo-terminal of 80 x 25.

mvinst is started in an empty directory; Y at the opening question, 1
(Create: the editor's page 1), Down and Enter open " Enter Printer
Description ", whose field is 60 cells on row 14 from column 11, the cursor
at its start. dialog and whiptail show an empty input box (dialog keeps at
most 2,048 characters, its default --max-input); the field's first cell is
where the cursor stands once the box is drawn.

Figures, for each program (each figure from a fresh start):
  59 chars: shown   seconds from the write of a 59-character label (all
                    characters distinct) to the screen showing all of them
                    in the field
  59 chars: kept    the characters the field holds then (dialog and
                    whiptail: what Enter hands back)
  100 KB: consumed  seconds from the start of a 102,400-character write to
                    every byte read by the program (the bytes it has read,
                    /proc/PID/io's rchar, reaching the size of the paste, and
                    the line discipline's queue toward it empty, FIONREAD on
                    the terminal's program side) and the screen settled (the
                    time of the last byte written before --quiet seconds of
                    silence)
  100 KB: kept      the characters the field holds once settled, and which
                    ones: "first N", or "first N + last" (the paste's last
                    character, one that occurs nowhere else in it, in the
                    last place), or "first N + K other"
  Home after paste  seconds from a Home key sent 0.1 s after the paste has
                    been written (every byte taken by the kernel; the write
                    blocks while the program does not read) to the cursor
                    standing at the field's first cell (and staying there)

A wait that is not over by its cap (--cap, 40 s) is shown as ">40". Home is
sent as the terminal would send it: CSI H, or SS3 H once the program has set
the application cursor mode (dialog, whiptail). The program's output is
followed by a small terminal model (characters and cursor), not by searching
for bytes, since a drawn character may come between any escape sequences.

Usage: bench/burst.py path/to/mvinst [--against path/to/other/mvinst]
                      [--cap SECONDS] [--quiet SECONDS] [--paste-bytes N]
"""

import argparse
import errno
import fcntl
import os
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import PtyProgram, ROWS, COLUMNS, drawn, ensure_dialog, mvinst_opening_done, mvinst_reach_menu  # noqa: E402


class Terminal:
    """Just enough of a terminal to follow what a screen shows: the characters
    in each cell and where the cursor stands, fed the bytes a program writes
    (mvinst's renderer, and the ncurses and slang of dialog and whiptail)."""

    def __init__(self, rows, columns):
        self.rows, self.columns = rows, columns
        self.cells = [[" "] * columns for _ in range(rows)]
        self.row = self.column = 0
        self.wrap_pending = False
        self.saved = (0, 0)
        self.top, self.bottom = 0, rows - 1
        self.application_cursor = False  # DECCKM: the arrows and Home as SS3
        self.autowrap = True  # DECAWM
        self.last_printed = " "
        self.bells = 0
        self.pending = b""

    def text(self, row, column, length):
        """The characters of `length` cells from (row, column), 1-based."""
        return "".join(self.cells[row - 1][column - 1:column - 1 + length])

    def cursor(self):
        return self.row + 1, self.column + 1

    def feed(self, data):
        data = self.pending + data
        i, n = 0, len(data)
        while i < n:
            byte = data[i]
            if byte == 0x1B:
                end = self._escape(data, i)
                if end is None:
                    break
                i = end
            elif byte < 0x20 or byte == 0x7F:
                self._control(byte)
                i += 1
            else:
                length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if i + length > n:
                    break
                self._print(data[i:i + length].decode("utf-8", "replace"))
                i += length
        self.pending = data[i:]

    def _escape(self, data, i):
        """Acts on the sequence at data[i] (ESC); returns the index after it,
        or None when it is not complete yet."""
        if i + 1 >= len(data):
            return None
        kind = data[i + 1]
        if kind == ord("["):
            j = i + 2
            while j < len(data) and not 0x40 <= data[j] <= 0x7E:
                j += 1
            if j >= len(data):
                return None
            self._csi(data[i + 2:j].decode("latin-1"), chr(data[j]))
            return j + 1
        if kind in (ord("]"), ord("P"), ord("_"), ord("^")):
            # OSC, DCS and the like: up to BEL or ST.
            j = i + 2
            while j < len(data):
                if data[j] == 0x07:
                    return j + 1
                if data[j] == 0x1B and j + 1 < len(data) and data[j + 1] == ord("\\"):
                    return j + 2
                j += 1
            return None
        if kind in b"()*+#%":
            return i + 3 if i + 2 < len(data) else None
        if kind == ord("7"):
            self.saved = (self.row, self.column)
        elif kind == ord("8"):
            self.row, self.column = self.saved
            self.wrap_pending = False
        elif kind == ord("M"):
            if self.row == self.top:
                self._scroll_down(1)
            else:
                self.row = max(0, self.row - 1)
        elif kind == ord("D"):
            self._line_feed()
        elif kind == ord("E"):
            self.column = 0
            self._line_feed()
        elif kind == ord("c"):
            self.__init__(self.rows, self.columns)
        return i + 2

    def _csi(self, parameters, final):
        private = parameters[:1] if parameters[:1] in ("?", ">", "<", "=") else ""
        body = parameters[len(private):].rstrip(" !\"#$%&'()*+,-./")
        numbers = []
        for part in body.split(";") if body else []:
            try:
                numbers.append(int(part.split(":")[0]) if part else 0)
            except ValueError:
                numbers.append(0)

        def number(index, default=1):
            value = numbers[index] if index < len(numbers) else 0
            return value if value else default

        if private:
            if private == "?" and final in "hl":
                if 1 in numbers:
                    self.application_cursor = final == "h"
                if 7 in numbers:
                    self.autowrap = final == "h"
            return
        if parameters.endswith(" ") or parameters.endswith("$") or parameters.endswith("!"):
            return  # cursor style (CSI n SP q), DECSTR and the like
        self.wrap_pending = final in "m" and self.wrap_pending
        if final in "Hf":
            self.row = min(self.rows, number(0)) - 1
            self.column = min(self.columns, number(1)) - 1
        elif final == "A":
            self.row = max(0, self.row - number(0))
        elif final in "Be":
            self.row = min(self.rows - 1, self.row + number(0))
        elif final in "Ca":
            self.column = min(self.columns - 1, self.column + number(0))
        elif final == "D":
            self.column = max(0, self.column - number(0))
        elif final == "E":
            self.row, self.column = min(self.rows - 1, self.row + number(0)), 0
        elif final == "F":
            self.row, self.column = max(0, self.row - number(0)), 0
        elif final in "G`":
            self.column = min(self.columns, number(0)) - 1
        elif final == "d":
            self.row = min(self.rows, number(0)) - 1
        elif final == "J":
            mode = number(0, 0)
            if mode == 0:
                self._erase(self.row, self.column, self.columns)
                for row in range(self.row + 1, self.rows):
                    self._erase(row, 0, self.columns)
            elif mode == 1:
                for row in range(self.row):
                    self._erase(row, 0, self.columns)
                self._erase(self.row, 0, self.column + 1)
            else:
                for row in range(self.rows):
                    self._erase(row, 0, self.columns)
        elif final == "K":
            mode = number(0, 0)
            start, end = ((self.column, self.columns) if mode == 0 else
                          (0, self.column + 1) if mode == 1 else (0, self.columns))
            self._erase(self.row, start, end)
        elif final == "X":
            self._erase(self.row, self.column, self.column + number(0))
        elif final == "@":
            line = self.cells[self.row]
            count = min(number(0), self.columns - self.column)
            line[self.column:] = [" "] * count + line[self.column:self.columns - count]
        elif final == "P":
            line = self.cells[self.row]
            count = min(number(0), self.columns - self.column)
            line[self.column:] = line[self.column + count:] + [" "] * count
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                for _ in range(number(0)):
                    self.cells.insert(self.row, [" "] * self.columns)
                    del self.cells[self.bottom + 1]
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                for _ in range(number(0)):
                    del self.cells[self.row]
                    self.cells.insert(self.bottom, [" "] * self.columns)
        elif final == "S":
            self._scroll_up(number(0))
        elif final == "T":
            self._scroll_down(number(0))
        elif final == "b":
            for _ in range(number(0)):
                self._print(self.last_printed)
        elif final == "r":
            self.top, self.bottom = number(0) - 1, min(self.rows, number(1, self.rows)) - 1
            self.row = self.column = 0
        elif final == "s":
            self.saved = (self.row, self.column)
        elif final == "u":
            self.row, self.column = self.saved

    def _erase(self, row, start, end):
        line = self.cells[row]
        for column in range(max(0, start), min(self.columns, end)):
            line[column] = " "

    def _scroll_up(self, count):
        for _ in range(count):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * self.columns)

    def _scroll_down(self, count):
        for _ in range(count):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * self.columns)

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll_up(1)
        else:
            self.row = min(self.rows - 1, self.row + 1)

    def _control(self, byte):
        if byte == 0x0D:
            self.column = 0
            self.wrap_pending = False
        elif byte in (0x0A, 0x0B, 0x0C):
            self._line_feed()
            self.wrap_pending = False
        elif byte == 0x08:
            self.column = max(0, self.column - 1)
            self.wrap_pending = False
        elif byte == 0x09:
            self.column = min(self.columns - 1, (self.column // 8 + 1) * 8)
        elif byte == 0x07:
            self.bells += 1

    def _print(self, character):
        if self.wrap_pending:
            self.column = 0
            self._line_feed()
            self.wrap_pending = False
        self.cells[self.row][self.column] = character
        self.last_printed = character
        if self.column == self.columns - 1:
            self.wrap_pending = self.autowrap
        else:
            self.column += 1


LABEL = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"  # 59 characters, no two alike
PASTE_CYCLE = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
PASTE_LAST = "#"  # occurs nowhere else in the paste
HOME_DELAY = 0.1
POLL = 0.002  # seconds between looks at the queue toward the program


def paste_text(size):
    return (PASTE_CYCLE * (size // len(PASTE_CYCLE) + 1))[:size - 1] + PASTE_LAST


class Session:
    """A program at its input field: its pseudo-terminal written without
    blocking (what the program has not read yet waits in `pending`), its
    output fed to a terminal model."""

    def __init__(self, program, field, directory):
        self.program = program
        self.field = field  # (row, column) of the field's first cell, 1-based
        self.directory = directory
        self.terminal = Terminal(ROWS, COLUMNS)
        self.terminal.feed(bytes(program.output))
        self.last_output = time.perf_counter()
        self.pending = b""
        self.written_at = None  # when the last of the pending bytes was taken
        self.ended = False
        fcntl.fcntl(program.master, fcntl.F_SETFL, fcntl.fcntl(program.master, fcntl.F_GETFL) | os.O_NONBLOCK)
        # The terminal's program side, opened anew, to ask how much input
        # waits in its line discipline.
        self.slave = os.open("/proc/%d/fd/0" % program.process.pid, os.O_RDWR | os.O_NOCTTY)

    def write(self, data):
        self.pending += data
        self.written_at = None
        self._write_some()

    def _write_some(self):
        try:
            taken = os.write(self.program.master, self.pending)
        except BlockingIOError:
            return
        self.pending = self.pending[taken:]
        if not self.pending:
            self.written_at = time.perf_counter()

    def pump(self, timeout):
        """Waits up to `timeout` for output (or room for pending input);
        returns True when output came."""
        readers = [] if self.ended else [self.program.master]
        writers = [self.program.master] if self.pending and not self.ended else []
        if not readers and not writers:
            time.sleep(max(0.0, timeout))
            return False
        ready, room, _ = select.select(readers, writers, [], max(0.0, timeout))
        if room:
            self._write_some()
        if not ready:
            return False
        try:
            chunk = os.read(self.program.master, 65536)
        except BlockingIOError:
            return False
        except OSError as error:
            if error.errno != errno.EIO:
                raise
            chunk = b""
        if not chunk:
            self.ended = True
            return False
        self.last_output = time.perf_counter()
        self.program.output += chunk
        self.terminal.feed(chunk)
        return True

    def settle(self, quiet, deadline):
        """Reads until `quiet` seconds of silence (or the deadline); returns
        True when the screen settled."""
        while True:
            now = time.perf_counter()
            if now - self.last_output >= quiet:
                return True
            if now >= deadline or self.ended:
                return self.ended
            self.pump(min(deadline - now, quiet - (now - self.last_output)))

    def queued(self):
        """Bytes in the line discipline's queue toward the program."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]

    def bytes_read(self):
        """What the program has read so far (every read, /proc/PID/io)."""
        for line in self.program.proc("io").splitlines():
            if line.startswith("rchar:"):
                return int(line.split()[1])
        raise RuntimeError("no rchar in /proc/%d/io" % self.program.process.pid)

    def home_key(self):
        return b"\x1bOH" if self.terminal.application_cursor else b"\x1b[H"

    def close(self):
        os.close(self.slave)
        self.program.stop()
        shutil.rmtree(self.directory, ignore_errors=True)


def quiet_output(program, quiet):
    """What the program writes until `quiet` seconds of silence, kept in its output."""
    got = program.drain(quiet)
    program.output += got
    return got


class Mvinst:
    FIELD = (14, 11)
    WIDTH = 60
    TITLE = drawn(" Enter Printer Description ")

    def __init__(self, name, binary):
        self.name = name
        self.argv = [os.path.abspath(binary)]

    def open(self, env):
        directory = tempfile.mkdtemp(prefix="mvinst-bench-burst-")
        program = PtyProgram(self.argv, dict(env, HOME=directory), directory)
        try:
            program.read_until(mvinst_opening_done, timeout=10)
            mvinst_reach_menu(program)
            program.send(b"1")
            program.read_until(lambda out: drawn("Page 1 of 5 pages").search(out) is not None, timeout=5)
            start = len(program.output)
            program.send(b"\x1b[B\r")
            program.read_until(lambda out: self.TITLE.search(out, start) is not None and out.endswith(b"\x1b[?25h"),
                               timeout=5)
            quiet_output(program, 0.3)
            session = Session(program, self.FIELD, directory)
        except BaseException:
            program.stop()
            shutil.rmtree(directory, ignore_errors=True)
            raise
        if session.terminal.cursor() != self.FIELD:
            session.close()
            raise RuntimeError("%s: the cursor stands at %s, not at the field's start %s"
                               % (self.name, session.terminal.cursor(), self.FIELD))
        return session

    def kept(self, session):
        row, column = self.FIELD
        return session.terminal.text(row, column, self.WIDTH).rstrip(" ")


class InputBox:
    """dialog or whiptail with an empty input box; what Enter hands back is
    written to a file (--output-fd 3)."""

    def __init__(self, name, tool):
        self.name = name
        self.tool = tool

    def open(self, env):
        directory = tempfile.mkdtemp(prefix="mvinst-bench-burst-")
        self.result = os.path.join(directory, "result")
        argv = ["sh", "-c", 'exec "$1" --output-fd 3 --inputbox "Enter Printer Description" 10 70 3>"$2"',
                "sh", self.tool, self.result]
        session = Session(PtyProgram(argv, dict(env, HOME=directory), directory), None, directory)
        try:
            deadline = time.perf_counter() + 10
            while not any("Cancel" in session.terminal.text(row, 1, COLUMNS) for row in range(1, ROWS + 1)):
                if time.perf_counter() >= deadline or session.ended:
                    raise TimeoutError("%s: no input box" % self.name)
                session.pump(deadline - time.perf_counter())
            session.settle(0.3, deadline)
        except BaseException:
            session.close()
            raise
        session.field = session.terminal.cursor()
        return session

    def kept(self, session):
        session.write(b"\r")
        # The end is seen in the process, not in the terminal: the session
        # holds the program's side open.
        deadline = time.perf_counter() + 10
        while session.program.process.poll() is None and time.perf_counter() < deadline:
            session.pump(0.01)
        session.program.process.wait(timeout=5)
        with open(self.result, encoding="latin-1") as f:
            return f.read().rstrip("\n")


def label_burst(subject, env, cap, quiet):
    """Seconds from the write of the 59-character label to all of it shown
    (None past the cap), and what the field keeps."""
    session = subject.open(env)
    try:
        row, column = session.field
        start = time.perf_counter()
        deadline = start + cap
        session.write(LABEL.encode())
        shown = None
        while shown is None and time.perf_counter() < deadline and not session.ended:
            if session.pump(deadline - time.perf_counter()) and \
                    session.terminal.text(row, column, len(LABEL)) == LABEL:
                shown = session.last_output - start
        session.settle(quiet, time.perf_counter() + cap)
        return shown, subject.kept(session)
    finally:
        session.close()


def paste_consumed(subject, env, size, cap, quiet):
    """Seconds from the start of the paste's write to every byte read and
    the screen settled (None past the cap), and what the field keeps."""
    session = subject.open(env)
    try:
        paste = paste_text(size).encode()
        read_before = session.bytes_read()
        start = time.perf_counter()
        deadline = start + cap
        session.write(paste)
        consumed = candidate = None
        settled = False
        while time.perf_counter() < deadline and not session.ended:
            session.pump(POLL)
            now = time.perf_counter()
            if consumed is None:
                # Every byte taken by the kernel, read by the program, and
                # nothing left toward it, seen twice a poll apart (the kernel
                # may be moving a last piece into the queue between looks).
                empty = (not session.pending and session.bytes_read() - read_before >= len(paste)
                         and session.queued() == 0)
                if not empty:
                    candidate = None
                elif candidate is None:
                    candidate = now
                elif now - candidate >= POLL:
                    consumed = candidate
            elif now - session.last_output >= quiet:
                settled = True
                break
        figure = max(consumed, session.last_output) - start if settled else None
        return figure, subject.kept(session)
    finally:
        session.close()


def home_after_paste(subject, env, size, cap, quiet):
    """Seconds from a Home sent 0.1 s after the paste has been written to
    the cursor standing at the field's first cell: None past the cap, "-"
    when the paste was not taken within the cap (no Home sent)."""
    session = subject.open(env)
    try:
        paste = paste_text(size).encode()
        start = time.perf_counter()
        session.write(paste)
        home_queued = False
        home_sent = at_field = None
        while not session.ended:
            came = session.pump(POLL)
            now = time.perf_counter()
            if home_sent is None:
                if not home_queued:
                    if session.written_at is not None and now >= session.written_at + HOME_DELAY:
                        session.write(session.home_key())
                        home_queued = True
                    elif now - start >= cap:
                        return "-"
                if home_queued and session.written_at is not None:
                    home_sent = session.written_at
                    if session.terminal.cursor() == session.field:
                        at_field = home_sent
                continue
            if came:
                if session.terminal.cursor() != session.field:
                    at_field = None
                elif at_field is None:
                    at_field = session.last_output
            if at_field is not None and now - session.last_output >= quiet:
                return max(0.0, at_field - home_sent)
            if now - home_sent >= cap:
                return None
        return None
    finally:
        session.close()


def which_kept(kept, text):
    prefix = 0
    while prefix < min(len(kept), len(text)) and kept[prefix] == text[prefix]:
        prefix += 1
    if prefix == len(kept):
        return "first %d" % prefix
    if prefix == len(kept) - 1 and kept[-1] == text[-1]:
        return "first %d + last" % prefix
    return "first %d + %d other" % (prefix, len(kept) - prefix)


def seconds(figure, cap):
    if figure == "-":
        return "-"
    if figure is None:
        return ">%g" % cap
    return "%.4f" % figure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--against", help="another mvinst measured beside this one on the same inputs")
    parser.add_argument("--cap", type=float, default=40.0, help="seconds a wait may last (shown as >CAP)")
    parser.add_argument("--quiet", type=float, default=2.0,
                        help="seconds of silence that say the screen has settled")
    parser.add_argument("--paste-bytes", type=int, default=102400)
    args = parser.parse_args()

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "MVINST_MOUSE": "off"}
    subjects = [Mvinst("this", args.binary)]
    if args.against:
        subjects.append(Mvinst("against", args.against))
    if ensure_dialog():
        subjects.append(InputBox("dialog", "dialog"))
    else:
        print("dialog could not be installed; measuring mvinst alone", file=sys.stderr)
    if shutil.which("whiptail"):
        subjects.append(InputBox("whiptail", "whiptail"))

    paste = paste_text(args.paste_bytes)
    rows = {name: [] for name in ("59 chars: shown (s)", "59 chars: kept", "59 chars: which",
                                  "100 KB: consumed (s)", "100 KB: kept", "100 KB: which",
                                  "Home after paste (s)")}
    if args.paste_bytes != 102400:
        rows = {name.replace("100 KB", "%d B" % args.paste_bytes): [] for name in rows}
    names = list(rows)
    for subject in subjects:
        shown, kept = label_burst(subject, env, args.cap, args.quiet)
        rows[names[0]].append(seconds(shown, args.cap))
        rows[names[1]].append(str(len(kept)))
        rows[names[2]].append(which_kept(kept, LABEL))
        consumed, kept = paste_consumed(subject, env, args.paste_bytes, args.cap, args.quiet)
        rows[names[3]].append(seconds(consumed, args.cap))
        rows[names[4]].append(str(len(kept)))
        rows[names[5]].append(which_kept(kept, paste))
        rows[names[6]].append(seconds(home_after_paste(subject, env, args.paste_bytes, args.cap, args.quiet),
                                      args.cap))

    print("%-24s" % "" + "".join("%20s" % subject.name for subject in subjects))
    for name in names:
        print("%-24s" % name + "".join("%20s" % cell for cell in rows[name]))
    if "-" in rows[names[6]]:
        print("-: the paste was not taken within the cap, so no Home was sent")


if __name__ == "__main__":
    main()
