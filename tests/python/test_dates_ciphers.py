import ctypes
import unittest

from koltra_ctypes import koltra, hostrt, text


class DatesFromPython(unittest.TestCase):
    def test_day_numbers_and_back(self):
        n = koltra.GETDAYNUMBER(b"31.12.1995", b"dd.mm.yyyy")
        self.assertEqual(n, 71587)
        year, month, day, reserved, day_of_year = (ctypes.c_int16(7) for _ in range(5))
        self.assertEqual(koltra.GETDATEINFO(n, ctypes.byref(year), ctypes.byref(month), ctypes.byref(day),
                                            ctypes.byref(reserved), ctypes.byref(day_of_year)), 31)
        self.assertEqual((year.value, month.value, day.value, reserved.value, day_of_year.value),
                         (1995, 12, 31, 7, 365))
        self.assertEqual(text(koltra.GETDATESTR(n, b"YYYY-MM-DD")), b"1995-12-31")

    def test_invalid_date_raises_290(self):
        hostrt.HostTakeError()
        self.assertEqual(koltra.GETNUMDAYS(b"19951301", b"19950101", b"YYYYMMDD", 0), -1)
        self.assertEqual(hostrt.HostTakeError(), 290)
        self.assertEqual(koltra.GETNUMDAYS(b"19951301", b"19950101", b"YYYYMMDD", 16384), -1)
        self.assertEqual(hostrt.HostTakeError(), 0)

    def test_interest_reads_reals_by_reference(self):
        principal, rate = ctypes.c_double(1000.0), ctypes.c_double(10.0)
        amount = koltra.INTEREST(b"19950101", b"19960101", b"YYYYMMDD", ctypes.byref(principal), ctypes.byref(rate), 2)
        self.assertAlmostEqual(amount, 365 * 1000 * 10 * 0.01 / 360, places=12)
        self.assertEqual(koltra.INTEREST(b"19950101", b"19960101", b"YYYYMMDD", None, ctypes.byref(rate), 0), 0.0)


class CiphersFromPython(unittest.TestCase):
    def test_round_trips_of_latin1_text(self):
        plain = "Überweisung an Jørgensen: 1.250,00 €".encode("cp1252")
        for encrypt, decrypt in ((koltra.ENCRYPT, koltra.DECRYPT), (koltra.ENCRYPT7, koltra.DECRYPT7),
                                 (koltra.ENCRYPTZ, koltra.DECRYPTZ)):
            ciphertext = text(encrypt(plain, b"Schl\xfcssel"))
            self.assertNotIn(b"\0", ciphertext)
            self.assertEqual(text(decrypt(ciphertext, b"Schl\xfcssel")), plain)

    def test_fixed_ciphertext(self):
        self.assertEqual(text(koltra.ENCRYPT(b"x", b"ab")), bytes.fromhex("4E7A6829"))
        self.assertEqual(text(koltra.ENCRYPTZ(b"x", b"ab")), b"EIXGMK0")
        self.assertEqual(text(koltra.DECRYPTZ(b"EIXGMK0", b"ab")), b"x")


if __name__ == "__main__":
    unittest.main()
