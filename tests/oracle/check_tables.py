#!/usr/bin/env python3
"""Checks the tests' reference tables against the oracles that printed them, so that a table
edited by hand, or an oracle changed without its table, fails.

    check_tables.py curve   the rows of tests/model/CurveTest.cpp and curve_oracle.py's
    check_tables.py chart   tests/chart/ReferenceVertices.h and chart_oracle.py's rows

Rows are compared as numbers, whatever their spacing and comments; every row an oracle prints
must stand in the table and every row of the table's shape must come from the oracle.
"""
import contextlib
import io
import pathlib
import re
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
tests = here.parent

NUMBER = r"-?(?:0x[0-9a-fA-F.]+p[-+]?\d+|[0-9.]+)"
CURVE_ROW = re.compile(r"\{(%s), (%s), (%s), (\d+), (%s), (%s)\}" % ((NUMBER,) * 3 + (NUMBER,) * 2))
# A calculation that overflows at point t, with the last point it wrote, t - 1, which the oracle
# prints as any other.
OVERFLOW_ROW = re.compile(r'\{"[^"]+", (%s), (%s), (%s), (\d+), (%s), (%s)\}' % ((NUMBER,) * 3 + (NUMBER,) * 2))


def number(text):
    return float.fromhex(text) if "0x" in text else float(text)


def curve_rows(text):
    rows = {tuple(number(field) for field in match.groups()) for match in CURVE_ROW.finditer(text)}
    for match in OVERFLOW_ROW.finditer(text):
        k, t1, t2, t, u, x = (number(field) for field in match.groups())
        rows.add((k, t1, t2, t - 1, u, x))
    return rows


def printed(function):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        function()
    return out.getvalue()


def check_curve():
    import curve_oracle
    expected = curve_rows(printed(curve_oracle.main))
    table = curve_rows((tests / "model/CurveTest.cpp").read_text())
    return expected, table


def without_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def vertex_rows(text):
    """(name, k, t1, t2, x..., y...) of each curve, from the rows' text."""
    rows = re.findall(r'\{"([^"]+)", ([^,]+), ([^,]+), ([^,]+),\s*\{([^}]*)\},\s*\{([^}]*)\},?\s*\}', without_comments(text))
    return {(name, number(k), number(t1), number(t2), tuple(int(v) for v in x.split(",")), tuple(int(v) for v in y.split(",")))
            for name, k, t1, t2, x, y in rows}


def check_chart():
    import chart_oracle
    expected = vertex_rows(printed(chart_oracle.print_rows))
    table = vertex_rows((tests / "chart/ReferenceVertices.h").read_text())
    return expected, table


def main():
    which = sys.argv[1]
    expected, table = {"curve": check_curve, "chart": check_chart}[which]()
    if not expected:
        print(f"the {which} oracle printed no rows")
        return 1
    missing, extra = expected - table, table - expected
    for row in sorted(missing, key=str):
        print("the table lacks the oracle's row", row)
    for row in sorted(extra, key=str):
        print("the table has a row the oracle does not print", row)
    if missing or extra:
        return 1
    print(f"{len(expected)} {which} rows agree with the oracle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
