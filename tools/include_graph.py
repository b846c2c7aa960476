#!/usr/bin/env python3
"""Which folders the files of each folder include, with how many #include
lines reach each one: the arrows between the layers at a glance.

A folder is a top-level folder of the tree; pc/ is split into its own files
and each of its subfolders (cpu, devices, bios, dos). Includes within a folder,
and of a file named without a folder, are not shown. The files are those git
knows of, untracked ones included, so that build trees are left out.
"""

import collections
import pathlib
import re
import subprocess

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder(path):
    parts = path.split("/")
    if len(parts) == 1:
        return None
    if parts[0] == "pc":
        return "pc" if len(parts) == 2 else "pc/" + parts[1]
    return parts[0]


def main():
    top = pathlib.Path(
        subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True, capture_output=True, text=True).stdout.strip()
    )
    listed = subprocess.run(
        ["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", "*.h", "*.cpp"],
        cwd=top, check=True, capture_output=True, text=True,
    ).stdout.split()
    reached = collections.defaultdict(collections.Counter)
    for name in listed:
        path = top / name
        if not path.is_file():  # removed but not yet committed
            continue
        source = folder(name)
        reached[source]  # a folder that includes nothing else is listed too
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = folder(included)
            if target is not None and target != source:
                reached[source][target] += 1
    width = max(len(source) for source in reached)
    for source in sorted(reached):
        counts = sorted(reached[source].items(), key=lambda item: (-item[1], item[0]))
        text = " ".join(f"{target}({count})" for target, count in counts) or "(none)"
        print(f"{source:<{width}} -> {text}")


if __name__ == "__main__":
    main()
