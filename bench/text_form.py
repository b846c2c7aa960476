#!/usr/bin/env python3
"""Measures `mvp show` and `mvp build` next to `xxd` and `xxd -r` in the same run:
the time per file for a description as text and back, over the same files, and
the size of the text each writes.

Usage: bench/text_form.py [path/to/mvp] [--files N]
"""

import argparse
import os
import random
import subprocess
import tempfile
import time


def run_ms(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mvp", nargs="?", default="build/tools/mvp/mvp")
    parser.add_argument("--files", type=int, default=200)
    args = parser.parse_args()
    generator = random.Random(1)
    with tempfile.TemporaryDirectory() as directory:
        files = []
        for i in range(args.files):
            path = os.path.join(directory, f"P{i}.MVP")
            with open(path, "wb") as out:
                out.write(bytes(generator.randrange(256) for _ in range(1024)))
            files.append(path)
        # The two programs take turns file by file, so a busy machine weighs on both alike.
        spent = {"mvp show": 0.0, "mvp build": 0.0, "xxd": 0.0, "xxd -r": 0.0}
        for f in files:
            spent["mvp show"] += run_ms([args.mvp, "show", f, "-o", f + ".txt"])
            spent["xxd"] += run_ms(["xxd", f, f + ".hex"])
            spent["mvp build"] += run_ms([args.mvp, "build", f + ".txt", "-o", f + ".again"])
            spent["xxd -r"] += run_ms(["xxd", "-r", f + ".hex", f + ".back"])
        rows = []
        for name, there, back, suffix, text in (("mvp", "mvp show", "mvp build", ".again", ".txt"),
                                                 ("xxd", "xxd", "xxd -r", ".back", ".hex")):
            same = all(open(f, "rb").read() == open(f + suffix, "rb").read() for f in files)
            size = sum(os.path.getsize(f + text) for f in files) / len(files)
            rows.append((name, spent[there] / len(files), spent[back] / len(files), size, same))
    print(f"{args.files} random 1024-byte files (the worst case: every byte a raw byte)")
    print(f"{'program':8} {'to text ms':>11} {'back ms':>8} {'text bytes':>11}  round trip")
    for name, there, back, size, same in rows:
        print(f"{name:8} {there:11.2f} {back:8.2f} {size:11.0f}  {'same bytes' if same else 'DIFFERENT'}")


if __name__ == "__main__":
    main()
