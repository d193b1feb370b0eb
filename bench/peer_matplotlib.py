#!/usr/bin/python3
"""The peer of the chart benchmarks: the same charts with Python's Tk binding and matplotlib.

    peer_matplotlib.py --window
        one whole process: a window with a line and a pie chart to its first frame, then exit
    peer_matplotlib.py BUILD_DIR [--cpp BENCH_JSON] [--runs N]
        times N runs of each whole process, alternating (bench_chart_window and this script's
        --window), then redraws in process; prints both sides and the ratio peer / library
"""
import argparse
import json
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


def compare(build, cpp_json, runs):
    ours = [os.path.join(build, "bin", "bench_chart_window")]
    peer = [sys.executable, os.path.abspath(__file__), "--window"]
    process_ms(ours), process_ms(peer)  # warm the file cache
    mine, theirs = [], []
    for _ in range(runs):
        mine.append(process_ms(ours))
        theirs.append(process_ms(peer))
    rows = [("WindowWithLineAndPieToFirstFrame", statistics.median(mine), statistics.median(theirs))]

    import tkinter as tk

    from peer_tk_pillow import per_run_ms

    root = tk.Tk()
    root.geometry("1280x800+0+0")
    cpp = {}
    if cpp_json:
        with open(cpp_json) as f:
            for b in json.load(f)["benchmarks"]:
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
                cpp[b["name"]] = b["real_time"] * scale
    for name, text in (("RedrawLine", LINE), ("RedrawPie", PIE)):
        canvas = chart(root, text, 0, 0)

        def redraw():
            canvas.draw()
            root.update()

        rows.append((name, cpp.get(name), per_run_ms(redraw)))
        canvas.get_tk_widget().destroy()
    root.destroy()

    print(f"{'case (median of %d processes, redraws in process)' % runs:<50}{'tavlo ms':>10}{'matplotlib ms':>15}{'ratio':>8}")
    for name, ms, peer_ms in rows:
        if ms is None:
            print(f"{name:<50}{'-':>10}{peer_ms:>15.2f}{'-':>8}")
        else:
            print(f"{name:<50}{ms:>10.2f}{peer_ms:>15.2f}{peer_ms / ms:>7.1f}x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?")
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--cpp", help="bench_chart --benchmark_format=json output")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    if args.window:
        window()
    else:
        compare(args.build, args.cpp, args.runs)


if __name__ == "__main__":
    main()
