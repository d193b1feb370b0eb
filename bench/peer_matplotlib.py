#!/usr/bin/python3
"""The peer of the chart benchmarks: the same charts with Python's Tk binding and matplotlib.

    peer_matplotlib.py --window
        one whole process: a window with a line and a pie chart to its first frame, then exit
    peer_matplotlib.py BUILD_DIR [--runs N]
        N paired rounds, both sides one after the other in each: the whole processes
        (bench_chart_window and this script's --window), then the redraws (bench_chart's
        Redraw cases, then the same charts here); prints the medians of both sides and the
        ratio peer / library
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import time

WIDTH, HEIGHT = 440, 300
LINE = """{"type": "line", "data": [14, 15.5, 17, 21, 19, 22.5, 24, 23, 20, 18],
    "xAxisLabel": "Hour", "yAxisLabel": "Degrees", "showXAxisLabel": True, "showYAxisLabel": True}"""
PIE = """{"type": "pie", "data": [{"value": 45}, {"value": 30}, {"value": 15},
    {"value": 10}], "xAxisLabel": "", "yAxisLabel": "", "showXAxisLabel": False, "showYAxisLabel": False}"""


def options(kind, data):
    return json.dumps({"type": kind, "data": data, "xAxisLabel": "", "yAxisLabel": "",
                       "showXAxisLabel": False, "showYAxisLabel": False})


# The same formulas as bench/chart_options.h, so both sides draw the same doubles.
def scatter(n):
    return options("scatter", [{"x": math.fmod(i * 0.6180339887, 1.0) * 100,
                                "y": math.fmod(i * 0.4142135623, 1.0) * 100} for i in range(n)])


def long_line(n):
    return options("line", [math.sin(i * 0.001) * 10 + math.fmod(i * 0.37, 1.0) for i in range(n)])


def many_wedges(n):
    return options("pie", [{"value": i} for i in range(1, n + 1)])


# bench_chart's Redraw cases, in its order.
REDRAWS = (
    ("RedrawLine", lambda: LINE),
    ("RedrawPie", lambda: PIE),
    ("RedrawScatter1000", lambda: scatter(1000)),
    ("RedrawScatter100000", lambda: scatter(100000)),
    ("RedrawLine100000", lambda: long_line(100000)),
    ("RedrawPie100", lambda: many_wedges(100)),
)
MIN_SECONDS = 0.5


def chart(root, text, x, y):
    """The chart's construction steps, written with matplotlib's Tk canvas."""
    from matplotlib.figure import Figure
    from matplotlib.backends.backend_tkagg import FigureCanvasTkAgg

    options = json.loads(text.replace("True", "true").replace("False", "false"))
    fig = Figure(figsize=(WIDTH / 100, HEIGHT / 100), dpi=100)
    ax = fig.add_subplot(111)
    canvas = FigureCanvasTkAgg(fig, master=root)
    canvas.get_tk_widget().place(x=x, y=y, width=WIDTH, height=HEIGHT)
    data = options["data"]
    if options["type"] == "line":
        ax.plot(data)
    elif options["type"] == "scatter":
        ax.scatter([d["x"] for d in data], [d["y"] for d in data])
    else:
        ax.pie([d["value"] for d in data], autopct="%1.1f%%")
    canvas.draw()
    return canvas


def window():
    import tkinter as tk

    root = tk.Tk()
    root.geometry("1280x800+0+0")
    chart(root, LINE, 10, 10)
    chart(root, PIE, 460, 10)
    root.update()


def process_ms(command):
    start = time.perf_counter()
    subprocess.run(command, check=True)
    return (time.perf_counter() - start) * 1000.0


def library_redraws(build):
    """One run of bench_chart's Redraw cases: milliseconds per redraw by name."""
    out = subprocess.run([os.path.join(build, "bin", "bench_chart"), "--benchmark_filter=^Redraw",
                          f"--benchmark_min_time={MIN_SECONDS}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        times[b["name"]] = b["real_time"] * scale
    return times


def compare(build, runs):
    import tkinter as tk

    from peer_tk_pillow import per_run_ms

    ours = [os.path.join(build, "bin", "bench_chart_window")]
    peer = [sys.executable, os.path.abspath(__file__), "--window"]
    process_ms(ours), process_ms(peer)  # warm the file cache

    root = tk.Tk()
    root.geometry("1280x800+0+0")
    texts = [(name, make()) for name, make in REDRAWS]

    names = ["WindowWithLineAndPieToFirstFrame"] + [name for name, _ in REDRAWS]
    mine = {name: [] for name in names}
    theirs = {name: [] for name in names}
    for _ in range(runs):
        mine[names[0]].append(process_ms(ours))
        theirs[names[0]].append(process_ms(peer))
        for name, ms in library_redraws(build).items():
            mine.setdefault(name, []).append(ms)
        for name, text in texts:
            canvas = chart(root, text, 0, 0)

            def redraw():
                canvas.draw()
                root.update()

            theirs[name].append(per_run_ms(redraw, MIN_SECONDS, 3))
            canvas.get_tk_widget().destroy()
    root.destroy()

    print(f"{'case (medians of %d paired rounds)' % runs:<40}{'tavlo ms':>12}{'matplotlib ms':>15}{'ratio':>8}")
    for name in names:
        peer_ms = statistics.median(theirs[name])
        if not mine.get(name):
            print(f"{name:<40}{'-':>12}{peer_ms:>15.2f}{'-':>8}")
            continue
        ms = statistics.median(mine[name])
        print(f"{name:<40}{ms:>12.2f}{peer_ms:>15.2f}{peer_ms / ms:>7.1f}x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?")
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    if args.window:
        window()
    else:
        compare(args.build, args.runs)


if __name__ == "__main__":
    main()
