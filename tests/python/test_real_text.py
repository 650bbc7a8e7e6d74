"""Reals stored into cells, checked against an independent decimal oracle.

The text of a real is its exact binary value rounded half up to 16 significant digits,
then half up to 15 decimal places, with trailing zeros cut and no digit before the
point of a value below 1.
"""
import ctypes
import random
import unittest
from decimal import Decimal, ROUND_HALF_UP, localcontext

from koltra_ctypes import koltra, text, Table


def oracle(v):
    sign = "-" if v < 0 else ""
    with localcontext() as ctx:
        ctx.prec = 800
        d = Decimal(abs(v))
        if d != 0:
            d = d.quantize(Decimal(1).scaleb(d.adjusted() - 15), rounding=ROUND_HALF_UP)
        d = d.quantize(Decimal("1e-15"), rounding=ROUND_HALF_UP)
        integer, _, fraction = format(d, "f").partition(".")
    fraction = fraction.rstrip("0")
    if integer == "0":
        return sign + "." + fraction
    return sign + integer + ("." + fraction if fraction else "")


class RealsAsCellText(unittest.TestCase):
    def test_random_values_match_the_oracle(self):
        rng = random.Random(20261212)
        t = Table(koltra.ITABNEW(1, 1))
        try:
            values = [0.0, 1.0000152587890625, 0.9999999999999999, 5e-16, 123456789.123456789]
            for _ in range(4000):
                mantissa = rng.random() * 10
                values.append(rng.choice([1, -1]) * mantissa * 10 ** rng.randint(-15, 22))
                # Values with few decimals, where half-way cases sit.
                values.append(rng.randint(-10**6, 10**6) / rng.choice([2, 4, 8, 16, 1000, 65536]))
            for v in values:
                value = ctypes.c_double(v)
                koltra.ITABPUTREAL(t, 1, 1, ctypes.byref(value))
                self.assertEqual(text(koltra.ITABGET(t, 1, 1)).decode(), oracle(v), repr(v))
        finally:
            koltra.ITABDELETE(ctypes.byref(t))


if __name__ == "__main__":
    unittest.main()
