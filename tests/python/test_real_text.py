"""Reals as text, checked against an independent decimal oracle.

The text of a real is its exact binary value rounded half up to 16 significant digits,
then half up to 15 decimal places, with trailing zeros cut and no digit before the
point of a value below 1. With a count of decimals from 0 to 14, half a unit of the last
kept decimal is first added away from zero in binary arithmetic, and the fraction is
then cut to that many digits.
"""
import ctypes
import random
import unittest
from decimal import Decimal, ROUND_HALF_UP, localcontext

from koltra_ctypes import koltra, text, Table


HALF_UNIT = [float("5e-%d" % (d + 1)) for d in range(15)]


def oracle(v, decimals=-1):
    if 0 <= decimals <= 14:
        v = v + HALF_UNIT[decimals] if v >= 0 else v - HALF_UNIT[decimals]
    sign = "-" if v < 0 else ""
    with localcontext() as ctx:
        ctx.prec = 800
        d = Decimal(abs(v))
        if d != 0:
            d = d.quantize(Decimal(1).scaleb(d.adjusted() - 15), rounding=ROUND_HALF_UP)
        d = d.quantize(Decimal("1e-15"), rounding=ROUND_HALF_UP)
        integer, _, fraction = format(d, "f").partition(".")
    fraction = fraction.rstrip("0")
    shown = fraction[:decimals] if decimals >= 0 else fraction
    if integer == "0":
        return sign + "." + shown
    return sign + integer + ("." + shown if fraction else "")


def sample_values(rng, count):
    values = [0.0, 1.0000152587890625, 0.9999999999999999, 5e-16, 123456789.123456789]
    for _ in range(count):
        mantissa = rng.random() * 10
        values.append(rng.choice([1, -1]) * mantissa * 10 ** rng.randint(-15, 22))
        # Values with few decimals, where half-way cases sit.
        values.append(rng.randint(-10**6, 10**6) / rng.choice([2, 4, 8, 16, 1000, 65536]))
    return values


class RealsAsCellText(unittest.TestCase):
    def test_random_values_match_the_oracle(self):
        rng = random.Random(20261212)
        t = Table(koltra.ITABNEW(1, 1))
        try:
            for v in sample_values(rng, 4000):
                value = ctypes.c_double(v)
                koltra.ITABPUTREAL(t, 1, 1, ctypes.byref(value))
                self.assertEqual(text(koltra.ITABGET(t, 1, 1)).decode(), oracle(v), repr(v))
        finally:
            koltra.ITABDELETE(ctypes.byref(t))


class RealsWithDecimals(unittest.TestCase):
    def test_every_count_of_decimals_matches_the_oracle(self):
        # FORMNUM with width 0 and the plain point shows the text unchanged, except that
        # with 0 decimals it drops a point left at the end.
        rng = random.Random(20261213)
        for v in sample_values(rng, 500):
            for decimals in list(range(0, 17)) + [20, 32767]:
                expected = oracle(v, decimals)
                if decimals == 0 and expected.endswith("."):
                    expected = expected[:-1]
                got = text(koltra.FORMNUM(v, decimals, 0, b" ,.")).decode()
                self.assertEqual(got, expected, "%r with %d decimals" % (v, decimals))


if __name__ == "__main__":
    unittest.main()
