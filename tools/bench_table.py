#!/usr/bin/env python3
"""Prints the performance budget's figures from one run of fireline_bench: each figure beside its
baseline from the same run, their ratio and the goal it is held to.

usage: bench_table.py BENCH.json"""
import json
import sys


def load(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("run_type", "iteration") == "iteration" and not r.get("error_occurred")}


def find(runs, prefix):
    for name, run in runs.items():
        if name.startswith(prefix):
            return run
    return None


def value(run, key):
    if run is None:
        return None
    if key == "time":  # CPU time: on a shared machine it moves less than wall time between separate runs
        return run["cpu_time"]
    return run.get(key)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, ours, base, base_name, ratio, goal, met):
        self.rows.append((figure, ours, base, base_name, ratio, goal, met))

    def show(self):
        head = ("figure", "ours", "baseline", "baseline is", "ratio", "goal", "met")
        cells = [head] + [tuple(fmt(c) for c in row) for row in self.rows]
        widths = [max(len(r[i]) for r in cells) for i in range(len(head))]
        for n, row in enumerate(cells):
            print("  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip())
            if n == 0:
                print("  ".join("-" * w for w in widths))


def fmt(cell):
    if cell is None:
        return "-"
    if isinstance(cell, bool):
        return "yes" if cell else "NO"
    if isinstance(cell, float):
        return f"{cell:.3g}" if abs(cell) < 1000 else f"{cell:.0f}"
    return str(cell)


def ratio_row(table, runs, figure, ours_run, ours_key, base_run, base_key, base_name, goal, at_most=True,
              unit=""):
    ours = value(find(runs, ours_run), ours_key)
    base = value(find(runs, base_run), base_key)
    ratio = ours / base if ours is not None and base else None
    met = None if ratio is None else (ratio <= goal if at_most else ratio >= goal)
    table.add(figure, with_unit(ours, unit), with_unit(base, unit), base_name, ratio,
              ("<= " if at_most else ">= ") + str(goal) + "x", met)


def with_unit(v, unit):
    return None if v is None else (f"{v:.3g} {unit}".strip() if unit else v)


def main():
    runs = load(sys.argv[1])
    t = Table()
    for scene, name in ((2, "desert"), (3, "mountain"), (4, "harbour"), (5, "frozen")):
        bot = find(runs, f"BM_WholeMission/bot:1/scene:{scene}/")
        idle = find(runs, f"BM_WholeMission/bot:0/scene:{scene}/")
        ours, base = value(bot, "sim_s_per_cpu_s"), value(idle, "sim_s_per_cpu_s")
        t.add(f"whole mission with the bot, {name}: sim s per CPU s", ours, base, "same map unplayed",
              ours / base if ours and base else None, ">= 1000 (absolute)", None if ours is None else ours >= 1000)
    for scene, name in ((2, "desert"), (3, "mountain"), (4, "harbour"), (5, "frozen")):
        run = find(runs, f"BM_CombatFrame/bot:1/scene:{scene}/")
        ratio = value(run, "frame_over_libraries")
        t.add(f"combat frame, {name}: us per frame", with_unit(value(run, "frame_us"), "us"),
              with_unit(value(run, "libraries_us"), "us"), "Bullet + Detour inside it", ratio, "<= 1.3x",
              None if ratio is None else ratio <= 1.3)
        idle = value(find(runs, f"BM_CombatFrame/bot:0/scene:{scene}/"), "frame_us")
        played = value(run, "frame_us")
        t.add(f"combat frame, {name}: played", with_unit(played, "us"), with_unit(idle, "us"),
              "same map unplayed", played / idle if played and idle else None, "(shown)", None)
    for n in (8, 256):
        run = find(runs, f"BM_SoldierStepRatio/{n}/")
        ratio = value(run, "ours_over_bullet")
        t.add(f"physics step, {n} soldiers", None, with_unit(value(run, "bullet_us_per_step"), "us"),
              "bare Bullet, same bodies", ratio, "<= 1.1x", None if ratio is None else ratio <= 1.1)
    for n in (8, 64, 256):
        ratio_row(t, runs, f"crowd step, {n} agents", f"BM_CrowdThroughAgents/{n}", "time", f"BM_CrowdDirect/{n}",
                  "time", "DetourCrowd driven by hand", 1.1, unit="us")
    fight = {n: find(runs, f"BM_SoldiersFighting/{n}") for n in (8, 64, 256)}
    ms = value(fight[256], "time")
    t.add("256 soldiers fighting: ms per frame", with_unit(ms / 1000 if ms else None, "ms"), None, "-", None, "<= 4 ms",
          None if ms is None else ms / 1000 <= 4.0)
    per = {n: (value(r, "time") / value(r, "engaged")) if r and value(r, "engaged") else None for n, r in fight.items()}
    t.add("cost per engaged soldier, 256 over 64", with_unit(per[256], "us"), with_unit(per[64], "us"),
          "64 soldiers", per[256] / per[64] if per[256] and per[64] else None, "~1x (linear)", None)
    for kept, name in ((1, "save kept"), (0, "new save")):
        run = find(runs, f"BM_StartUpToFirstFrame/kept_save:{kept}/")
        first, bare = value(run, "first_frame_ms"), value(run, "bare_process_ms")
        t.add(f"start-up to first frame and exit, {name}", with_unit(first, "ms"), with_unit(bare, "ms"),
              "the binary printing its usage", first / bare if first and bare else None, "<= 10 ms (absolute)",
              None if first is None else first <= 10.0)
        first, bare = value(run, "first_frame_cpu_ms"), value(run, "bare_process_cpu_ms")
        t.add(f"start-up to first frame and exit, {name}: processor time", with_unit(first, "ms"),
              with_unit(bare, "ms"), "the binary printing its usage", first / bare if first and bare else None,
              "<= 10 ms (absolute)", None if first is None else first <= 10.0)
    run = find(runs, "BM_RaycastRatio")
    ratio = value(run, "ours_over_bullet")
    t.add(f"rays among 1000 boxes ({fmt(value(run, 'rays_answered_differently'))} of 1024 answered differently)",
          None, None, "bare Bullet, same rays", ratio, "<= 1.1x", None if ratio is None else ratio <= 1.1)
    ratio_row(t, runs, "frame hooks over 10,000 components", "BM_EngineUpdatePhase", "time", "BM_BareVirtualLoop",
              "time", "packed virtual loop", 1.5, unit="ns")
    small, large = (find(runs, f"BM_TeardownBodies/{n}/") for n in (256, 2048))
    per_small, per_large = value(small, "us_per_body"), value(large, "us_per_body")
    t.add("taking apart 2048 resting bodies: us per body", with_unit(per_large, "us"), with_unit(per_small, "us"),
          "256 bodies", per_large / per_small if per_large and per_small else None, "~1x (linear)",
          None if not per_large or not per_small else per_large / per_small <= 1.5)
    t.show()
    print("\nThe window's figures (60 fps at 1280x720 on <= 1.5 cores and 150 MB; a still screen <= 0.2 cores)"
          " come from tools/measure_window_cpu.py under Xvfb.")


if __name__ == "__main__":
    main()
