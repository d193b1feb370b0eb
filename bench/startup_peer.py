#!/usr/bin/python3
"""The start-up workload of bench/startup with Python's Tk binding and Pillow: the same
window as startup_tavlo, the picture scaled by Pillow into one photo every button shows.

    startup_peer.py PICTURES_DIR
"""
import os
import sys
import tkinter as tk

from PIL import Image, ImageTk

OUTLINE = [8, 0, 152, 0, 152, 0, 160, 8, 160, 8, 160, 32, 160, 32, 152, 40, 152, 40, 8, 40,
           8, 40, 0, 32, 0, 32, 0, 8, 0, 8, 8, 0]


def main():
    root = tk.Tk()
    root.geometry("1000x700+0+0")
    root.title("Start-up")
    root.configure(bg="#f0f0f0")
    icon = ImageTk.PhotoImage(Image.open(os.path.join(sys.argv[1], "icon-64.png")).resize((32, 32)))
    for i in range(60):
        c = tk.Canvas(root, width=160, height=40)
        c.place(x=4 + (i % 6) * 164, y=4 + (i // 6) * 44, width=160, height=40)
        c.create_polygon(OUTLINE, fill="#0078d7", smooth=True)
        c.create_image(16, 20, image=icon)
        c.create_text(80, 20, text=f"Button {i}", fill="#ffffff", font=("Helvetica", 10), anchor="center")
    for i in range(30):
        f = tk.Frame(root, bg="#ffffff")
        f.place(x=4 + (i % 6) * 164, y=452 + (i // 6) * 34, width=160, height=30)
        c = tk.Canvas(f, bg="#ffffff", width=160, height=30, relief="sunken")
        c.pack()
        c.create_text(80, 15, text=f"Label {i}", fill="#000000", font=("Helvetica", 10, "normal", "roman"),
                      anchor="center")
    root.update()


if __name__ == "__main__":
    main()
