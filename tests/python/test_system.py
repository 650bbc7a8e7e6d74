"""Profile files, system information and character sets from Python: an INI file that
Python's configparser reads back, and DOS code page 850 checked against Python's own
codec."""
import configparser
import ctypes
import os
import shutil
import tempfile
import unittest

from koltra_ctypes import koltra, text


class SystemFromPython(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_profile_round_trip_read_by_configparser(self):
        # C: is the host's root, so a host path serves as a DOS name.
        name = os.path.join(self.folder, "app.ini").encode()
        rows = [(b"Paths", b"Data", b"C:\\DATA"), (b"Paths", b"Temp", b"C:\\TEMP"),
                (b"Window", b"Title", b"K\xf6ln"), (b"paths", b"DATA", b"D:\\DATA")]
        for section, key, value in rows:
            self.assertEqual(koltra.INIFILEPUTSTRING(name, section, key, value), -1)
        parser = configparser.ConfigParser(interpolation=None)
        with open(name, encoding="latin-1") as f:
            parser.read_file(f)
        self.assertEqual(parser.sections(), ["Paths", "Window"])
        self.assertEqual(dict(parser["Paths"]), {"data": "D:\\DATA", "temp": "C:\\TEMP"})
        self.assertEqual(parser["Window"]["Title"], "K\xf6ln")
        self.assertEqual(text(koltra.INIFILEGETSTRING(name, b"WINDOW", b"title")), b"K\xf6ln")
        self.assertEqual(text(koltra.INIFILEGETSTRING(name, None, None)), b"Paths\0Window\0")

    def test_system_information_of_the_current_drive(self):
        letter = text(koltra.SYSINFO(6))
        self.assertEqual(koltra.SYSINFONUM(6), ord(letter) - ord("A") + 1)
        directory = text(koltra.SYSINFO(4096))
        self.assertTrue(directory.startswith(letter + b":\\") and directory.endswith(b"\\"), directory)
        self.assertEqual(text(koltra.SYSINFO(128)), str(koltra.SYSINFONUM(128)).encode())
        exe = os.path.splitext(os.path.basename(os.path.realpath("/proc/self/exe")))[0]
        self.assertEqual(text(koltra.GETAPPNAME()), exe.upper()[:8].encode())

    def test_code_page_against_python_codecs(self):
        os.environ.pop("KOLTRA_OEM_CODEPAGE", None)  # 437, as the library loaded
        for byte in range(1, 256):
            ansi = bytes([byte])
            try:
                expected = ansi.decode("cp1252").encode("cp437")
            except (UnicodeDecodeError, UnicodeEncodeError):
                continue
            self.assertEqual(text(koltra.ANSITOASCII(ansi)), expected, byte)
            self.assertEqual(text(koltra.ASCIITOANSI(expected)), ansi, byte)


if __name__ == "__main__":
    unittest.main()
