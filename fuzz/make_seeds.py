#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/, one small file a seed.

Run again after changing a seed here; the files are committed, so the fuzz runs do not need it.
"""

import pathlib
import struct

here = pathlib.Path(__file__).resolve().parent

# The first byte picks the separator (bit 1: "." when set), so ',' and '.' stand for themselves.
texts = {
    "comma-fraction": ",2,5",
    "point-fraction": ".2.5",
    "comma-spaces-around": ",  12,5 ",
    "comma-separator-alone": ",,",
    "comma-separator-first": ",,5",
    "comma-separator-last": ",5,",
    "point-negative-zero": ".-0",
    "comma-exponent-without-digits": ",5e",
    "comma-exponent-sign-without-digits": ",5E-",
    "comma-label-value": ",33,3333333333333",
    "comma-scientific-label": ",1E-5",
    "comma-largest-double": ",1,7976931348623157e308",
    "comma-largest-double-in-15-digits": ",1,79769313486232E308",
    "point-below-double-overflow-midpoint": ".1.7976931348623158e308",
    "point-above-double-overflow-midpoint": ".1.79769313486231581e308",
    "comma-beyond-double": ",1E400",
    "comma-below-double": ",1E-400",
    "point-largest-extended-power": ".1e4932",
    "point-beyond-extended": ".1e4933",
    "point-near-extended-maximum": ".1.18973149535723176e4932",
    "point-exponent-below-limit": ".0e4999",
    "point-exponent-at-limit": ".1e-5000",
    "comma-smallest-denormal": ",4,94065645841247E-324",
    "point-half-smallest-denormal": ".2.48e-324",
    "comma-tab": ",\t5",
    "comma-two-separators": ",1,2,3",
    "comma-other-separator": ",2.5",
    "point-other-separator": ".2,5",
    "comma-trailing-junk": ",12,5x",
    "comma-empty": ",",
    "comma-sign-alone": ",-",
    "comma-nul": ",5\0",
    "comma-no-break-space": ",\u00a05",
    "comma-markup": ",<b>x</b>",
    # Beyond the extended range as a digit string, whatever the exponent.
    "point-digits-beyond-extended": "." + "1" + "0" * 4933 + "e-4000",
}

# The separator byte, then the double's bits, little-endian.
doubles = {
    "comma-fraction": 2.5,
    "point-label-value": 100 / 3,
    "comma-rounds-up": 50 / 3,
    "comma-smallest-fixed": 0.0001,
    "comma-largest-scientific-below-fixed": 9.9999999999999e-5,
    "comma-rounds-up-into-fixed": float.fromhex("0x1.a36e2eb1c432cp-14"),
    "comma-first-scientific": 1e-5,
    "point-largest-fixed-power": 1e14,
    "point-first-scientific-power": 1e15,
    "comma-carries-into-scientific": 999999999999999.5,
    "comma-tie-at-sixteenth-digit": 1000000000000005.0,
    "comma-first-rounding-makes-a-half": float.fromhex("0x1.9dc95b455744dp+35"),
    "comma-negative": -2.5,
    "point-largest-double": float.fromhex("0x1.fffffffffffffp+1023"),
    "point-first-double-with-overflowing-text": float.fromhex("0x1.ffffffffffffcp+1023"),
    "point-last-double-with-readable-text": float.fromhex("0x1.ffffffffffffbp+1023"),
    "comma-smallest-denormal": float.fromhex("0x0.0000000000001p-1022"),
    "comma-smallest-normal": float.fromhex("0x1p-1022"),
    "comma-zero": 0.0,
    "comma-negative-zero": -0.0,
    "comma-infinity": float("inf"),
    "comma-negative-infinity": float("-inf"),
    "comma-nan": float("nan"),
}


def write(target, name, data):
    folder = here / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)



# The form's actions (FormCommandsFuzzer.cpp): the low three bits pick the action, the rest the
# box, separator or locale.
def typed(box, text):
    data = text.encode("utf-8")
    assert len(data) < 256
    return bytes([0 | box << 3, len(data)]) + data


def typed_utf16(box, units):
    return bytes([1 | box << 3, len(units)]) + b"".join(struct.pack("<H", unit) for unit in units)


CALCULATE, CLEAR, EXIT = bytes([2]), bytes([3]), bytes([4])


def separator(index):  # ",", ".", U+066B
    return bytes([5 | index << 3])


def locale(index):  # C, Russian, German, English, Arabic of Egypt
    return bytes([6 | index << 3])


def curve(k, t1, t2):
    return typed(0, k) + typed(1, t1) + typed(2, t2) + CALCULATE


actions = {
    "three-curves-and-a-clear": separator(0) + curve("2", "5", "5") + typed(0, "1") + CALCULATE
    + typed(0, "0,5") + CALCULATE + typed(0, "4") + CALCULATE + CLEAR + curve("1", "1", "2"),
    "calculate-at-start": CALCULATE + CALCULATE + CLEAR,
    "each-failure-in-turn": separator(0) + curve("", "5", "5") + CLEAR + curve("1E400", "5", "5") + CLEAR
    + curve("2", "3", "-3") + CLEAR + curve("-1", "1", "2") + CLEAR + curve("2", "5,0,", "5"),
    "markup-and-control-characters": separator(0) + curve("<b>x</b>", "\t5", "5\x00") + CLEAR
    + curve("\x1b[1m", "\r\n", "&amp;"),
    "lone-surrogates": separator(1) + typed_utf16(0, [0xD800]) + typed_utf16(1, [0x0035, 0xDC00])
    + typed(2, "5") + CALCULATE,
    "separator-changes": separator(1) + curve("2.5", "5", "5") + separator(0) + typed(0, "2,5") + CALCULATE
    + separator(2) + typed(0, "2٫5") + CALCULATE,
    "locale-changes": locale(1) + curve("2,5", "5", "5") + locale(0) + typed(0, "2.5") + CALCULATE
    + locale(4) + typed(0, "2٫5") + CALCULATE + locale(2) + CLEAR,
    "exit-and-start-again": curve("2", "5", "5") + EXIT + curve("2", "5", "5") + EXIT,
    "limits": separator(1) + curve("1e4932", "1e-400", "1.7976931348623157e308") + CLEAR
    + curve("5", "1e-320", "0") + CLEAR + curve("1e5000", "", ""),
}

for name, text in texts.items():
    write("text-to-number", name, text.encode("utf-8"))
for name, value in doubles.items():
    write("number-to-text", name, (b"," if name.startswith("comma") else b".") + struct.pack("<d", value))
for name, data in actions.items():
    write("form-commands", name, data)
