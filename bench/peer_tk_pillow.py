#!/usr/bin/python3
"""The peer of bench_pictures: the same work with Python's Tk binding and Pillow.

    peer_tk_pillow.py PICTURES_DIR [--cpp BENCH_JSON]

Times each case and prints milliseconds per run; given the JSON output of bench_pictures,
prints the library's times beside them and the ratio peer / library. The JPEG case uses
Pillow's draft mode, its reduced-scale decode, beside the library's scaled decode; the
full-decode case compares both full decodes.
"""
import argparse
import json
import os
import time
import tkinter as tk

from PIL import Image, ImageTk

MIN_SECONDS = 1.0


def per_run_ms(fn, min_seconds=MIN_SECONDS, min_runs=5):
    fn()  # warm up
    runs, start = 0, time.perf_counter()
    while True:
        fn()
        runs += 1
        elapsed = time.perf_counter() - start
        if elapsed >= min_seconds and runs >= min_runs:
            return elapsed * 1000.0 / runs


class PeerButton(tk.Canvas):
    """The button's construction steps and display call, written with the Tk binding."""

    def __init__(self, frame, back_color, fore_color, radius, width, height, pos_x, pos_y, text, family):
        super().__init__(frame, width=width, height=height)
        self.radius = radius
        self.place(x=pos_x, y=pos_y, width=width, height=height)
        self.btn = self.round_rectangle(0, 0, width, height, fill=back_color)
        self.bg_image = self.create_image(0, 0)
        self.btn_img = self.create_image(0, 0)
        self.btn_text = self.create_text(width // 2, height // 2, text=text, fill=fore_color,
                                         font=(family, 10), anchor="center")
        self.properties = {
            "id": "b", "width": width, "height": height, "backColor": back_color, "posX": pos_x, "posY": pos_y,
            "border": {"enabled": True, "borderSize": 0, "borderColor": "#000000"},
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "background": False, "bgImageName": "",
            "textFont": {"bold": False, "italic": False, "size": 12, "family": "Arial", "textAlign": ""},
            "text": "", "foreColor": "#000000",
        }

    def round_rectangle(self, x1, y1, x2, y2, **options):
        r = self.radius
        points = [x1 + r, y1, x2 - r, y1, x2 - r, y1, x2, y1 + r, x2, y1 + r, x2, y2 - r, x2, y2 - r,
                  x2 - r, y2, x2 - r, y2, x1 + r, y2, x1 + r, y2, x1, y2 - r, x1, y2 - r, x1, y1 + r,
                  x1, y1 + r, x1 + r, y1]
        return self.create_polygon(points, **options, smooth=True)

    def display_image(self, directory, name, width, height, coords, anchor="center", image_align="Left"):
        image = Image.open(os.path.join(directory, name)).resize((width, height))
        self.image_tk = ImageTk.PhotoImage(image)
        x, y = coords
        self.properties["image"] = {"enabled": True, "imageName": name, "imageAlign": image_align,
                                    "width": width, "height": height}
        self.coords(self.btn_img, x, y)
        self.itemconfigure(self.btn_img, anchor=anchor, image=self.image_tk)
        # "Left": the picture's box against the left edge, centred vertically.
        room_h = int(self.cget("height"))
        self.moveto(self.btn_img, 0, (room_h - height) / 2)
        self.itemconfigure(self.btn_img, anchor="center")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pictures")
    parser.add_argument("--cpp", help="bench_pictures --benchmark_format=json output")
    args = parser.parse_args()
    jpeg = os.path.join(args.pictures, "photo-1920x1080.jpg")
    png = os.path.join(args.pictures, "icon-256.png")

    root = tk.Tk()
    root.geometry("800x480+0+0")

    def photo(path, size, draft=False):
        def make():
            image = Image.open(path)
            if draft:  # Pillow's own reduced-scale JPEG decode, as the library's scaled one
                image.draft("RGB", (size, size))
            return ImageTk.PhotoImage(image.resize((size, size)))
        return make

    # As on the library's side, another photo stays alive throughout.
    kept = tk.PhotoImage(width=1, height=1)

    def button():
        b = PeerButton(root, "#0078d7", "#ffffff", 8, 160, 48, 10, 10, "Start", "Helvetica")
        b.display_image(args.pictures, "icon-256.png", 32, 32, (0, 0))
        b.destroy()

    peer = {
        "JpegPhoto1920x1080To200": per_run_ms(photo(jpeg, 200, draft=True)),
        "JpegPhoto1920x1080To200FullDecode": per_run_ms(photo(jpeg, 200)),
        "PngPhoto256To64": per_run_ms(photo(png, 64)),
        "ButtonWithTextAndPicture": per_run_ms(button),
    }
    del kept
    root.destroy()

    cpp = {}
    if args.cpp:
        with open(args.cpp) as f:
            for b in json.load(f)["benchmarks"]:
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
                cpp[b["name"]] = b["real_time"] * scale
    print(f"{'case':<36}{'tavlo ms':>10}{'Tk+Pillow ms':>14}{'ratio':>8}")
    for name, ms in peer.items():
        mine = cpp.get(name)
        if mine is None:
            print(f"{name:<36}{'-':>10}{ms:>14.2f}{'-':>8}")
        else:
            print(f"{name:<36}{mine:>10.2f}{ms:>14.2f}{ms / mine:>7.1f}x")


if __name__ == "__main__":
    main()
