"""The koltra tool on real data: every subcommand, its output and its exit status.

Run by CTest with KOLTRA_CLI naming the binary and KOLTRA_SOURCE_DIR the source tree.
"""
import csv
import io
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

CLI = os.environ.get("KOLTRA_CLI", "koltra")
SOURCE = pathlib.Path(os.environ.get("KOLTRA_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
INVENTORY_TEXT = SOURCE / "examples" / "data" / "inventory.txt"
INVENTORY_BIN = SOURCE / "examples" / "data" / "inventory.tab"
OUI = pathlib.Path("/usr/share/ieee-data/oui.csv")
DEBIAN = pathlib.Path("/usr/share/distro-info/debian.csv")
ZLIB = [pathlib.Path("/usr/i686-w64-mingw32/lib/zlib1.dll"), pathlib.Path("/usr/x86_64-w64-mingw32/lib/zlib1.dll")]
PHP_INI = pathlib.Path("/usr/lib/php/8.2/php.ini-production")


def run(*args, stdin=None):
    return subprocess.run([CLI, *map(str, args)], input=stdin, capture_output=True)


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
            (("cat", self.dir / "missing.csv"), 2),            # must exist
            (("check", "mod10", "valid", "79927398713", "79927398710"), 1),
            (("date", "32.13.1999", "--from", "DD.MM.YYYY"), 1),
            (("cipher", "encrypt"), 2),                        # no key
        ]
        for args, status in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                if status:
                    self.assertTrue(result.stderr.strip())

    def test_cat_reads_quoted_real_csv(self):
        # oui.csv quotes fields with commas inside. The library reads one line at a time,
        # so its rows are the file's lines; on lines where no quoted field spans lines,
        # doubles a quote or starts with a comma (where the two quoting rules part),
        # Python's csv module is the independent reading.
        mine = list(csv.reader(io.StringIO(self.ok("cat", OUI, "--titles").decode("latin-1"))))
        lines = OUI.read_bytes().decode("latin-1").split("\n")
        if lines[-1] == "":
            lines.pop()
        self.assertEqual(len(mine), len(lines))
        compared = 0
        for row, line in zip(mine, lines):
            if not line.startswith("MA-") or line.count('"') % 2 or '""' in line or ',",' in line:
                continue
            theirs = next(csv.reader([line.rstrip("\r")]))
            self.assertEqual(row, theirs + [""] * (len(row) - len(theirs)), line)
            compared += 1
        self.assertGreater(compared, len(lines) * 0.98)

    def test_convert_round_trip_and_bundled_binary_file(self):
        csv_out = self.dir / "inventory.csv"
        self.ok("convert", INVENTORY_BIN, csv_out, "--to", "csv")
        rows = list(csv.reader(io.StringIO(csv_out.read_bytes().decode("latin-1"))))
        with open(INVENTORY_TEXT, encoding="latin-1", newline="") as f:
            expected = [line.rstrip("\r\n").split(";") for line in f]
        self.assertEqual(rows, expected)
        binary = self.dir / "again.tab"
        self.ok("convert", csv_out, binary, "--to", "bin")
        self.assertEqual(binary.read_bytes(), INVENTORY_BIN.read_bytes())
        text = self.dir / "codes.txt"
        self.ok("convert", binary, text, "--to", "text")
        self.assertEqual(text.read_bytes(), b"".join(r[0].encode("latin-1") + b"\r\n" for r in expected))
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["again.tab", "codes.txt", "inventory.csv"])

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
        out = self.ok("fixed", DEBIAN, "AAAAAABBBBBBBBBB").decode("latin-1")
        with open(DEBIAN, encoding="latin-1") as f:
            lines = [line.rstrip("\r\n") for line in f]
        expected = [[line[:6].strip(" "), line[6:16].strip(" ")] for line in lines]
        self.assertEqual(list(csv.reader(io.StringIO(out))), expected)

    def test_check_date_days(self):
        self.assertEqual(self.ok("check", "mod10", "calc", "7992739871"), b"7992739871 3\n")
        self.assertEqual(self.ok("check", "mod10", "valid", "79927398713"), b"79927398713 valid\n")
        self.assertEqual(self.ok("date", "31.12.1999", "--from", "DD.MM.YYYY", "--to", "YYYYMMDD"), b"19991231\n")
        self.assertEqual(self.ok("days", "28.02.2000", "01.03.2000"), b"2\n")
        self.assertEqual(self.ok("days", "28.02.2001", "01.03.2001", "--30e360"), b"3\n")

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

    def test_version_and_ls(self):
        for dll in ZLIB:
            with self.subTest(dll=dll.parent.parent.name):
                out = self.ok("version", dll).decode("latin-1")
                self.assertIn("ZLIB1.DLL", out)
                self.assertIn("1.2.13", out)
        listing = self.ok("ls", SOURCE / "examples" / "data" / "*.*").decode("latin-1").splitlines()
        self.assertEqual(listing[0].split(), ["File", "Ext", "Size", "Date", "Time", "Attr"])
        names = {line.split()[0] + "." + line.split()[1] for line in listing[1:]}
        self.assertIn("inventory.txt", names)


if __name__ == "__main__":
    unittest.main()
