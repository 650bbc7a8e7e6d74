"""Reading CSV files that no one here wrote (Debian's ieee-data and distro-info-data)
with ITABREAD, against Python's csv module on the lines where both quoting rules agree.

The table reader reads line by line: a quote opens a quoted field only right after a
separator and closes it only right before one, and a run of quotes inside collapses to
one. csv agrees on lines whose quotes all stand at field edges, each either opening or
closing a field, in pairs on the line, none doubled and none opening the line; those lines must give the same cells."""
import csv
import ctypes
import os
import unittest

from koltra_ctypes import koltra, text


OUI = "/usr/share/ieee-data/oui.csv"
DEBIAN = "/usr/share/distro-info/debian.csv"


def dos_name(path):
    return ("C:" + path).encode("latin-1")


def quotes_agree(line):
    if not line or line.startswith('"') or '""' in line or line.count('"') % 2:
        return False
    for i, ch in enumerate(line):
        if ch == '"':
            after_separator = i > 0 and line[i - 1] == ","
            before_separator = i == len(line) - 1 or line[i + 1] == ","
            # A quote must either open (after a separator) or close (before one): a
            # quote between two separators closes at once for the table reader.
            if after_separator == before_separator:
                return False
    return True


class RealCsvFiles(unittest.TestCase):
    def tearDown(self):
        koltra.ITABDELETEALL()

    def read(self, path, mode, separator):
        t = koltra.ITABREAD(dos_name(path), mode, separator)
        self.assertTrue(t, path)
        return t

    def cells(self, t, line):
        columns = koltra.ITABGETNUMCOLUMNS(t)
        return [text(koltra.ITABGET(t, line, c)).decode("latin-1") for c in range(1, columns + 1)]

    @unittest.skipUnless(os.path.exists(OUI), "ieee-data is not installed")
    def test_oui_quoted_fields_with_commas(self):
        with open(OUI, "rb") as f:
            raw = f.read()
        lines = raw.decode("latin-1").split("\n")
        if lines[-1] == "":
            lines.pop()
        lines = [l[:-1] if l.endswith("\r") else l for l in lines]
        t = self.read(OUI, 4, ord(","))
        # Lines: one per line feed, the first being the title line 0.
        self.assertEqual(koltra.ITABGETNUMLINES(t), raw.count(b"\n") - 1)
        title = next(csv.reader([lines[0]]))
        self.assertEqual(koltra.ITABGETNUMCOLUMNS(t), len(title))
        self.assertEqual(self.cells(t, 0), title)
        agreeing = 0
        for number, line in enumerate(lines[1:], start=1):
            if not quotes_agree(line):
                continue
            row = next(csv.reader([line]))
            row = (row + [""] * len(title))[: len(title)]
            self.assertEqual(self.cells(t, number), row, "line %d" % number)
            agreeing += 1
        # Nearly every line is compared; the rest hold doubled quotes or span lines.
        self.assertGreater(agreeing, len(lines) * 0.99)
        # Kind 2 takes the title as line 1.
        t2 = self.read(OUI, 2, ord(","))
        self.assertEqual(koltra.ITABGETNUMLINES(t2), raw.count(b"\n"))
        self.assertEqual(self.cells(t2, 1), title)

    @unittest.skipUnless(os.path.exists(DEBIAN), "distro-info-data is not installed")
    def test_debian_title_line_and_short_rows(self):
        with open(DEBIAN, newline="", encoding="latin-1") as f:
            rows = list(csv.reader(f))
        t = self.read(DEBIAN, 4, ord(","))
        self.assertEqual(koltra.ITABGETNUMLINES(t), len(rows) - 1)
        self.assertEqual(koltra.ITABGETNUMCOLUMNS(t), len(rows[0]))
        self.assertEqual(self.cells(t, 0), rows[0])
        for number, row in enumerate(rows[1:], start=1):
            # Rows with fewer fields than the title leave their last cells empty.
            self.assertEqual(self.cells(t, number), row + [""] * (len(rows[0]) - len(row)))


if __name__ == "__main__":
    unittest.main()
