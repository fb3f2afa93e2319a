#!/usr/bin/env python3
"""Start-up and CPU figures of the game's window, side by side with an anchor program.

For each program, alternating run by run: the time from launch to the first frame with
something drawn in its window (polled through Xlib every millisecond or so), the peak
memory (VmHWM) at that moment (for the game also at its first screen, the first frame
that differs from its launch picture), and the CPU of the first screen idling over a few seconds
(the share of one core); then the game's CPU in level 10 waiting for the line. Prints medians and the ratios game/anchor.

    tools/startup-bench.py [--runs N] [--anchor 'COMMAND' --anchor-title TITLE]
                           [--game 'COMMAND'] [--cpu-seconds S]

Runs under the current X display, or starts itself under xvfb-run when there is none.
The anchor is any other program with a window; the project installs none.
"""
import argparse
import ctypes
import ctypes.util
import os
import shlex
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class X11:
    """The few Xlib calls needed to find a window by title and look at its pixels."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(ctypes.c_void_p)]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        u = ctypes.POINTER(ctypes.c_uint)
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                        u, u, u, u]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # Windows come and go while they are looked at; their errors are expected.
        self.onError = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        self.x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x.XSetErrorHandler(ctypes.cast(self.onError, ctypes.c_void_p))
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            raise SystemExit("startup-bench: cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.d)

    def find(self, title, window=None):
        window = self.root if window is None else window
        name = ctypes.c_void_p()
        if self.x.XFetchName(self.d, window, ctypes.byref(name)) and name.value:
            found = ctypes.string_at(name.value).decode(errors="replace") == title
            self.x.XFree(name)
            if found:
                return window
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None
        kids = [children[i] for i in range(count.value)]
        if count.value:
            self.x.XFree(children)
        for kid in kids:
            hit = self.find(title, kid)
            if hit:
                return hit
        return None

    def drawn(self, window):
        """True once a grid of points over the window shows more than one colour."""
        grid = self.grid(window)
        return grid is not None and len(set(grid)) > 1

    def grid(self, window):
        """The colours of a 15 x 15 grid of points over the window, or None."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x.XGetGeometry(self.d, window, ctypes.byref(root), ctypes.byref(x),
                                   ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                                   ctypes.byref(border), ctypes.byref(depth)):
            return None
        width, height = w.value, h.value
        if width < 16 or height < 16:
            return None
        image = self.x.XGetImage(self.d, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        colours = []
        for gy in range(1, 16):
            for gx in range(1, 16):
                colours.append(self.x.XGetPixel(image, gx * width // 16, gy * height // 16))
        self.x.XDestroyImage(image)
        return tuple(colours)


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def first_frame(x11, command, title, timeout=20.0, follow=False):
    # The window of the program run before may still be closing (and may have the title).
    gone = time.perf_counter() + 2.0
    while x11.find(title) is not None and time.perf_counter() < gone:
        time.sleep(0.01)
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    window, seconds, memory = None, None, 0
    while time.perf_counter() - start < timeout and proc.poll() is None:
        if window is None:
            window = x11.find(title)
        if window is not None and x11.drawn(window):
            seconds = time.perf_counter() - start
            memory = peak_kb(proc.pid)
            break
        time.sleep(0.0005)
    # The game first shows a launch picture; its first screen is the next different frame.
    screen_seconds, screen_memory = seconds, memory
    if seconds is not None and follow:
        first = x11.grid(window)
        while time.perf_counter() - start < seconds + 3.0 and proc.poll() is None:
            now = x11.grid(window)
            if now is not None and now != first:
                screen_seconds = time.perf_counter() - start
                screen_memory = peak_kb(proc.pid)
                break
            time.sleep(0.0005)
    return proc, seconds, memory, screen_seconds, screen_memory


def cpu_share(proc, seconds):
    hz = os.sysconf("SC_CLK_TCK")
    before, t0 = cpu_ticks(proc.pid), time.perf_counter()
    time.sleep(seconds)
    after, t1 = cpu_ticks(proc.pid), time.perf_counter()
    return (after - before) / hz / (t1 - t0)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def main():
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                               sys.executable] + sys.argv)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--game", default=f"{ROOT}/build/quellbrook --data-dir /tmp/qb-startup-bench")
    ap.add_argument("--anchor", help="another program with a window, run alongside")
    ap.add_argument("--anchor-title", help="its window title")
    ap.add_argument("--cpu-seconds", type=float, default=3.0)
    args = ap.parse_args()
    x11 = X11()
    programs = [("game", shlex.split(args.game), "Quellbrook")]
    if args.anchor:
        programs.append(("anchor", shlex.split(args.anchor), args.anchor_title))
    results = {name: {"start_s": [], "peak_mb": [], "screen_s": [], "screen_mb": [],
                      "menu_cpu": []} for name, *_ in programs}
    for run in range(args.runs):
        for name, command, title in programs:
            proc, seconds, memory, screen, screen_memory = first_frame(
                x11, command, title, follow=name == "game")
            if seconds is None:
                stop(proc)
                raise SystemExit(f"startup-bench: {name} showed no frame ({' '.join(command)})")
            results[name]["start_s"].append(seconds)
            results[name]["peak_mb"].append(memory / 1024)
            results[name]["screen_s"].append(screen)
            results[name]["screen_mb"].append(screen_memory / 1024)
            if run == 0:  # the first screen idling, once per program
                time.sleep(1.0)
                results[name]["menu_cpu"].append(cpu_share(proc, args.cpu_seconds))
            stop(proc)
    # The game in a level waiting for the line (the window runs no input script, so the
    # attack's CPU comes from bench/, not from here).
    level = shlex.split(args.game) + ["--level", "10"]
    proc, *_ = first_frame(x11, level, "Quellbrook")
    time.sleep(1.0)
    waiting = cpu_share(proc, args.cpu_seconds)
    stop(proc)

    def med(name, key):
        return statistics.median(results[name][key]) if results[name][key] else float("nan")

    print(f"runs: {args.runs}, medians")
    for name, *_ in programs:
        print(f"  {name:7s} first frame {med(name, 'start_s') * 1000:6.1f} ms, "
              f"peak memory {med(name, 'peak_mb'):5.1f} MB, first screen idle CPU "
              f"{med(name, 'menu_cpu') * 100:5.1f}% of a core")
    print(f"  game    first screen after the launch picture {med('game', 'screen_s') * 1000:6.1f} ms, "
          f"peak memory {med('game', 'screen_mb'):5.1f} MB")
    if args.anchor:
        print(f"  game/anchor: first frame {med('game', 'start_s') / med('anchor', 'start_s'):.2f}x, "
              f"peak memory {med('game', 'peak_mb') / med('anchor', 'peak_mb'):.2f}x; "
              f"first screen {med('game', 'screen_s') / med('anchor', 'start_s'):.2f}x, "
              f"its peak memory {med('game', 'screen_mb') / med('anchor', 'peak_mb'):.2f}x")
    print(f"  game, level 10 waiting for the line: {waiting * 100:.1f}% of a core")


if __name__ == "__main__":
    main()
