#!/usr/bin/env python3
"""Wall-clock time of a whole headless attempt as a process, start-up included.

Plays a level's reference solution (assets/levels/solutions/levelN.json) headless up to the
frame its result is decided (found once by halving, from the game's own reports), as a
fresh process each time, and a headless launch of that level alone (--frames 1). With
--baseline the same runs of another build alternate with the game's, run by run, so the
machine's load falls on both alike. Prints medians, the ratio game/baseline and the
attempt's simulated time per wall-clock time ("x real time").

    tools/headless-bench.py [--runs N] [--level N] [--game PATH] [--baseline PATH]

A first run of each program before the measured ones lets each keep its notes (the
checked designer files) as a player's machine would after one launch.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(program, args, report=None):
    """Seconds of wall-clock time one process takes, start to exit."""
    command = [program, "--headless"] + args + ["--report", report or os.devnull]
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit("headless-bench: %s exited with %d: %s" %
                         (" ".join(command), done.returncode, done.stderr.decode(errors="replace")))
    return seconds


def report_of(program, args):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run(program, args, out.name)
        with open(out.name, encoding="utf-8") as f:
            return json.load(f)


def result_frame(program, attempt, limit=3600):
    """The first frame after which the attempt's outcome is no longer "none"."""
    if report_of(program, attempt + ["--frames", str(limit)])["outcome"] == "none":
        raise SystemExit("headless-bench: no result within %d frames" % limit)
    low, high = 1, limit  # outcome "none" at low-1 frames (or none run), decided at high
    while low < high:
        middle = (low + high) // 2
        if report_of(program, attempt + ["--frames", str(middle)])["outcome"] == "none":
            low = middle + 1
        else:
            high = middle
    return high


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--level", type=int, default=10)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "quellbrook"))
    parser.add_argument("--baseline", help="another build's quellbrook, run alternately")
    options = parser.parse_args()

    solution = os.path.join(ROOT, "assets", "levels", "solutions", "level%d.json" % options.level)
    attempt = ["--level", str(options.level), "--input", solution]
    frames = result_frame(options.game, attempt)
    whole = attempt + ["--frames", str(frames)]
    launch = ["--level", str(options.level), "--frames", "1"]
    mine = report_of(options.game, whole)
    programs = [("game", options.game)]
    if options.baseline:
        programs.append(("baseline", options.baseline))
        theirs = report_of(options.baseline, whole)
        same = json.dumps(mine, sort_keys=True) == json.dumps(theirs, sort_keys=True)
        print("reports of the two builds: %s" % ("identical" if same else "DIFFERENT"))

    times = {(name, kind): [] for name, _ in programs for kind in ("attempt", "launch")}
    for _, program in programs:
        run(program, launch)
    for _ in range(options.runs):
        for name, program in programs:
            times[(name, "attempt")].append(run(program, whole))
            times[(name, "launch")].append(run(program, launch))

    simulated = mine["simulatedSeconds"]
    print("level %d: %d frames to its result (%s), %.2f s of play; medians of %d runs" %
          (options.level, frames, mine["outcome"], simulated, options.runs))
    median = {key: statistics.median(values) for key, values in times.items()}
    for name, _ in programs:
        a, l = median[(name, "attempt")], median[(name, "launch")]
        print("  %-8s attempt %6.1f ms = %5.0fx real time; launch alone %5.1f ms, frames %5.1f ms" %
              (name, a * 1000, simulated / a, l * 1000, (a - l) * 1000))
    if options.baseline:
        for kind in ("attempt", "launch"):
            print("  %s game/baseline: %.2fx" %
                  (kind, median[("game", kind)] / median[("baseline", kind)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
