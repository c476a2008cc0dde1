#!/usr/bin/env python3
"""Independent reference vertices for the chart and driver tests.

For each point t the plot goes to (trunc(s * X), 202 - trunc(200 * U)) with s = 400 / X of
point 100. U is the exact model's (curve_oracle.u_of); 200 * U is exact
in the 64-bit extended mantissa (8 + 53 bits), so it is truncated exactly. s and s * X are exact
rationals rounded to the extended mantissa, as the program rounds them. A truncation outside the
32-bit range, or a y that does not fit 32 bits, ends the list there, as it ends the plot.

A point where a last-place difference of U would move 200 * U across a whole number is marked,
as the one a fault in the last bit of the exponential would move; no case below has one. U = 1
and U = 1 - 2^-53 are not marked: there 1 - e is far from a rounding boundary.

Usage: chart_oracle.py            the C++ rows of the chart tests
       chart_oracle.py K T1 T2    the driver's answer to `vertices` after `curve K T1 T2`
"""
import math
import sys
import textwrap
from fractions import Fraction

from curve_oracle import round_to_bits, u_of, x_of

INT32_MIN, INT32_MAX = -2**31, 2**31 - 1


def trunc32(value: Fraction):
    """Truncation toward zero, or None where the value is outside the 32-bit range."""
    if not (INT32_MIN - 1 < value < INT32_MAX + 1):
        return None
    return math.trunc(value)


def vertices(k, t1, t2):
    """[(x, y, sensitive)] for the points that map, and whether a point failed after them."""
    last_x = Fraction(float(x_of(100, t1, t2)))
    s = round_to_bits(Fraction(400) / last_x, 64)
    result = []
    for t in range(1, 101):
        u = u_of(k, t1, t2, t)
        yv = trunc32(200 * Fraction(u))
        if yv is None:
            return result, True
        xv = trunc32(round_to_bits(s * Fraction(float(x_of(t, t1, t2))), 64))
        if xv is None or not INT32_MIN <= 202 - yv <= INT32_MAX:
            return result, True
        ulp = Fraction(math.ulp(u)) if u != 0 else Fraction(0)
        sensitive = u not in (1.0, 1 - 2**-53) and (math.trunc(200 * (Fraction(u) - ulp)) != yv
                     or math.trunc(200 * (Fraction(u) + ulp)) != yv)
        result.append((xv, 202 - yv, sensitive))
    return result, False


CASES = [
    ("k = 2, t1 = t2 = 5", 2, 5, 5),
    ("t1 + t2 = 3", 1, 1, 2),
    ("t1 + t2 = 1", 1, 0.5, 0.5),
    ("t1 = t2 = 60", 1, 60, 60),
    ("a negative k fails at t = 52", -1, 1, 2),
]


def print_rows():
    """The rows of tests/chart/ReferenceVertices.h."""
    for name, k, t1, t2 in CASES:
        points, failed = vertices(k, t1, t2)
        lower = [t for t, (x, _, _) in enumerate(points, 1) if x == 4 * t - 1]
        other = [t for t, (x, _, _) in enumerate(points, 1) if x not in (4 * t, 4 * t - 1)]
        marked = [t for t, (_, _, sensitive) in enumerate(points, 1) if sensitive]
        assert not other and not marked, (name, other, marked)
        print(f"    // {len(points)} points{', then a failure' if failed else ''}; "
              f"{len(lower)} on x = 4n - 1, the rest on 4n.")
        print(f'    {{"{name}", {k}, {t1}, {t2},')
        for label, column in (("x", 0), ("y", 1)):
            values = ", ".join(str(point[column]) for point in points)
            lines = textwrap.wrap(values, 92)
            print(f"     // {label}")
            print("     {" + "\n      ".join(lines) + "},")
        print("    },")


def print_answer(k, t1, t2):
    points, failed = vertices(k, t1, t2)
    print("0 200")
    for x, y, _ in points:
        print(x, y)
    print("error EInvalidOp Invalid floating point operation" if failed else "ok")


if __name__ == "__main__":
    if len(sys.argv) == 4:
        print_answer(*(float(word) for word in sys.argv[1:]))
    else:
        print_rows()
