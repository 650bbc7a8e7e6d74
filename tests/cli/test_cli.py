"""The koltra tool on real data: every subcommand, its output and its exit status.

Run by CTest with KOLTRA_CLI naming the binary and KOLTRA_SOURCE_DIR the source tree.
"""
import csv
import io
import os
import pathlib
import random
import re
import shutil
import stat
import subprocess
import tempfile
import unittest

try:
    import openpyxl
except ImportError:  # Debian python3-openpyxl; .ci/run installs it
    openpyxl = None

CLI = os.environ.get("KOLTRA_CLI", "koltra")
SOURCE = pathlib.Path(os.environ.get("KOLTRA_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
INVENTORY_TEXT = SOURCE / "examples" / "data" / "inventory.txt"
INVENTORY_BIN = SOURCE / "examples" / "data" / "inventory.tab"
OUI = pathlib.Path("/usr/share/ieee-data/oui.csv")
DEBIAN = pathlib.Path("/usr/share/distro-info/debian.csv")
ZLIB = [pathlib.Path("/usr/i686-w64-mingw32/lib/zlib1.dll"), pathlib.Path("/usr/x86_64-w64-mingw32/lib/zlib1.dll")]
PHP_INI = pathlib.Path("/usr/lib/php/8.2/php.ini-production")


def run(*args, stdin=None, timeout=60):
    return subprocess.run([CLI, *map(str, args)], input=stdin, capture_output=True, timeout=timeout)


# Windows-1252 as the tool reads and writes it: the five bytes the code page leaves
# unassigned stand for the control characters of the same number.
def cp1252(data):
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in data)


def unescape(text):
    """A workbook text with the control characters its XML cannot hold (written _xHHHH_)
    put back, as spreadsheet programs read them."""
    return re.sub(r"_x([0-9A-F]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def binary_table(rows):
    """The bytes of a binary table file holding `rows` (lists of bytes, equal lengths)."""
    columns = len(rows[0]) if rows else 0
    longest = max((len(c) for r in rows for c in r), default=0)
    out = bytearray(b"\xcb\x1a" + bytes([longest & 0xFF]) + columns.to_bytes(2, "little") + len(rows).to_bytes(2, "little") + b"\0\0")
    for row in rows:
        for cell in row:
            out += bytes([len(cell)]) + cell
    return bytes(out)


class Tool(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="koltra-cli-"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def ok(self, *args, stdin=None):
        result = run(*args, stdin=stdin)
        self.assertEqual(result.returncode, 0, f"{args}: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def test_usage_and_failure_statuses(self):
        cases = [
            (("--help",), 0),
            (("sort", "--help"), 0),
            ((), 2),                                           # no subcommand
            (("frobnicate",), 2),
            (("sort", INVENTORY_TEXT), 2),                     # --column missing
            (("check", "mod12", "calc", "1"), 2),
            (("cat", self.dir / "missing.csv"), 1),            # the work failed
            (("cat", INVENTORY_TEXT, "--sepp", ";"), 2),
            (("check", "mod10", "valid", "79927398713", "79927398710"), 1),
            (("check", "mod10", "calc", "abc"), 1),
            (("date", "32.13.1999", "--from", "DD.MM.YYYY"), 1),
            (("cipher", "encrypt"), 2),                        # no key
            (("cat", INVENTORY_TEXT, "--encoding", "ebcdic"), 2),
        ]
        for args, status in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                if status:
                    self.assertTrue(result.stderr.strip())

    def test_version_and_misspelt_options(self):
        self.assertRegex(self.ok("--version"), rb"^koltra \d+\.\d+")
        # The misspelt option is named, not the required one it hid.
        result = run("sort", INVENTORY_TEXT, "--colum", "2")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--colum", result.stderr)
        self.assertNotIn(b"--column is required", result.stderr)

    def test_real_csv_files_survive_binary_and_back(self):
        # oui.csv has quoted fields with commas, doubled quotes and line breaks, and
        # characters outside Windows-1252, so it moves as bytes (latin-1); debian.csv is
        # UTF-8. Every record read back equals Python's csv module's reading.
        for path, encoding in ((OUI, "latin-1"), (DEBIAN, "utf-8")):
            with self.subTest(path=path.name):
                tab, back = self.dir / "t.tab", self.dir / "back.csv"
                self.ok("convert", path, tab, "--to", "bin", "--encoding", encoding)
                self.ok("convert", tab, back, "--to", "csv", "--encoding", encoding)
                with open(path, newline="", encoding=encoding) as f:
                    theirs = list(csv.reader(f))
                width = max(map(len, theirs))
                theirs = [row + [""] * (width - len(row)) for row in theirs]
                with open(back, newline="", encoding=encoding) as f:
                    mine = list(csv.reader(f))
                self.assertEqual(len(mine), len(theirs))
                for number, (a, b) in enumerate(zip(mine, theirs), start=1):
                    self.assertEqual(a, b, f"record {number}")
                self.assertEqual(self.ok("cat", path, "--encoding", encoding), back.read_bytes())

    def test_csv_reading(self):
        # (file name, bytes, options, the rows the table gets)
        cases = [
            ("a.csv", b'x, "q", y\r\n"x, ""q"", y"\r\n', [], [['x', ' "q"', ' y'], ['x, "q", y', '', '']]),
            ("a.csv", b'",Le Shi",b\n"JSC ""MASSA-K""",c\n', [], [[",Le Shi", "b"], ['JSC "MASSA-K"', "c"]]),
            ("a.csv", b'"two\nlines",x\n"cr\r\nlf",y', [], [["two\nlines", "x"], ["cr\r\nlf", "y"]]),
            ("a.csv", b"h1,h2\n1,2,3,4\n", [], [["h1", "h2", "", ""], ["1", "2", "3", "4"]]),
            ("a.tsv", b"# comment\na\tb\tc\n", ["--sep", "tab"], [["# comment", "", ""], ["a", "b", "c"]]),
            ("a.txt", b"a;b\n\nc", [], [["a", "b"], ["", ""], ["c", ""]]),
            ("a.csv", b"\xef\xbb\xbf\xc3\x98re,\xe2\x82\xac\n", [], [["\xd8re", "\x80"]]),
            ("a.csv", b"\xd8re,\x80\n", ["--encoding", "cp1252"], [["\xd8re", "\x80"]]),
            ("a.csv", b"a,b\rc,d\r", [], [["a", "b"], ["c", "d"]]),
            ("a.csv", b"t1,t2\n1,2\n", ["--titles"], [["t1", "t2"], ["1", "2"]]),
        ]
        for name, data, options, rows in cases:
            with self.subTest(data=data, options=options):
                source = self.dir / name
                source.write_bytes(data)
                tab = self.dir / "t.tab"
                if "--titles" in options:
                    out = self.ok("cat", source, *options, "--encoding", "latin-1")
                else:
                    self.ok("convert", source, tab, "--to", "bin", *options)
                    out = self.ok("cat", tab, "--encoding", "latin-1")
                got = list(csv.reader(io.StringIO(out.decode("latin-1"), newline="")))
                self.assertEqual(got, rows)

    def test_legacy_rules_stay_the_librarys(self):
        source = self.dir / "old.txt"
        source.write_bytes(b'x;"a;b";c\n1;2;3;\n')
        # The first line's separators, quoted or not, fix the columns there.
        self.assertEqual(self.ok("cat", source, "--legacy"), b"x,a;b,c,\r\n1,2,3,\r\n")
        # Fields past the first line's columns are dropped by those rules, so a line
        # with text there fails instead (see test_what_cannot_be_read_whole_is_an_error).
        # Doubled quotes: standard CSV keeps each pair as one quote, the library's rules
        # collapse the closing run.
        source.write_bytes(b'"JSC ""MASSA-K""";x\n')
        self.assertEqual(self.ok("cat", source), b'"JSC ""MASSA-K""",x\r\n')
        self.assertEqual(self.ok("cat", source, "--legacy"), b'"JSC ""MASSA-K",x\r\n')

    def test_what_cannot_be_read_whole_is_an_error(self):
        long_line = b"x" * 32001 + b"\n"
        many = b"1\n" * 65536
        cut = binary_table([[b"ab", b"c"], [b"d", b"e"]])[:-3]
        # (file name, bytes, options, what the message names)
        cases = [
            ("nul.csv", b"a,b\nc,\0d\n", [], b"line 2"),
            ("nul.txt", b"a\nb\0\n", ["--legacy"], b"line 2"),
            ("cut.tab", cut, [], b"line 2, column 1"),
            ("cut.tab", b"\xcb\x1a\0\1", [], b"header"),
            ("more.tab", binary_table([[b"a"]]) + b"zz", [], b"2 bytes after"),
            ("open.csv", b'a\n"b,c\n', [], b"line 2"),
            ("bad.csv", b"ok\nab\xff\n", [], b"line 2, column 3"),
            ("wide.csv", "ok\nab\u2002\n".encode(), [], b"U+2002"),
            ("long.txt", long_line, ["--legacy"], b"32 000"),
            ("drop.txt", b"a;b\n1;2;3\n", ["--legacy"], b"line 2"),       # a field past the first line's
            ("drop.txt", b"a;b\n\"x;y\";z\n", ["--legacy"], b"line 2"),  # a quote opening a line is text there
            ("many.csv", many, [], b"65 535"),
            ("cell.csv", b"x" * 40000, [], b"32 767"),
        ]
        for name, data, options, named in cases:
            with self.subTest(name=name, options=options):
                source = self.dir / name
                source.write_bytes(data)
                result = run("convert", source, self.dir / "out.csv", "--to", "csv", *options)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(str(source).encode(), result.stderr)
                self.assertIn(named, result.stderr)
                self.assertFalse((self.dir / "out.csv").exists())

    def test_writing_refuses_what_the_format_cannot_hold(self):
        source = self.dir / "in.csv"
        # (bytes, format, options, what the message names)
        cases = [
            (b"a," + b"x" * 256 + b"\n", "bin", [], b"255"),
            (b"a,b\n", "text", [], b"column 2"),
            (b'"a\nb"\n', "text", [], b"line end"),
            (b"t\nv\n", "bin", ["--titles"], b"title line"),
        ]
        for data, form, options, named in cases:
            with self.subTest(data=data[:20], form=form):
                source.write_bytes(data)
                result = run("convert", source, self.dir / "out", "--to", form, *options)
                self.assertEqual(result.returncode, 1)
                self.assertIn(named, result.stderr)
                self.assertFalse((self.dir / "out").exists())

    def test_random_tables_round_trip_through_every_format(self):
        rng = random.Random(20261213)
        alphabet = [bytes([b]) for b in range(1, 256)] + [b",", b";", b'"', b"\r", b"\n", b"\r\n", b" "] * 20
        for case in range(25):
            lines, columns = rng.randint(1, 12), rng.randint(1, 6)
            rows = [[b"".join(rng.choice(alphabet) for _ in range(rng.choice([0, 1, 2, 5, 30])))
                     for _ in range(columns)] for _ in range(lines)]
            original = binary_table(rows)
            source = self.dir / "random.tab"
            source.write_bytes(original)
            with self.subTest(case=case):
                for form, options, read_options in (("csv", [], []), ("csv", ["--encoding", "latin-1"], ["--encoding", "latin-1"])):
                    target = self.dir / f"random.{form}"
                    self.ok("convert", source, target, "--to", form, *options)
                    decoded = target.read_bytes().decode("utf-8" if not options else "latin-1")
                    expected = [[cp1252(c) if not options else c.decode("latin-1") for c in r] for r in rows]
                    self.assertEqual(list(csv.reader(io.StringIO(decoded, newline=""))), expected)
                    back = self.dir / "back.tab"
                    self.ok("convert", target, back, "--to", "bin", *read_options)
                    self.assertEqual(back.read_bytes(), original)
                # Plain text holds one column without line ends.
                column = [[r[0].replace(b"\r", b"").replace(b"\n", b"")] for r in rows]
                single = self.dir / "single.tab"
                single.write_bytes(binary_table(column))
                text = self.dir / "random.txt"
                self.ok("convert", single, text, "--to", "text")
                back = self.dir / "back.tab"
                self.ok("convert", text, back, "--to", "bin", "--kind", "0")
                self.assertEqual(back.read_bytes(), single.read_bytes())
                if openpyxl:
                    book = self.dir / "random.xlsx"
                    self.ok("convert", source, book, "--to", "xlsx")
                    sheet = openpyxl.load_workbook(book).active
                    for r, row in enumerate(rows, start=1):
                        for c, cell in enumerate(row, start=1):
                            value = sheet.cell(row=r, column=c).value
                            shown = "" if value is None else unescape(value) if isinstance(value, str) else repr(value)
                            self.assertEqual(shown, cp1252(cell), (r, c))

    @unittest.skipIf(openpyxl is None, "openpyxl (Debian python3-openpyxl) is not installed")
    def test_xlsx_keeps_texts_and_starts_at_a1(self):
        source = self.dir / "codes.csv"
        source.write_bytes(b"code,sign,real,n\n002272,+5,2.0,12\n")
        for options, first in (([], 1), (["--titles"], 1)):
            with self.subTest(options=options):
                book = self.dir / "codes.xlsx"
                self.ok("convert", source, book, "--to", "xlsx", *options)
                sheet = openpyxl.load_workbook(book).active
                self.assertEqual(sheet["A1"].value, "code")
                self.assertEqual([c.value for c in sheet[2]], ["002272", "+5", "2.0", 12])
                self.assertEqual((sheet.max_row, sheet.max_column), (2, 4))

    def test_convert_round_trip_and_bundled_binary_file(self):
        csv_out = self.dir / "inventory.csv"
        self.ok("convert", INVENTORY_BIN, csv_out, "--to", "csv")
        rows = list(csv.reader(io.StringIO(csv_out.read_bytes().decode("utf-8"))))
        with open(INVENTORY_TEXT, encoding="latin-1", newline="") as f:
            expected = [line.rstrip("\r\n").split(";") for line in f]
        self.assertEqual(rows, expected)
        binary = self.dir / "again.tab"
        self.ok("convert", csv_out, binary, "--to", "bin")
        self.assertEqual(binary.read_bytes(), INVENTORY_BIN.read_bytes())
        # Plain text holds column 1 alone: the other columns would be lost, so it is refused.
        text = self.dir / "codes.txt"
        self.assertEqual(run("convert", binary, text, "--to", "text").returncode, 1)
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["again.tab", "inventory.csv"])

    def test_sort_smart_fast_and_descending(self):
        codes = lambda out: [r.split(",")[0] for r in out.decode("latin-1").split("\r\n")[:-1]]
        with open(INVENTORY_TEXT, encoding="latin-1") as f:
            all_codes = [line.split(";")[0] for line in f]
        self.assertEqual(codes(self.ok("sort", INVENTORY_BIN, "--column", "1", "--fast")), sorted(all_codes, key=lambda s: s.encode("latin-1")))
        self.assertEqual(codes(self.ok("sort", INVENTORY_BIN, "--column", "1", "--fast", "--desc")),
                         sorted(all_codes, key=lambda s: s.encode("latin-1"), reverse=True))
        smart_codes = codes(self.ok("sort", INVENTORY_BIN, "--column", "1", "--smart"))
        self.assertEqual(sorted(smart_codes), sorted(all_codes))
        self.assertLess(smart_codes.index("a9"), smart_codes.index("A10"))  # numbers by value, case ignored
        out = self.dir / "sorted.tab"
        self.ok("sort", INVENTORY_BIN, "--column", "1", "--fast", "-o", out)
        self.assertEqual(out.read_bytes()[:2], b"\xcb\x1a")
        self.assertEqual(codes(self.ok("cat", out)), sorted(all_codes, key=lambda s: s.encode("latin-1")))

    def test_fixed_columns_on_real_file(self):
        # debian.csv as fixed columns: the first 6 characters and the next 10.
        out = self.ok("fixed", DEBIAN, "AAAAAABBBBBBBBBB").decode("utf-8")
        with open(DEBIAN, encoding="utf-8") as f:
            lines = [line.rstrip("\r\n") for line in f]
        expected = [[line[:6].strip(" "), line[6:16].strip(" ")] for line in lines]
        self.assertEqual(list(csv.reader(io.StringIO(out))), expected)

    def test_check_date_days(self):
        self.assertEqual(self.ok("check", "mod10", "calc", "7992739871"), b"7992739871 3\n")
        self.assertEqual(self.ok("check", "mod10", "valid", "79927398713"), b"79927398713 valid\n")
        self.assertEqual(self.ok("date", "31.12.1999", "--from", "DD.MM.YYYY", "--to", "YYYYMMDD"), b"19991231\n")
        self.assertEqual(self.ok("days", "28.02.2000", "01.03.2000"), b"2\n")
        self.assertEqual(self.ok("days", "28.02.2001", "01.03.2001", "--30e360"), b"3\n")

    def test_dates_are_checked_against_their_layout(self):
        # (arguments, standard output, exit status)
        cases = [
            (("date", "29.02.2024"), b"2024-02-29\n", 0),
            (("date", "01.01.1800", "--to", "DD/MM/YY"), b"01/01/00\n", 0),
            (("date", "2023-06-10"), b"", 1),                      # another layout
            (("date", "31.02.2024"), b"", 1),                      # no such day
            (("date", "29.02.1900"), b"", 1),                      # 1900 is no leap year
            (("date", "31.12.1799"), b"", 1),                      # before the calendar's day 1
            (("date", "1.2.2024"), b"", 1),                        # digits by position
            (("date", "2023-06-10", "--from", "YYYY-MM-DD", "--to", "DD.MM.YYYY"), b"10.06.2023\n", 0),
            (("date", "2023-06-10", "--from", "YYYY-DD"), b"", 2),  # a layout without a month
            (("days", "2023-06-10", "01.03.2024"), b"", 1),
            (("days", "31.12.1999", "01.03.2000"), b"61\n", 0),
        ]
        for args, out, status in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual((result.stdout, result.returncode), (out, status), result.stderr)
                if status == 1:
                    self.assertIn(args[1].encode(), result.stderr)

    def test_many_dates_from_standard_input(self):
        dates = b"01.01.2000\r\n29.02.2001\n31.12.1999\n"
        result = run("date", "--to", "YYYYMMDD", stdin=dates)
        self.assertEqual(result.stdout, b"20000101\n\n19991231\n")  # the bad line stays a line
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"line 2", result.stderr)
        self.assertEqual(self.ok("date", "-", "--to", "YYYYMMDD", stdin=b"05.05.2005\n"), b"20050505\n")
        self.assertEqual(self.ok("days", "01.01.2000", "-", stdin=b"02.01.2000\n01.01.2001\n"), b"1\n366\n")
        self.assertEqual(self.ok("days", "-", "01.01.2000", stdin=b"31.12.1999\n"), b"1\n")

    def test_outputs_are_written_through_and_keep_their_file(self):
        source = self.dir / "in.csv"
        source.write_bytes(b"a,b\r\n")
        real = self.dir / "real"
        real.mkdir()
        link = self.dir / "link.csv"
        link.symlink_to(real / "target.csv")
        (real / "target.csv").write_bytes(b"old")
        os.chmod(real / "target.csv", 0o664)
        self.ok("convert", source, link, "--to", "csv")
        self.assertTrue(link.is_symlink())
        self.assertEqual((real / "target.csv").read_bytes(), b"a,b\r\n")
        self.assertEqual(stat.S_IMODE((real / "target.csv").stat().st_mode), 0o664)
        # A path through a symlinked folder and "..": the tool names one file, and it is
        # the one the kernel finds.
        (self.dir / "sl").symlink_to(real)
        self.ok("convert", source, f"{self.dir}/sl/../o.bin", "--to", "bin")
        self.assertEqual((self.dir / "o.bin").read_bytes()[:2], b"\xcb\x1a")
        self.assertEqual(self.ok("cat", f"{self.dir}/sl/../o.bin"), b"a,b\r\n")
        self.assertEqual(sorted(p.name for p in real.iterdir()), ["target.csv"])  # no stray temporary file
        # A new file gets the umask's mode; a hard link keeps seeing the file.
        old = os.umask(0o027)
        try:
            self.ok("convert", source, self.dir / "new.csv", "--to", "csv")
        finally:
            os.umask(old)
        self.assertEqual(stat.S_IMODE((self.dir / "new.csv").stat().st_mode), 0o640)
        os.link(self.dir / "new.csv", self.dir / "hard.csv")
        source.write_bytes(b"c\r\n")
        self.ok("convert", source, self.dir / "new.csv", "--to", "csv")
        self.assertEqual((self.dir / "hard.csv").read_bytes(), b"c\r\n")
        # Standard output, a character device and a folder.
        self.assertEqual(self.ok("convert", source, "-", "--to", "csv"), b"c\r\n")
        self.assertEqual(self.ok("convert", source, "-", "--to", "bin"), binary_table([[b"c"]]))
        self.ok("convert", source, "/dev/null", "--to", "bin")
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
        result = run("convert", source, real, "--to", "csv")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"folder", result.stderr)
        self.assertTrue(real.is_dir())

    def test_sort_rewrites_its_own_file(self):
        names = self.dir / "names.csv"
        names.write_bytes(b'"Smith, John",12\r\n"Doe, Jane",7\r\n')
        self.ok("sort", names, "--column", "2", "-o", names)
        self.assertEqual(names.read_bytes(), b'"Doe, Jane",7\r\n"Smith, John",12\r\n')

    def test_inputs_that_are_not_files(self):
        self.assertEqual(self.ok("cat", "-", stdin=b"a;b\n"), b"a,b\r\n")
        fifo = self.dir / "fifo"
        os.mkfifo(fifo)
        child = subprocess.Popen([CLI, "cat", str(fifo)], stdout=subprocess.PIPE)
        with open(fifo, "wb") as f:
            f.write(b"x;y\n")
        self.assertEqual(child.communicate(timeout=30)[0], b"x,y\r\n")
        for path in (self.dir, "/dev/zero", "/dev/tty"):
            with self.subTest(path=path):
                result = run("cat", path, timeout=10)
                self.assertEqual(result.returncode, 1)
                self.assertIn(str(path).encode(), result.stderr)

    def test_cipher_round_trips_every_form(self):
        lines = "Ærø\nplain text\n" + "x" * 300 + "\n"
        data = lines.encode("latin-1")
        for form, extra in (("base", ["--hex"]), ("7", []), ("z", [])):
            with self.subTest(form=form):
                sealed = self.ok("cipher", "encrypt", "--form", form, "--key", "secret", *extra, stdin=data)
                self.assertEqual(sealed.count(b"\n"), 3)
                self.assertNotIn(b"plain", sealed)
                opened = self.ok("cipher", "decrypt", "--form", form, "--key", "secret", *extra, stdin=sealed)
                self.assertEqual(opened, data)
        key = self.dir / "key"
        key.write_bytes(b"secret\n")
        sealed = self.ok("cipher", "encrypt", "--form", "z", "--key-file", key, stdin=b"abc\n")
        self.assertEqual(self.ok("cipher", "decrypt", "--form", "z", "--key", "secret", stdin=sealed), b"abc\n")

    def test_ini_get_set_list_on_real_file(self):
        ini = self.dir / "php.ini"
        shutil.copy(PHP_INI, ini)
        self.assertEqual(self.ok("ini", "get", ini, "PHP", "memory_limit"), b"128M\n")
        self.assertIn(b"PHP\n", self.ok("ini", "list", ini))
        self.assertIn(b"memory_limit\n", self.ok("ini", "list", ini, "PHP"))
        before = PHP_INI.read_bytes().split(b"\n")
        self.ok("ini", "set", ini, "PHP", "memory_limit", "256M")
        after = ini.read_bytes().split(b"\n")
        self.assertEqual(len(before), len(after))
        changed = [i for i, (a, b) in enumerate(zip(before, after)) if a != b]
        self.assertEqual(len(changed), 1)
        self.assertIn(b"256M", after[changed[0]])
        self.assertEqual(self.ok("ini", "get", ini, "PHP", "memory_limit"), b"256M\n")
        # A missing key, section or file is a failure unless a default is given; an
        # empty value is a value.
        ini.write_bytes(ini.read_bytes() + b"[Empty]\nblank=\n")
        self.assertEqual(self.ok("ini", "get", ini, "empty", "BLANK"), b"\n")
        for args in ((ini, "PHP", "no_such_key"), (ini, "NoSection", "x"), (self.dir / "none.ini", "PHP", "x")):
            with self.subTest(args=args):
                result = run("ini", "get", *args)
                self.assertEqual(result.returncode, 1)
                self.assertIn(str(args[0]).encode(), result.stderr)
                self.assertEqual(self.ok("ini", "get", *args, "--default", "d"), b"d\n")
        self.assertIn(b"No such file or directory", run("ini", "get", self.dir / "none.ini", "a", "b").stderr)

    def test_version_and_ls(self):
        for dll in ZLIB:
            with self.subTest(dll=dll.parent.parent.name):
                out = self.ok("version", dll).decode("latin-1")
                self.assertIn("ZLIB1.DLL", out)
                self.assertRegex(out, r"\nVersion +1\.2\.13\.0\n")
                self.assertEqual(self.ok("version", dll, "--field", "version"), b"1.2.13.0\n")
                self.assertEqual(self.ok("version", dll, "--field", "FileDescription"), b"zlib data compression library\n")
        result = run("version", "/bin/ls")
        self.assertEqual((result.stdout, result.returncode), (b"", 1))
        self.assertIn(b"no version", result.stderr)
        listing = self.ok("ls", SOURCE / "examples" / "data" / "*.*").decode("latin-1").splitlines()
        self.assertEqual(listing[0].split(), ["File", "Ext", "Size", "Date", "Time", "Attr"])
        names = {line.split()[0] + "." + line.split()[1] for line in listing[1:]}
        self.assertIn("inventory.txt", names)
        folder = self.ok("ls", SOURCE / "examples" / "data").decode("latin-1").splitlines()
        self.assertEqual(folder, listing)
        self.assertEqual(run("ls", self.dir / "nothing").returncode, 1)


if __name__ == "__main__":
    unittest.main()
