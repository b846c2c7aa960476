#!/usr/bin/env python3
"""Lists the production C++ functions longer than N lines, longest first.

A function's length runs from the first line of its head to the line of its closing brace. The scan matches
braces after taking out comments, string and character literals and preprocessor lines; it knows a function body
by the head before its brace (a parameter list, no `=` before it), and counts a lambda or a local class as part of
the function it stands in. That is enough for this tree's code; it is not a C++ parser.

Usage: tools/long_functions.py [--min-lines N] [ROOT]
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
# Folders that hold no production code: tests, fuzzers, benchmarks and build trees.
SKIPPED_FOLDERS = ("tests", "fuzz", "bench")
SCOPE_KEYWORDS = re.compile(r"^(?:template\s*<.*>\s*)?(?:inline\s+)?(?:namespace|class|struct|union|enum|extern)\b")
CONTROL_KEYWORDS = {"if", "for", "while", "switch", "catch", "do", "else", "try", "return", "sizeof", "decltype",
                    "static_assert"}


def skipped(relative_folder):
    first = relative_folder.split(os.sep)[0]
    return first in SKIPPED_FOLDERS or first.startswith("build") or first.startswith(".")


def blanked(text):
    """The text with comments, literals and preprocessor lines replaced by spaces, line breaks kept."""
    out = []
    i = 0
    n = len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "\n":
            out.append(c)
            at_line_start = True
            i += 1
            continue
        if not c.isspace():
            at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" and (i == 0 or not text[i - 1].isalnum()) else None
        if raw:
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, i + raw.end())
            end = n if end < 0 else end + len(closing)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if c == "'" and i > 0 and text[i - 1].isalnum() and re.search(r"\b\d[\w']*$", text[max(0, i - 40):i]):
            out.append(" ")  # a digit separator, as in 1'000
            i += 1
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n - 1) - i - 1) + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def matching_brace(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code) - 1


def function_name(head):
    """The name before the head's parameter list, or None where the head is not a function's."""
    head = " ".join(head.split())
    if not head or SCOPE_KEYWORDS.match(head):
        return None
    depth = 0
    for i, c in enumerate(head):
        if c == "(":
            if depth == 0:
                before = head[:i].rstrip()
                if re.search(r"(?<![=!<>])=(?!=)", before.replace("operator=", "").replace("operator", "")):
                    return None
                name = re.search(r"((?:[\w:~]|operator\s*\S+?)+)\s*$", before)
                if not name:
                    return None
                word = name.group(1).split("::")[-1]
                if word in CONTROL_KEYWORDS:
                    return None
                return name.group(1)
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "=" and depth == 0 and "(" not in head[:i]:
            return None
    return None


def functions(code):
    """(name, first line, last line) of each function in the blanked code."""
    found = []
    head_start = 0
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c in ";}":
            head_start = i + 1
        elif c == "{":
            head = code[head_start:i]
            name = function_name(head)
            # A member's braced initialiser in a constructor's list is part of the head, not the body.
            if name and re.search(r"\)\s*:(?!:)", head) and re.search(r"[\w>]\s*$", head):
                i = matching_brace(code, i) + 1
                continue
            if name:
                close = matching_brace(code, i)
                offset = len(head) - len(head.lstrip())
                first = code.count("\n", 0, head_start + offset) + 1
                found.append((name, first, code.count("\n", 0, close) + 1))
                i = close + 1
                head_start = i
                continue
            if not SCOPE_KEYWORDS.match(" ".join(head.split())):
                i = matching_brace(code, i) + 1  # an initialiser: its braces hold no function
                head_start = i
                continue
            head_start = i + 1
        i += 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--min-lines", type=int, default=60, help="list functions longer than this (default 60)")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    rows = []
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative != "." and skipped(relative):
            subfolders[:] = []
            continue
        subfolders.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file_name)
            with open(path, encoding="utf-8", errors="replace") as source:
                code = blanked(source.read())
            for name, first, last in functions(code):
                length = last - first + 1
                if length > arguments.min_lines:
                    rows.append((length, os.path.relpath(path, root), first, name))
    rows.sort(key=lambda row: (-row[0], row[1], row[2]))
    for length, path, line, name in rows:
        print(f"{length:5}  {path}:{line}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
