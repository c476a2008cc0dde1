"""The chart for a report, as files other programs read: the SVG rendered by rsvg-convert against
the window's raster, and the page printed to PDF read back by pdftotext and rendered by pdftoppm.

    check_report.py svg DRIVER WORKDIR
    check_report.py pdf DRIVER WORKDIR

The driver runs the program's window on Qt's offscreen platform; the readers are the system's."""

import os
import struct
import subprocess
import sys
import zlib

BLACK, GREEN, RED, GREY, WHITE = (0, 0, 0), (0, 128, 0), (255, 0, 0), (128, 128, 128), (255, 255, 255)
# The chart's raster stands at (18, 20) of the picture, and is 401 x 201.
CHART_LEFT, CHART_TOP, CHART_WIDTH, CHART_HEIGHT = 18, 20, 401, 201


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def drive(driver, workdir, lines):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C", LANG="C")
    run = subprocess.run([driver], input="\n".join(lines) + "\n", capture_output=True, text=True, cwd=workdir, env=env, timeout=120)
    answers = run.stdout.splitlines()
    if run.returncode != 0 or any(a.startswith("error") for a in answers):
        fail("the driver answered:\n" + run.stdout + run.stderr)
    return answers


def png_pixels(path):
    """The RGB pixels of an 8-bit PNG, RGB or RGBA, as rows of tuples."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is no PNG file")
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    if depth != 8 or colour not in (2, 6):
        fail(path + ": only 8-bit RGB or RGBA is read here")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def ppm_pixels(path):
    """The pixels of a binary PPM (P6, 255) as rows of tuples."""
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    width, height = int(fields[1]), int(fields[2])
    return [[tuple(data[at + 3 * (y * width + x):at + 3 * (y * width + x) + 3]) for x in range(width)] for y in range(height)]


THREE_CURVES = ["form", "separator ,", "set Edit1 0,5", "set Edit2 2", "set Edit3 3", "click Button1",
                "set Edit1 1", "click Button1", "set Edit1 2", "click Button1"]


def check_svg(driver, workdir):
    # The grid alone first: the SVG's dotted lines are the raster's, pixel for pixel.
    drive(driver, workdir, ["form", "form-raster grid.ppm", "save-answer grid.svg", "key Ctrl+S"])
    subprocess.run(["rsvg-convert", "grid.svg", "-o", "grid-svg.png"], cwd=workdir, check=True, timeout=60)
    raster = ppm_pixels(os.path.join(workdir, "grid.ppm"))
    rendered = png_pixels(os.path.join(workdir, "grid-svg.png"))
    for y in range(CHART_HEIGHT):
        for x in range(CHART_WIDTH):
            if rendered[CHART_TOP + y][CHART_LEFT + x] != raster[y][x]:
                fail("the grid at (%d, %d) is %s in the SVG and %s in the raster"
                     % (x, y, rendered[CHART_TOP + y][CHART_LEFT + x], raster[y][x]))
    # Three curves: at each vertex the curve drawn last there has its colour, as in the raster.
    drive(driver, workdir, THREE_CURVES + ["form-raster curves.ppm", "save-answer curves.svg", "key Ctrl+S"])
    subprocess.run(["rsvg-convert", "curves.svg", "-o", "curves-svg.png"], cwd=workdir, check=True, timeout=60)
    raster = ppm_pixels(os.path.join(workdir, "curves.ppm"))
    rendered = png_pixels(os.path.join(workdir, "curves-svg.png"))
    vertices = drive(driver, workdir, ["curve 2 2 3", "vertices"])[1:-1]
    compared = 0
    for line in vertices:
        x, y = (int(v) for v in line.split())
        if 0 <= x < CHART_WIDTH and 0 <= y < CHART_HEIGHT:
            compared += 1
            if rendered[CHART_TOP + y][CHART_LEFT + x] != RED or raster[y][x] != RED:
                fail("the red curve's vertex (%d, %d) is %s in the SVG and %s in the raster"
                     % (x, y, rendered[CHART_TOP + y][CHART_LEFT + x], raster[y][x]))
    if compared < 50:
        fail("only %d of the red curve's vertices lie on the chart" % compared)
    print("the grid pixel for pixel, and %d vertices of the last curve, alike in the SVG and the raster" % compared)


def check_pdf(driver, workdir):
    drive(driver, workdir, THREE_CURVES + ["print-answer page.pdf", "key Ctrl+P"])
    text = subprocess.run(["pdftotext", "page.pdf", "-"], cwd=workdir, capture_output=True, text=True, check=True, timeout=60).stdout
    for expected in ["1,0", "0,5", "5", "10", "15", "20", "t1 + t2", "чёрная: k = 0,5", "зелёная: k = 1", "красная: k = 2",
                     "t1 = 2; t2 = 3"]:
        if expected not in text:
            fail("the printed page has no %r in its text:\n%s" % (expected, text))
    subprocess.run(["pdftoppm", "-r", "200", "-png", "-singlefile", "page.pdf", "page"], cwd=workdir, check=True, timeout=60)
    page = png_pixels(os.path.join(workdir, "page.png"))
    counts = {colour: sum(row.count(colour) for row in page) for colour in (BLACK, GREEN, RED)}
    for colour, count in counts.items():
        if count < 200:
            fail("the printed page shows %d pixels of %s" % (count, colour))
    print("the printed page reads back its axis values and legend, and shows %s" % counts)


if __name__ == "__main__":
    what, driver, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(workdir, exist_ok=True)
    {"svg": check_svg, "pdf": check_pdf}[what](driver, workdir)
