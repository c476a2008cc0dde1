#!/usr/bin/env python3
"""Independent reference values for the curve tests.

U comes from the exact model of the program's arithmetic (driver_oracle.py): every step an exact
rational rounded to the 64-bit extended format, the exponential at 300 bits rounded once to it,
the result rounded to double, so that the program, whose exponential is correctly rounded, must
give every bit. X comes from exact rational arithmetic, rounded as the program rounds: the sum
t1 + t2 to the 64-bit extended mantissa, the quotient t / (t1 + t2) to it, and that to double.
Prints C++ rows.
"""
from fractions import Fraction
import mpmath

mpmath.mp.dps = 50


def round_to_bits(value: Fraction, bits: int) -> Fraction:
    """Nearest value with `bits` significant bits, ties to even (normal range only)."""
    if value == 0:
        return value
    sign = -1 if value < 0 else 1
    value = abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** exponent > value:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= value:
        exponent += 1
    scale = Fraction(2) ** (exponent - bits + 1)
    scaled = value / scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * whole * scale


def hexfloat(value) -> str:
    return float(value).hex()


def x_of(t, t1, t2):
    s = round_to_bits(Fraction(t1) + Fraction(t2), 64)
    return round_to_bits(round_to_bits(Fraction(t) / s, 64), 53)


def u_of(k, t1, t2, t):
    from driver_oracle import Failure, Program
    program = Program()
    try:
        program.curve(k, t1, t2)
    except Failure:
        pass  # an overflow after point t leaves it written
    return program.table[t - 1][0]


def main():
    CASES = [
        (1, 1, 2, [1, 2, 3, 4, 50, 100]),
        (2, 5, 5, [10, 11, 20, 25, 50, 75, 100]),
        (1, 0.5, 0.5, [1, 2, 37, 38, 39, 100]),
        (3, 40, 60, [1, 99, 100]),
        (1, 60, 60, [25, 100]),
        (-1, 1, 2, [4, 100]),
        (0.75, 0.1, 0.2, [1, 7, 100]),
    ]

    for k, t1, t2, times in CASES:
        for t in times:
            print(f"    {{{k}, {t1}, {t2}, {t}, {hexfloat(u_of(k, t1, t2, t))}, "
                  f"{hexfloat(x_of(t, t1, t2))}}},  // U = {u_of(k, t1, t2, t)!r}, "
                  f"X = {float(x_of(t, t1, t2))!r}")

    # The last point written before an overflow: its U is still within the double range.
    print()
    for k, t1, t2, t in [(-709, 0.5, 0.5, 2), (10, -1, 0, 69), (-20000, 0.5, 0.5, 1)]:
        print(f"    {{{k}, {t1}, {t2}, {t}, {hexfloat(u_of(k, t1, t2, t))}, "
              f"{hexfloat(x_of(t, t1, t2))}}},  // U = {u_of(k, t1, t2, t)!r}")


if __name__ == "__main__":
    main()
