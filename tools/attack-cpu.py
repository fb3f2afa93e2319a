#!/usr/bin/env python3
"""CPU per frame of the game's window while the bees attack.

Plays a level's reference solution in a window (the line is down by frame 40, the attack
runs on for seconds after it) twice per round: once quitting after --from frames and once
after --to frames. The difference of the two processes' CPU time (user and system), over
the difference of their frames, is the CPU one attack frame costs, start-up and the first
frames taken out. Prints the median over the rounds, in milliseconds per frame and as a
share of the 16.7 ms a frame has at 60 frames per second.

    tools/attack-cpu.py [--game PATH] [--level N] [--size WxH] [--rounds R]
                        [--from F] [--to F]

Runs under the current X display, or starts itself under xvfb-run when there is none.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cpu_seconds(command, env):
    """Runs the command to its end; the CPU time it used, children included."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"attack-cpu: {' '.join(command)} exited with {proc.returncode}")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "quellbrook"))
    parser.add_argument("--level", type=int, default=10)
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--from", dest="start", type=int, default=120)
    parser.add_argument("--to", dest="end", type=int, default=420)
    args = parser.parse_args()
    if args.end <= args.start:
        sys.exit("attack-cpu: --to must be later than --from")
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                               sys.executable] + sys.argv)
    solution = os.path.join(ROOT, "assets", "levels", "solutions", f"level{args.level}.json")
    if not os.path.exists(solution):
        sys.exit(f"attack-cpu: no reference solution for level {args.level}")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    per_frame = []
    with tempfile.TemporaryDirectory() as data:
        def run(frames):
            return cpu_seconds([args.game, "--level", str(args.level), "--input", solution,
                                "--size", args.size, "--data-dir", data, "--frames",
                                str(frames)], env)
        run(args.start)  # the first launch fills the data folder's caches
        for _ in range(args.rounds):
            short, long = run(args.start), run(args.end)
            per_frame.append(1000.0 * (long - short) / (args.end - args.start))
    ms = statistics.median(per_frame)
    print(f"level {args.level} at {args.size}, frames {args.start}-{args.end}: "
          f"{ms:.2f} ms of CPU per frame (median of {args.rounds}; "
          f"{', '.join(f'{v:.2f}' for v in per_frame)}), {100.0 * ms * 60 / 1000:.0f}% of a core")


if __name__ == "__main__":
    main()
