"""Text, number formatting and check-digit exports from Python, with check characters
compared against independent implementations of the two algorithms."""
import ctypes
import random
import unittest

from koltra_ctypes import koltra, hostrt, text


def luhn(body):
    digits = [int(c) for c in body if c.isdigit()]
    total = 0
    for position, d in enumerate(reversed(digits), start=1):
        if position % 2:
            d = sum(divmod(2 * d, 10))
        total += d
    return str((10 - total % 10) % 10)


def modulus11(body):
    digits = [int(c) for c in body if c.isdigit()]
    total = sum(d * (2 + i % 6) for i, d in enumerate(reversed(digits)))
    r = total % 11
    return "0" if r == 0 else "-" if r == 1 else str(11 - r)


class TextFromPython(unittest.TestCase):
    def test_fields_and_substitution(self):
        self.assertEqual(text(koltra.PICKWORD(b"a;b;;d", 4, 59)), b"d")
        position = ctypes.c_int16(1)
        self.assertEqual(text(koltra.SUBST(b"ab", b"X", b"abab", ctypes.byref(position))), b"Xab")
        self.assertEqual(position.value, 2)
        self.assertEqual(text(koltra.SUBST(b"ab", b"X", b"abab", None)), b"Xab")
        self.assertEqual(text(koltra.SWAPSTR(b"19991231", b"YYYYMMDD", b"DD.MM.YYYY")), b"31.12.1999")
        self.assertEqual(hostrt.HostTakeError(), 0)

    def test_formnum(self):
        self.assertEqual(text(koltra.FORMNUM(1234567.891, 2, 12, b" .,")), b"1.234.567,89")
        self.assertEqual(text(koltra.FORMNUM(-1234.0, 0, 8, b" ,.")), b"  -1,234")

    def test_check_characters_match_independent_implementations(self):
        rng = random.Random(5101)
        for _ in range(3000):
            body = "".join(rng.choice("0123456789" * 4 + " -.x") for _ in range(rng.randint(0, 40)))
            raw = body.encode()
            self.assertEqual(text(koltra.MODULUS10CALC(raw)).decode(), luhn(body), body)
            self.assertEqual(text(koltra.MODULUS11CALC(raw)).decode(), modulus11(body), body)
            self.assertEqual(koltra.MODULUS10VALID(raw + luhn(body).encode()), -1, body)


if __name__ == "__main__":
    unittest.main()
