#!/usr/bin/env python3
"""The game's own CPU use in a window on the software renderer: starts Xvfb at 1280×720, runs one scene,
waits for a line of the game's log (or a warm-up), then reads the process's CPU time and resident memory
from /proc over a fixed wall span.

usage: measure_window_cpu.py BINARY SPAN -- GAME-ARGS...  [--after TEXT] [--warmup S]"""
import os
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    binary, span = sys.argv[1], float(sys.argv[2])
    rest = sys.argv[3:]
    after, warmup = None, 4.0
    if "--after" in rest:
        i = rest.index("--after")
        after = rest[i + 1]
        del rest[i:i + 2]
    if "--warmup" in rest:
        i = rest.index("--warmup")
        warmup = float(rest[i + 1])
        del rest[i:i + 2]
    game_args = rest[rest.index("--") + 1:] if "--" in rest else rest
    display = f":{90 + os.getpid() % 50}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    log = tempfile.NamedTemporaryFile(suffix=".log", delete=False).name
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", GALLIUM_DRIVER="llvmpipe")
    data = tempfile.mkdtemp()
    game = subprocess.Popen([binary, "--window", "--size", "1280x720", "--data-dir", data, "--log", log,
                             *game_args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start = time.monotonic()
        if after:
            while after not in open(log).read():
                if game.poll() is not None or time.monotonic() - start > 120:
                    sys.exit(f"never saw {after!r}")
                time.sleep(0.1)
        time.sleep(warmup)
        c0, t0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(span)
        c1, t1 = cpu_seconds(game.pid), time.monotonic()
        print(f"cores {(c1 - c0) / (t1 - t0):.2f}  rss {rss_mb(game.pid):.0f} MB  over {t1 - t0:.1f} s")
    finally:
        game.terminate()
        game.wait()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
