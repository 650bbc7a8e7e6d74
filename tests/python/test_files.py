"""Directory listings from Python, against a listing computed here from os.stat and
time.localtime: random names (dots, spaces, Latin-1 bytes), sizes, dates from before
1980 to after 2107, read-only files, a hidden file, a folder and a FIFO."""
import ctypes
import os
import random
import shutil
import stat
import tempfile
import time
import unittest

from koltra_ctypes import koltra, platform, text, Table

NAME_BYTES = b"abcXYZ019 _-." + bytes(range(0xC0, 0x100))


FOLD = bytes(c - 32 if (0x61 <= c <= 0x7A or (0xE0 <= c <= 0xFE and c != 0xF7)) else c for c in range(256))


def fold(name):
    """Upper case of ASCII and Latin-1 letters, as the DOS view compares names."""
    return name.translate(FOLD)


def dos_words(mtime):
    t = time.localtime(mtime)
    if t.tm_year < 1980:
        return "19800101", "00:00:00"
    if t.tm_year > 2107:
        return "21071231", "23:59:58"
    return ("%04d%02d%02d" % (t.tm_year, t.tm_mon, t.tm_mday),
            "%02d:%02d:%02d" % (t.tm_hour, t.tm_min, min(t.tm_sec, 59) // 2 * 2))


def expected_listing(folder):
    rows = []
    for name in sorted(os.listdir(folder)):
        try:
            st = os.stat(os.path.join(folder, name))
        except FileNotFoundError:
            continue
        if not stat.S_ISREG(st.st_mode) or name.startswith(b"."):
            continue  # listing mode 0: ordinary files only
        date, clock = dos_words(st.st_mtime)
        attributes = "A  R" if not st.st_mode & stat.S_IWUSR else "A"
        stem, _, ext = name.partition(b".")
        rows.append([stem, ext, str(min(st.st_size, 2**31 - 1)).encode(), date.encode(), clock.encode(),
                     attributes.encode()])
    return rows


class FilesFromPython(unittest.TestCase):
    def setUp(self):
        self.folder = os.fsencode(tempfile.mkdtemp())
        os.environ["KOLTRA_DRIVE_P"] = os.fsdecode(self.folder)
        platform.DosViewReload()

    def tearDown(self):
        del os.environ["KOLTRA_DRIVE_P"]
        platform.DosViewReload()
        shutil.rmtree(self.folder)

    def test_listing_matches_os_stat(self):
        r = random.Random(8)
        for _ in range(150):
            name = bytes(r.choice(NAME_BYTES) for _ in range(r.randint(1, 12))).strip(b" ")
            if not name or name in (b".", b".."):
                continue
            path = os.path.join(self.folder, name)
            with open(path, "wb") as f:
                f.write(b"x" * r.randint(0, 3000))
            when = r.randint(-400_000_000, 4_600_000_000)  # 1957 .. 2115
            os.utime(path, (when, when))
            if r.random() < 0.2:
                os.chmod(path, 0o444)
        os.mkdir(os.path.join(self.folder, b"Folder.d"))
        os.mkfifo(os.path.join(self.folder, b"fifo"))
        with open(os.path.join(self.folder, b".hidden"), "wb"):
            pass

        t = Table(koltra.ITABDIR(b"P:\\*.*", 0, 0))
        expected = expected_listing(self.folder)
        self.assertGreater(len(expected), 100)
        self.assertEqual(koltra.ITABGETNUMLINES(t), len(expected))
        self.assertEqual(koltra.ITABGETNUMCOLUMNS(t), 6)
        got = [[text(koltra.ITABGET(t, line, column)) for column in range(1, 7)]
               for line in range(1, len(expected) + 1)]
        koltra.ITABDELETE(ctypes.byref(t))
        for line, (want, have) in enumerate(zip(expected, got), start=1):
            self.assertEqual(have, want, "line %d" % line)

        # One file asked about by a differently cased name, which no other name in the
        # folder equals without regard to case.
        folded = [fold(n) for n in os.listdir(self.folder)]
        name = next(row[0] + (b"." + row[1] if row[1] else b"") for row in expected
                    if row[0][:1].isalpha() and folded.count(fold(row[0] + (b"." + row[1] if row[1] else b""))) == 1)
        st = os.stat(os.path.join(self.folder, name))
        dos_name = b"P:\\" + name.swapcase()
        self.assertNotEqual(dos_name[3:], name)
        self.assertEqual(koltra.FILEGETSIZE(dos_name), st.st_size)
        date, clock = dos_words(st.st_mtime)
        self.assertEqual(text(koltra.FILEGETDATE(dos_name)), date.encode())
        self.assertEqual(text(koltra.FILEGETTIME(dos_name)), clock.replace(":", "").encode())

    def test_fullpath(self):
        self.assertEqual(text(koltra.FULLPATH(b"P:\\a\\..\\b\\.\\c.txt")), b"P:\\b\\c.txt")
        self.assertEqual(text(koltra.FULLPATH(b"P:\\..")), b"P:\\")


if __name__ == "__main__":
    unittest.main()
