#!/usr/bin/env python3
"""Checks the driver's answers to a script against an exact model of the program's arithmetic.

Every extended-precision step is an exact rational rounded to 64 bits (ties to even, denormals
below 2^-16382, infinity from 2^16384 - 2^16319 on), every store rounds that to a double, and the
exponential is mpmath's at 300 bits, rounded once to 64. Text to number accumulates the digits
with those roundings and scales them by the exact power of ten; number to text rounds the exact
decimal expansion to 18 digits (ties to even), then half up. Knows the commands separator,
parse, format, curve, table and vertices; any other line is skipped with its answer.

Usage: driver_oracle.py SCRIPT ANSWERS     prints the first differences, exits 1 if any
"""
import math
import sys
from fractions import Fraction

import mpmath

mpmath.mp.prec = 300
INF = float("inf")


def round_bits(x, bits, min_exponent, max_exponent):
    """x rounded to `bits` significant bits, denormal below 2^min_exponent; None for infinity."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    e = max(e, min_exponent)
    ulp = Fraction(2) ** (e - bits + 1)
    q, r = divmod(x / ulp, 1)
    q = int(q)
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and q % 2 == 1):
        q += 1
    value = q * ulp
    if value >= Fraction(2) ** max_exponent:
        return None
    return sign * value


def r64(x):
    return round_bits(x, 64, -16382, 16384)


def r53(x):
    return round_bits(x, 53, -1022, 1024)


class Failure(Exception):
    pass


def fail(name, message):
    raise Failure(f"error {name} {message}")


def to_double(x):
    if x is None:
        return INF
    value = r53(x)
    if value is None:
        fail("EOverflow", "Floating point overflow")
    return float(value)


def hex_double(value):
    if value != value:
        return "nan"
    if math.isinf(value):
        return "inf" if value > 0 else "-inf"
    mantissa, _, exponent = value.hex().partition("p")
    mantissa = mantissa.rstrip("0").rstrip(".")
    return f"{mantissa}p{exponent}"


def exp64(m):
    result = mpmath.exp(mpmath.mpf(m.numerator) / m.denominator)
    # mpmath at 300 bits is far inside the rounding of any binary80 argument.
    mantissa, exponent = mpmath.frexp(result)
    exact = Fraction(int(mpmath.floor(mantissa * 2**300))) * Fraction(2) ** (int(exponent) - 300)
    value = r64(exact)
    if value is None:
        fail("EOverflow", "Floating point overflow")
    return value


class Program:
    def __init__(self):
        self.table = [(0.0, 0.0, 0.0)] * 100
        self.separator = "."

    def curve(self, k, t1, t2):
        T = 1
        while T <= 100:
            S = r64(Fraction(t1) + Fraction(t2))
            if S > T:
                if S == 0:
                    fail("EZeroDivide", "Floating point division by zero")
                self.table[T - 1] = (0.0, to_double(r64(T / S)), float(T))
            else:
                if S == 0:
                    fail("EZeroDivide", "Floating point division by zero")
                q = r64(T / S)
                d = r64(q - 1)
                m = r64(d * -Fraction(k))
                e = exp64(m)
                U = to_double(r64(1 - e))
                self.table[T - 1] = (U, to_double(q), float(T))
            T += 1

    def vertices(self):
        lines = ["0 200"]
        last_x = Fraction(self.table[99][1])
        for U, X, _ in self.table:
            height = r64(200 * Fraction(U))
            if not (-2**31 - 1 < height < 2**31):
                return lines, "error EInvalidOp Invalid floating point operation"
            if last_x == 0:
                return lines, "error EZeroDivide Floating point division by zero"
            scale = r64(400 / last_x)
            x = r64(scale * Fraction(X))
            if not (-2**31 - 1 < x < 2**31):
                return lines, "error EInvalidOp Invalid floating point operation"
            y = 202 - math.trunc(height)
            if y > 2**31 - 1:
                return lines, "error EInvalidOp Invalid floating point operation"
            lines.append(f"{math.trunc(x)} {y}")
        return lines, "ok"

    def parse(self, text):
        invalid = Failure(f"error EConvertError '{escape(text)}' is not a valid floating point value")
        i, n = 0, len(text)
        while i < n and text[i] == " ":
            i += 1
        negative = False
        if i < n and text[i] in "+-":
            negative = text[i] == "-"
            i += 1
        digits, seen, fraction = Fraction(0), False, 0
        exact = True

        def add(value, digit):
            return r64(r64(value * 10) + digit)

        while i < n and text[i].isdigit() and text[i] in "0123456789":
            digits = add(digits, int(text[i])) if digits is not None else None
            seen, i = True, i + 1
        if text.startswith(self.separator, i):
            i += len(self.separator)
            seen = True
            while i < n and text[i] in "0123456789":
                digits = add(digits, int(text[i])) if digits is not None else None
                fraction, i = fraction + 1, i + 1
        if not seen:
            raise invalid
        exponent = 0
        if i < n and text[i] in "eE":
            i += 1
            sign = 1
            if i < n and text[i] in "+-":
                sign = -1 if text[i] == "-" else 1
                i += 1
            while i < n and text[i] in "0123456789":
                exponent = min(exponent * 10 + int(text[i]), 10**6)
                i += 1
            if exponent >= 5000:
                raise invalid
            exponent *= sign
        while i < n and text[i] == " ":
            i += 1
        if i != n or digits is None:
            raise invalid
        value = r64(digits * Fraction(10) ** (exponent - fraction)) if digits != 0 else Fraction(0)
        if value is None:
            raise invalid
        double = to_double(value)
        return -double if negative else double

    def format(self, value):
        if value == 0:
            return "0"
        if value != value:
            return "NAN"
        if math.isinf(value):
            return "INF" if value > 0 else "-INF"
        exact = abs(Fraction(value))
        power = math.floor(math.log10(abs(value))) - 17
        while True:
            scaled = exact / Fraction(10) ** power
            q, r = divmod(scaled, 1)
            q = int(q)
            if r > Fraction(1, 2) or (r == Fraction(1, 2) and q % 2):
                q += 1
            if q >= 10**18:
                power += 1
            elif q < 10**17:
                power -= 1
            else:
                break
        digits = str(q)
        E = power + 18
        if digits[15] >= "5":
            head = str(int(digits[:15]) + 1)
            if len(head) > 15:
                E += 1
            digits = head
        else:
            digits = digits[:15]
        digits = digits.rstrip("0") or "0"
        if -3 <= E <= 15:
            if E <= 0:
                text = "0" + self.separator + "0" * -E + digits
            elif E >= len(digits):
                text = digits + "0" * (E - len(digits))
            else:
                text = digits[:E] + self.separator + digits[E:]
        else:
            text = digits[0] + (self.separator + digits[1:] if len(digits) > 1 else "") + "E" + str(E - 1)
        return ("-" if value < 0 else "") + text


def unescape(text):
    out, i = [], 0
    raw = text.encode()
    result = bytearray()
    while i < len(raw):
        c = raw[i:i + 1]
        if c == b"\\":
            nxt = raw[i + 1:i + 2]
            if nxt == b"x":
                result.append(int(raw[i + 2:i + 4], 16))
                i += 4
                continue
            result += {b"\\": b"\\", b"s": b" ", b"t": b"\t", b"n": b"\n", b"r": b"\r"}[nxt]
            i += 2
            continue
        result += c
        i += 1
    return result.decode("utf-8", errors="surrogateescape")


def escape(text):
    out = []
    for index, c in enumerate(text):
        if c == " " and (index == 0 or index == len(text) - 1):
            out.append("\\s")
        elif c == "\\":
            out.append("\\\\")
        elif c in "\t\n\r":
            out.append({"\t": "\\t", "\n": "\\n", "\r": "\\r"}[c])
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append(f"\\x{ord(c):02X}")
        else:
            out.append(c)
    return "".join(out)


def number(word):
    return float.fromhex(word) if "0x" in word else float(word)


def main():
    script = [line for line in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1] if line and not line.startswith("#")]
    # The transcript's answers: all but its commands ("> ...") and the script's comments.
    transcript = open(sys.argv[2], encoding="utf-8").read().split("\n")[:-1]
    answers = [line for line in transcript if not line.startswith("> ") and not line.startswith("#") and line]
    program, position, differences, checked = Program(), 0, 0, 0
    for line in script:
        command, _, argument = line.partition(" ")
        expected = []
        try:
            if command == "separator":
                program.separator = unescape(argument)
                expected = ["ok"]
            elif command == "parse":
                expected = ["ok " + hex_double(program.parse(unescape(argument)))]
            elif command == "format":
                expected = ["ok " + escape(program.format(number(argument)))]
            elif command == "curve":
                program.curve(*(number(word) for word in argument.split(" ")))
                expected = ["ok"]
            elif command == "table":
                expected = [f"{t} {hex_double(U)} {hex_double(X)} {hex_double(T)}"
                            for t, (U, X, T) in enumerate(program.table, 1)] + ["ok"]
            elif command == "vertices":
                lines, last = program.vertices()
                expected = lines + [last]
            else:
                raise SystemExit(f"driver_oracle.py: no model of {command!r}")
        except Failure as failure:
            expected = expected + [str(failure)] if command != "vertices" else expected
        actual = answers[position:position + len(expected)]
        position += len(expected)
        checked += 1
        if actual != expected:
            differences += 1
            if differences <= 10:
                print(f"{line}\n  expected {expected[:3]}...\n  answered {actual[:3]}...")
    print(f"driver_oracle.py: {checked} commands, {differences} differing from the exact model")
    sys.exit(1 if differences or position != len(answers) else 0)


if __name__ == "__main__":
    main()
