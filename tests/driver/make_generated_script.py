#!/usr/bin/env python3
"""Writes generated.script: many curves, texts and numbers for the driver, from a fixed seed.

300 curves (k, t1, t2 as a user types them, a few negative or far out), each with its table and
its vertices; 1 531 texts to read under three separators; 500 doubles to write. Every build of
the driver, on every processor, must answer it byte for byte as generated.expected does.

Usage: python3 make_generated_script.py   (writes beside itself)
"""
import os
import random
import struct

rng = random.Random(20261224)


def decimal(low, high, places):
    return f"{rng.uniform(low, high):.{places}f}"


def curves():
    lines = []
    for i in range(300):
        kind = i % 10
        if kind < 6:    # the window's usual inputs
            k, t1, t2 = decimal(0.05, 8, rng.choice([0, 1, 2, 3])), decimal(0, 40, rng.choice([0, 1, 2])), decimal(0, 40, rng.choice([0, 1, 2]))
        elif kind == 6:  # short sums: steep curves from t = 1 on
            k, t1, t2 = decimal(0.5, 50, 2), decimal(0, 1.5, 3), decimal(0, 1.5, 3)
        elif kind == 7:  # sums that are no double: every step rounds
            k, t1, t2 = decimal(0.1, 5, 6), f"0.{rng.randrange(1, 10**7):07d}", f"{rng.randrange(0, 30)}.{rng.randrange(1, 10**5):05d}"
        elif kind == 8:  # negative k: U below zero, large exponentials
            k, t1, t2 = decimal(-6, -0.01, 3), decimal(0.5, 20, 1), decimal(0.5, 20, 1)
        else:           # large k: exponentials deep into the denormal range and below
            k, t1, t2 = decimal(100, 20000, 0), decimal(0.1, 3, 2), decimal(0.1, 3, 2)
        lines += [f"curve {k} {t1} {t2}", "table", "vertices"]
    return lines


def texts():
    lines = []
    separators = [",", ".", "\u2396"]
    for i in range(1531):
        sep = separators[i // 3 % 3]
        if i % 3 == 0:
            lines.append(f"separator {sep}")
        kind = rng.randrange(8)
        digits = str(rng.randrange(1, 10**rng.randrange(1, 22)))
        if kind == 0:
            text = digits
        elif kind == 1:
            cut = rng.randrange(0, len(digits) + 1)
            text = digits[:cut] + sep + digits[cut:]
        elif kind == 2:
            text = digits + "E" + str(rng.randrange(-340, 340))
        elif kind == 3:  # at and beyond the ends of the double and extended ranges
            text = digits[:1] + sep + digits[1:] + "e" + str(rng.choice([308, 309, -308, -320, -324, -325, 4931, 4932, 4933, -4950, -4951, -4952, rng.randrange(-5100, 5100)]))
        elif kind == 4:
            text = ("-" if rng.random() < 0.5 else "+") + digits[:3] + sep + digits[3:] + "e-" + str(rng.randrange(0, 30))
        elif kind == 5:  # long digit strings: the accumulation rounds
            text = str(rng.randrange(10**25, 10**40)) + sep + str(rng.randrange(10**10))
        elif kind == 6:
            text = " " * rng.randrange(3) + "0" + sep + "0" * rng.randrange(0, 30) + digits + " " * rng.randrange(3)
        else:  # not numbers
            text = rng.choice(["", "-", sep + sep, "1" + sep + "2" + sep + "3", "12x", "e5", "1e5000", "\\t5", "5e+-1", "0x10", "inf"])
        lines.append(f"parse {text}" if text else "parse ")
    return lines


def doubles():
    lines = ["separator ,"]
    for i in range(500):
        kind = i % 4
        if kind == 0:
            value = rng.uniform(0, 200) / rng.choice([1, 3, 7, 11, 13])
        elif kind == 1:
            value = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(63)))[0]  # any positive bits
        elif kind == 2:
            value = float(f"{rng.uniform(1, 10):.{rng.randrange(1, 17)}f}e{rng.randrange(-20, 25)}")
        else:
            value = float(rng.randrange(1, 10**rng.randrange(1, 19))) + rng.choice([0, 0.5, 0.25])
        if rng.random() < 0.2:
            value = -value
        lines.append(f"format {value.hex() if value == value else 'nan'}")
    return lines


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generated.script")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(curves() + texts() + doubles()) + "\n")


if __name__ == "__main__":
    main()
