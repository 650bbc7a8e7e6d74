"""Standard CSV to and from tables: quoting, encodings, the errors that name a line and
column, round trips of random tables and real files that no one here wrote."""
import csv
import os
import random
import tempfile
import unittest

import koltra

OUI = "/usr/share/ieee-data/oui.csv"
DEBIAN = "/usr/share/distro-info/debian.csv"


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def make(self, data, name="t.csv"):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def written(self, table, **options):
        path = os.path.join(self.dir.name, "out.csv")
        table.write_csv(path, **options)
        with open(path, "rb") as f:
            return f.read()


class Reading(Folder):
    def test_records(self):
        cases = [
            ("plain", b"a,b\r\n1,2\r\n", [["a", "b"], ["1", "2"]]),
            ("LF ends, no final end", b"a,b\n1,2", [["a", "b"], ["1", "2"]]),
            ("quoted separator and quotes", b'"x, ""q"", y",z\r\n', [['x, "q", y', "z"]]),
            ("quote opening an address", b'id,",Le Shi Building"\r\n', [["id", ",Le Shi Building"]]),
            ("doubled quotes at the end", b'"JSC ""MASSA-K"""\r\n', [['JSC "MASSA-K"']]),
            ("line breaks in a field", b'"one\r\ntwo\nthree",x\r\n', [["one\r\ntwo\nthree", "x"]]),
            ("lone CR in a field", b'"a\rb"\r\n', [["a\rb"]]),
            ("rows of unequal length", b"h1,h2\r\n1,2,3,4\r\n5\r\n", [["h1", "h2", "", ""], ["1", "2", "3", "4"],
                                                                     ["5", "", "", ""]]),
            ("a blank line stays a line", b"a\r\n\r\nb\r\n", [["a"], [""], ["b"]]),
            ("empty quoted field", b'"",x\r\n', [["", "x"]]),
            ("UTF-8 text", "Ørsted,Åbenrå,5 €\r\n".encode(), [["Ørsted", "Åbenrå", "5 €"]]),
            ("byte-order mark", "\ufeffA,B\r\n".encode(), [["A", "B"]]),
        ]
        for name, data, expected in cases:
            with self.subTest(name), koltra.read_csv(self.make(data)) as t:
                self.assertEqual([[koltra.decode(c) for c in row] for row in t], expected)

    def test_options(self):
        data = "Name;Place\r\n\"a;b\";Malmö\r\n".encode("cp1252")
        with koltra.read_csv(self.make(data), separator=";", encoding="cp1252", headings=True) as t:
            self.assertEqual(t.row(0), [b"Name", b"Place"])
            self.assertEqual(t.rows(), [[b"a;b", b"Malm\xf6"]])
        with koltra.read_csv(self.make(b'"Malm\xf6"\r\n'), encoding="latin-1") as t:
            self.assertEqual(t.rows(), [[b"Malm\xf6"]])
        # The library's own rules, for files the old programs wrote: the first line's
        # separators give the columns.
        legacy = self.make(b'"x",y\r\n1,2,3\r\n')
        with koltra.read_csv(legacy, legacy=True) as t:
            self.assertEqual(t.rows(), [[b"x", b"y"], [b"1", b"2"]])
        with koltra.read_csv(legacy) as t:
            self.assertEqual(t.rows(), [[b"x", b"y", b""], [b"1", b"2", b"3"]])
        with koltra.read_csv(self.make(b"")) as t:
            self.assertEqual(t.lines, 0)

    def test_what_cannot_become_a_table_names_line_and_column(self):
        cases = [
            ("character outside Windows-1252", "ab\r\ncd,e漢\r\n".encode(), {}, koltra.EncodingError, 2, 5),
            ("invalid UTF-8", b"ab\r\nc\xff\r\n", {}, koltra.EncodingError, 2, 2),
            ("NUL byte", b"a,b\r\nc,d\0e\r\n", {}, koltra.FormatError, 2, 4),
            ("text after a closing quote", b'a\r\n"b"c\r\n', {}, koltra.FormatError, 2, None),
            ("quote never closed", b'a\r\n"b,c\r\nd\r\n', {}, koltra.FormatError, 2, None),
            ("cell beyond 32767 bytes", b"a\r\nb," + b"x" * 40000 + b"\r\n", {}, koltra.FormatError, 2, 2),
        ]
        for name, data, options, cls, line, column in cases:
            path = self.make(data)
            with self.subTest(name), self.assertRaises(cls) as raised:
                koltra.read_csv(path, **options)
            error = raised.exception
            self.assertIsInstance(error, ValueError)
            self.assertEqual((error.filename, error.line), (path, line))
            if column is not None:
                self.assertEqual(error.column, column)
            self.assertIn(f"line {line}", str(error))

    def test_tables_beyond_the_limits(self):
        cases = [
            ("lines", b"x\n" * 65536, "65536 records", None),
            ("columns", b"a\r\n" + b"," * 65535 + b"\r\n", "65536 fields", 2),
        ]
        for name, data, words, line in cases:
            with self.subTest(name), self.assertRaises(koltra.FormatError) as raised:
                koltra.read_csv(self.make(data))
            self.assertIn(words, str(raised.exception))
            self.assertEqual(raised.exception.line, line)
        with koltra.read_csv(self.make(b"x\n" * 65535)) as t:  # the most a table holds
            self.assertEqual((t.lines, t[65535, 1]), (65535, b"x"))


class Writing(Folder):
    def test_quoting_and_options(self):
        rows = [[b'x, "q", y', b"two\r\nlines"], [b"", b"\xc6r\xf8 \x80"], [b"plain", b"semi;colon"]]
        with koltra.Table.from_rows(rows, titles=[b"Name", b"Text"]) as t:
            self.assertEqual(self.written(t), b'"x, ""q"", y","two\r\nlines"\r\n,\xc3\x86r\xc3\xb8 \xe2\x82\xac\r\n'
                                              b"plain,semi;colon\r\n")
            self.assertEqual(self.written(t, separator=";", encoding="cp1252", headings=True, line_end="\n"),
                             b'Name;Text\n"x, ""q"", y";"two\r\nlines"\n;\xc6r\xf8 \x80\n'
                             b'plain;"semi;colon"\n')
        with koltra.Table.from_rows([[b""], [b"a"]]) as t:  # a lone empty field keeps its line
            self.assertEqual(self.written(t), b'""\r\na\r\n')

    def test_a_character_the_encoding_lacks_names_the_cell(self):
        with koltra.Table.from_rows([[b"a", b"b"], [b"c", b"\x80"]]) as t, \
                self.assertRaises(koltra.EncodingError) as raised:
            t.write_csv(os.path.join(self.dir.name, "x.csv"), encoding="ascii")
        self.assertEqual((raised.exception.line, raised.exception.column), (2, 2))
        self.assertFalse(os.path.exists(os.path.join(self.dir.name, "x.csv")))


class RoundTrips(Folder):
    def random_table(self, rng):
        alphabet = b'",;\r\n \t' + bytes(range(1, 256))
        lines, columns = rng.randint(1, 12), rng.randint(1, 6)
        return [[bytes(rng.choice(alphabet) for _ in range(rng.choice([0, 1, 2, 5, 20])))
                 for _ in range(columns)] for _ in range(lines)]

    def test_random_tables_come_back_whole(self):
        rng = random.Random(20)
        formats = [
            ("utf-8 csv", lambda t, p: t.write_csv(p), lambda p: koltra.read_csv(p)),
            ("cp1252 csv with ;", lambda t, p: t.write_csv(p, separator=";", encoding="cp1252"),
             lambda p: koltra.read_csv(p, separator=";", encoding="cp1252")),
            ("utf-16 csv, LF", lambda t, p: t.write_csv(p, encoding="utf-16", line_end="\n"),
             lambda p: koltra.read_csv(p, encoding="utf-16")),
            ("binary table file", lambda t, p: t.write(p), lambda p: koltra.read(p)),
        ]
        path = os.path.join(self.dir.name, "trip")
        for trial in range(60):
            rows = self.random_table(rng)
            with koltra.Table.from_rows(rows) as t:
                for name, write, read in formats:
                    with self.subTest(trial=trial, format=name):
                        write(t, path)
                        with read(path) as back:
                            self.assertEqual(back.rows(), rows)


@unittest.skipUnless(os.path.exists(OUI) and os.path.exists(DEBIAN), "ieee-data and distro-info-data")
class RealFiles(Folder):
    def test_csv_binary_csv_equals_the_csv_module(self):
        # Bytes as they are (latin-1): oui.csv holds characters Windows-1252 lacks.
        for source in (OUI, DEBIAN):
            with open(source, newline="", encoding="utf-8") as f:
                expected = list(csv.reader(f))
            tab, back = os.path.join(self.dir.name, "t.tab"), os.path.join(self.dir.name, "back.csv")
            with self.subTest(source), koltra.read_csv(source, encoding="latin-1") as t:
                t.write(tab)
                with koltra.read(tab) as binary:
                    binary.write_csv(back, encoding="latin-1")
                with open(back, newline="", encoding="utf-8") as f:
                    got = list(csv.reader(f))
                width = max(len(r) for r in expected)
                self.assertEqual(got, [r + [""] * (width - len(r)) for r in expected])

    def test_a_character_windows_1252_lacks_is_named(self):
        with open(OUI, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                bad = [i for i, ch in enumerate(line, 1) if ch not in "\r\n" and not _in_1252(ch)]
                if bad:
                    break
        with self.assertRaises(koltra.EncodingError) as raised:
            koltra.read_csv(OUI)
        self.assertEqual((raised.exception.line, raised.exception.column), (number, bad[0]))


def _in_1252(ch):
    try:
        ch.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


if __name__ == "__main__":
    unittest.main()
